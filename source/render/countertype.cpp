/*
 * Reads a counter type's fields, turns them into textures, an effect, a font and a plate, and uses
 * these to draw and pick the counters of that type. Loading derives the plate's size from the
 * loaded background, so it has to run after the fields are read and before a counter is drawn or
 * hit. Each counter passes in its own look when drawn, and the type keeps none of it. Losing the
 * device drops the textures, plate and mask but not the fields, from which a reset loads again.
 */
#include "source/render/countertype.h"

#include <glm/matrix.hpp>

#include "morvanelib/graphics/camerafacing.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/uprightquad.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgraphics.h"
#include "source/render/counterobject.h"

namespace
{
const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kRedByte = 0;
constexpr int kBytesPerTexel = 4;

glm::vec4 ToVector(const CColor& color)
{
    return {color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha()};
}

void ReadVector(CTokenReader& reader, glm::vec3& vector)
{
    reader.ReadFloat3(vector.x, vector.y, vector.z);
}
} // namespace

void CCounterType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordScale:
        reader.ReadFloat(m_scale);
        return;
    case kKeywordTextureFile:
        reader.ReadString(m_textureFiles[0]);
        return;
    case kKeywordTextureFile2:
        reader.ReadString(m_textureFiles[1]);
        return;
    case kKeywordTextureFile3:
        reader.ReadString(m_textureFiles[2]);
        return;
    case kKeywordTextureFile4:
        reader.ReadString(m_textureFiles[3]);
        return;
    case kKeywordNoOfFrames:
        reader.ReadInt(m_frameCount);
        return;
    case kKeywordEffect:
        reader.ReadString(m_effect);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_effectFile);
        return;
    case kKeywordFont:
        reader.ReadString(m_fontName);
        return;
    case kKeywordSize:
        reader.ReadFloat(m_textSize);
        return;
    case kKeywordOffset:
        ReadVector(reader, m_offsets[0]);
        return;
    case kKeywordOffset2:
        ReadVector(reader, m_offsets[1]);
        return;
    case kKeywordOffset3:
        ReadVector(reader, m_offsets[2]);
        return;
    case kKeywordShieldtype: {
        // The third number has to be read to get past it but is not kept. Naming the field at all
        // is what turns the shield on.
        float depth = 0.0f;
        reader.ReadFloat3(m_shieldWidth, m_shieldHeight, depth);
        m_shieldShown = true;
        return;
    }
    case kKeywordColor1:
        reader.ReadObject(&m_color1);
        return;
    case kKeywordColor2:
        reader.ReadObject(&m_color2);
        return;
    default:
        C3dObjectType::ReadField(reader, key);
    }
}

void CCounterType::Load(CGraphics& graphics)
{
    // Kept for the calls that get no graphics: releasing on a lost device and loading again on a
    // reset.
    m_graphics = &graphics;
    CTextureHandler& textures = graphics.GetTextureHandler();
    for (int index = 0; index < kTextureCount; ++index)
    {
        if (!m_textureFiles[index].IsEmpty())
            m_slots[index] = textures.LoadTexture(m_textureFiles[index], true);
    }
    // Without an effect name the file's name serves as the technique that DrawCounter selects.
    if (m_effect.IsEmpty())
        m_effect = m_effectFile;
    if (!m_effectFile.IsEmpty())
        m_effectIndex = graphics.GetEffectHandler().LoadEffect(m_effectFile, m_effectFile, graphics.GetDevice());
    const auto [width, height] = textures.GetTextureSize(m_slots[0]);
    // The scale is half the plate's height, and the width follows the background's proportions:
    // scale 12 with a 128 x 64 texture gives halves of 24 and 12. A height of 0 cannot be divided
    // by, so the plate is then square.
    m_halfHeight = m_scale;
    m_halfWidth = height > 0 ? m_scale * static_cast<float>(width) / static_cast<float>(height) : m_scale;
    m_maxU = GetFilledShare(width);
    m_maxV = GetFilledShare(height);
    const int stripWidth = textures.GetTextureSize(m_slots[2]).first;
    // One frame's step along the strip: a filled share of 1.0 over 4 frames gives 0.25. A frame
    // count of 0 or less counts as 1.
    m_sizeOffset = GetFilledShare(stripWidth) / static_cast<float>(m_frameCount > 0 ? m_frameCount : 1);
    BuildPlate(graphics.GetDevice());
    KeepMask();
    m_font = m_fontName.IsEmpty() ? nullptr : dynamic_cast<CFont*>(graphics.GetFont(m_fontName));
    if (!m_font)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Counter type " << GetName() << ": no font '" << m_fontName
                                                  << "', its counters show no texts\n";
}

void CCounterType::BuildPlate(CGraphicsDevice* device)
{
    // Without a device no quad is made, and DrawCounter returns early on a plate that is still
    // empty.
    if (!device)
        return;
    FillUprightQuad(m_plate, *device, {m_halfWidth, -m_halfHeight, m_halfHeight, m_maxU, m_maxV});
}

// A compressed mask is decoded once here, so that picking reads bytes.
void CCounterType::KeepMask()
{
    // Emptied first, so that without pixels to read no old mask stays behind and HitTest misses
    // everywhere.
    m_mask = CTextureLevel();
    const CTexturePixels* pixels = m_graphics->GetTextureHandler().GetPixels(m_slots[1]);
    if (!pixels)
        return;
    if (pixels->format == ETextureFormat::kRGBA8)
    {
        m_mask = pixels->level;
        return;
    }
    CTextureImage image;
    image.format = pixels->format;
    image.levels.push_back(pixels->level);
    DecodeToRGBA(image);
    m_mask = image.levels.front();
}

// Released slots become -1: a slot of 0 is a live texture, which a second
// release would take from its other users.
void CCounterType::ReleaseDeviceObjects()
{
    // Null until the first Load, when there is nothing to release yet.
    if (!m_graphics)
        return;
    for (int& slot : m_slots)
    {
        if (slot != -1)
            m_graphics->GetTextureHandler().ReleaseTexture(slot);
        slot = -1;
    }
    m_plate = CVertexIndexBuffer();
    m_mask = CTextureLevel();
}

void CCounterType::Unload(CGraphics&)
{
    ReleaseDeviceObjects();
}

void CCounterType::OnLostDevice()
{
    ReleaseDeviceObjects();
}

void CCounterType::OnResetDevice()
{
    if (m_graphics)
        Load(*m_graphics);
}

C3dObject* CCounterType::CreateInstance(CGraphics& graphics)
{
    auto* game = dynamic_cast<CKovGraphics*>(&graphics);
    // The counter keeps a reference to this type, so the type must outlive it. Graphics of another
    // class give it no flags.
    return new CCounterObject(*this, graphics, game ? &game->GetFlags() : nullptr);
}

void CCounterType::SetEffectValues(CGraphics& graphics, CShaderEffect& effect, const glm::mat4& world,
                                   const CCounterLook& look) const
{
    CTextureHandler& textures = graphics.GetTextureHandler();
    effect.SetTexture("BackgroundTex", textures.GetTexture(m_slots[0]));
    effect.SetTexture("MaskTex", textures.GetTexture(m_slots[1]));
    effect.SetTexture("SizeTex", textures.GetTexture(m_slots[2]));
    effect.SetTexture("CounterTex", textures.GetTexture(look.picture));
    effect.SetFloat("SizeOffset", m_sizeOffset);
    effect.SetFloat("SizeFrame", static_cast<float>(look.sizeFrame));
    effect.SetVector("CountryColor", ToVector(look.countryColor));
    // An unselected counter leaves SelectionColor as the effect last had it; Selected, set to 0
    // below, tells the two cases apart.
    if (look.selection == kCounterSelectedWhite)
        effect.SetVector("SelectionColor", kWhite);
    else if (look.selection == kCounterSelectedColor1)
        effect.SetVector("SelectionColor", ToVector(m_color1));
    else if (look.selection == kCounterSelectedColor2)
        effect.SetVector("SelectionColor", ToVector(m_color2));
    if (const CCameraView* view = graphics.GetCurrentCameraView())
    {
        const glm::mat4& viewMatrix = *view->camera.GetViewMatrix();
        effect.SetMatrix("ViewProjectionMatrix", *view->camera.GetProjectionMatrix() * viewMatrix);
        // Only the position is taken from the world matrix, so a rotation or scale in it does not
        // reach the plate.
        effect.SetMatrix("WorldMatrix", MakeCameraFacingMatrix(viewMatrix, glm::vec3(world[3])));
    }
    effect.SetFloat("Time", static_cast<float>(GetTimeInSeconds()));
    // Values outside the three selections, such as 7, count as not selected.
    const bool selected = look.selection >= kCounterSelectedWhite && look.selection <= kCounterSelectedColor2;
    effect.SetFloat("Selected", selected ? 1.0f : 0.0f);
}

void CCounterType::DrawCounter(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                               const CCounterLook& look)
{
    // The counters of this type share one effect, so each draw sets its values anew before Begin.
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_effectIndex);
    if (!effect || !m_plate.HasContent())
        return;
    effect->SetTechnique(m_effect);
    SetEffectValues(graphics, *effect, world, look);
    const int passes = effect->Begin(0);
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        m_plate.Draw(device);
        effect->EndPass();
    }
    effect->End();
}

bool CCounterType::HitTest(float x, float y, const glm::mat4& world, const glm::mat4& view,
                           const glm::mat4& projection, std::pair<int, int> screenSize) const
{
    const std::optional<CScreenRect> plate =
        ProjectCameraFacingPlate(view, projection, glm::vec3(world[3]), m_halfWidth, m_halfHeight, screenSize);
    if (!plate || !plate->ContainsInside(x, y) || m_mask.bytes.empty())
        return false;
    // A share of the plate becomes a texel by truncation: 0.5 across a mask 64 wide is column 32.
    // A share of 1.0 would give 64, one past the last column, which the check below turns away.
    const auto texelX = static_cast<std::int16_t>(plate->GetShareX(x) * static_cast<float>(m_mask.width));
    const auto texelY = static_cast<std::int16_t>(plate->GetShareY(y) * static_cast<float>(m_mask.height));
    if (texelX < 0 || texelY < 0 || texelX >= m_mask.width || texelY >= m_mask.height)
        return false;
    // Rows follow one another: column 32 of row 10 at width 64 is texel 672, whose bytes start at
    // 2688. The red byte decides the hit, not alpha.
    const std::size_t texel = static_cast<std::size_t>(texelY) * m_mask.width + texelX;
    return m_mask.bytes[texel * kBytesPerTexel + kRedByte] != 0;
}
