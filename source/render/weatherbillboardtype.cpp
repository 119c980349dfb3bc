/*
 * Loads and draws billboards made of stacked textures on up to two quads. ReadField gathers the
 * texture names, Load turns them into texture slots and builds the quads, and DrawBillboard asks
 * ChooseLayers which slots to draw on which quad. m_slots runs parallel to m_textureFiles, with -1
 * for a slot that holds nothing. The names outlive ReleaseAll, so a type can be loaded again after
 * it was unloaded.
 */
#include "source/render/weatherbillboardtype.h"

#include <algorithm>
#include <numbers>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effectpasses.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/render/billboardquad.h"

CWeatherBillboardType::~CWeatherBillboardType() = default;

void CWeatherBillboardType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordTextureFile:
        // Each texture key appends a name, so the order in the file decides which texture is the
        // upper symbol and which ones come below it.
        reader.ReadString(m_textureFiles.emplace_back());
        return;
    case kKeywordAnimation:
        reader.ReadFloat(m_animation);
        return;
    case kKeywordSimple:
        reader.ReadBool(m_simple);
        return;
    default:
        CBillboardType::ReadField(reader, key);
    }
}

void CWeatherBillboardType::Load(CGraphics& graphics)
{
    // The old slots go back before m_textures is set, so they return to the handler that gave
    // them. Filling the new slots with -1 lets ReleaseAll pass over those not loaded yet.
    ReleaseAll();
    m_textures = &graphics.GetTextureHandler();
    m_slots.assign(m_textureFiles.size(), -1);
    LoadEffect(graphics);
    for (std::size_t index = 0; index < m_textureFiles.size(); ++index)
        LoadTexture(graphics, static_cast<int>(index));
}

// Only the first two textures have quads of their own; the upper one
// stands on the object, the lower one hangs under it.
void CWeatherBillboardType::LoadTexture(CGraphics& graphics, int index)
{
    m_slots[index] = m_textures->LoadTexture(m_textureFiles[index], true);
    if (index > 1)
        return;
    const auto [width, height] = m_textures->GetTextureSize(m_slots[index]);
    // The filled part of the texture is split evenly among the frames: a share of 0.75 with 3
    // frames gives 0.25. The lower bound of 1 avoids a division by zero.
    const float frameWidth = GetFilledShare(width) / static_cast<float>(std::max(GetFrameCount(), 1));
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Drawing uses this one frame width for both quads, so the frames of the lower textures must
    // be laid out like those of the first.
    if (index == 0)
        m_frameWidth = frameWidth;
    // With a scale of 1 the lower quad's offset is 2 - 0.3 = 1.7.
    const float offset = index == 0 ? 0.0f : 2.0f * GetScale() - kQuadOverlap;
    (index == 0 ? m_upperQuad : m_lowerQuad) =
        CreateBillboardQuad(graphics, GetScale(), offset, frameWidth, GetFilledShare(height), aspect);
}

void CWeatherBillboardType::Unload(CGraphics&)
{
    ReleaseAll();
}

void CWeatherBillboardType::ReleaseAll()
{
    if (m_textures)
    {
        for (int slot : m_slots)
        {
            if (slot != -1)
                m_textures->ReleaseTexture(slot);
        }
    }
    m_slots.clear();
    m_upperQuad.reset();
    m_lowerQuad.reset();
}

// The slot numbers and the quads stay as they are, so an image whose size changed on disk is still
// drawn on the old quad.
void CWeatherBillboardType::Reload(CGraphics& graphics)
{
    graphics.GetEffectHandler().ReloadEffect(GetEffectName(), graphics.GetDevice());
    for (int slot : m_slots)
    {
        if (slot != -1)
            m_textures->ReloadTexture(slot);
    }
}

// Two textures with time 1.5 give texture 1 below with time 1.5, then texture 0 above. Four
// textures with layer 2 give 2, then 0; layer 0 or 4 leaves only texture 0.
std::vector<CWeatherLayer> CWeatherBillboardType::ChooseLayers(int textureCount, int layer, float time)
{
    std::vector<CWeatherLayer> layers;
    if (textureCount == 2)
        layers.push_back({1, time, true});
    else if (textureCount > 2 && layer >= 1 && layer < textureCount)
        layers.push_back({layer, 0.0f, true});
    if (textureCount > 0)
        layers.push_back({0, 0.0f, false});
    return layers;
}

void CWeatherBillboardType::DrawBillboard(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                                          const CBillboardLook& look)
{
    CShaderEffect* effect = GetLoadedEffect(graphics);
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!effect || !view || !m_upperQuad)
        return;
    effect->SetTechnique(GetEffectName());
    effect->SetMatrix("ViewProjectionMatrix", *view->camera.GetProjectionMatrix() * *view->camera.GetViewMatrix());
    glm::mat4 turn(1.0f);
    if (look.turn)
        MatrixRotationY(turn, std::numbers::pi_v<float>);
    // The half turn stands on the right, so it acts on the quad before the quad is turned to the
    // camera.
    effect->SetMatrix("WorldMatrix", FaceCamera(graphics, world) * turn);
    SetFrameValues(*effect, m_frameWidth, look);
    const std::vector<CWeatherLayer> layers = ChooseLayers(GetTextureCount(), look.layer, look.time);
    DrawEachPass(*effect, [&] {
        for (const CWeatherLayer& layer : layers)
        {
            const CVertexIndexBuffer* quad = layer.lower ? m_lowerQuad.get() : m_upperQuad.get();
            if (!quad)
                continue;
            effect->SetTexture("tex0", m_textures->GetTexture(m_slots[layer.texture]));
            effect->SetFloat("vTime", layer.time);
            // The texture and time change inside a pass, so each layer needs its own commit before
            // its draw.
            effect->CommitChanges();
            quad->Draw(device);
        }
    });
}
