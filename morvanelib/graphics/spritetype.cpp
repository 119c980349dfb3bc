#include "morvanelib/graphics/spritetype.h"

#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
} // namespace

void CSpriteType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordTextureFile:
        reader.ReadString(m_textureFile);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_effectFile);
        return;
    case kKeywordNoOfFrames:
        reader.ReadInt(m_frameCount);
        if (m_frameCount < 1)
            m_frameCount = 1;
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CSpriteType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    m_textureSlot = graphics.GetTextureHandler().LoadTexture(m_textureFile, true);
    if (!m_effectFile.IsEmpty())
        m_effectHandle = graphics.GetEffectHandler().LoadEffect(m_effectFile, m_effectFile, graphics.GetDevice());
}

CShaderEffect* CSpriteType::GetEffect() const
{
    return m_graphics ? m_graphics->GetEffectHandler().GetEffect(m_effectHandle) : nullptr;
}

CString CSpriteType::GetTechniqueName() const
{
    CShaderEffect* effect = GetEffect();
    return effect ? effect->GetTechnique() : CString();
}

void CSpriteType::Unload(CGraphics& graphics)
{
    graphics.GetTextureHandler().ReleaseTexture(m_textureSlot);
    m_textureSlot = -1;
}

C2dObject* CSpriteType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    return new CSpriteObject(*this, graphics, screenSize);
}

CSpriteObject::CSpriteObject(CSpriteType& type, CGraphics& graphics, std::pair<int, int> screenSize)
    : C2dObject(screenSize), m_type(&type), m_graphics(&graphics)
{
    SetObjectType(&type);
}

std::pair<int, int> CSpriteType::GetFrameSize() const
{
    if (!m_graphics)
        return {0, 0};
    const auto [width, height] = m_graphics->GetTextureHandler().GetTextureSize(m_textureSlot);
    return {width / m_frameCount, height};
}

void CSpriteType::DrawSprite(CGraphicsDevice& device, const glm::mat4& world, short frame, CTexture* texture,
                             CShaderEffect* effect) const
{
    const auto [width, height] = GetFrameSize();
    const float frames = static_cast<float>(m_frameCount);
    // Frames count from 1; frame 0 wraps round to the last, in 16 bits.
    const auto index = static_cast<std::uint16_t>(static_cast<std::uint16_t>(frame) - 1u) % m_frameCount;
    const float left = static_cast<float>(index) / frames;
    const float right = left + 1.0f / frames;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const CScreenVertex vertices[4] = {{0.0f, 0.0f, 0.0f, kWhite, left, 0.0f},
                                       {w, 0.0f, 0.0f, kWhite, right, 0.0f},
                                       {0.0f, -h, 0.0f, kWhite, left, 1.0f},
                                       {w, -h, 0.0f, kWhite, right, 1.0f}};
    device.SetTexture(0, texture);
    if (effect && effect->IsActive())
    {
        const CDeviceStates& states = device.GetStates();
        effect->SetMatrix("WorldMatrix", world);
        effect->SetMatrix("ViewProjectionMatrix",
                          states.transforms[kTransformProjection] * states.transforms[kTransformView]);
        effect->CommitChanges();
    }
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, vertices, kScreenVertexLayout);
    device.SetTexture(0, nullptr);
}

std::pair<int, int> CSpriteObject::GetFrameSize() const
{
    return m_type->GetFrameSize();
}

void CSpriteObject::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short frame, int)
{
    CTexture* texture = m_graphics->GetTextureHandler().GetTexture(m_type->GetTextureSlot());
    m_type->DrawSprite(device, world, frame, texture, GetEffect());
}

float CSpriteObject::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const auto [width, height] = GetFrameSize();
    const glm::mat4& world = GetWorldMatrix();
    const float left = world[3][0];
    const float top = -world[3][1];
    const bool inside = x >= left && x < left + static_cast<float>(width) && y >= top &&
                        y < top + static_cast<float>(height);
    return inside ? 1.0f : 0.0f;
}
