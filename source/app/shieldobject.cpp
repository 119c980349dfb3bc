/*
 * Draws a country's shield as a flag cut by a mask with a frame laid over it. SetCountry chooses
 * the tag, GetFlag turns it into a texture and coordinates, and Draw passes these to the sprite
 * type before adding the frame quad. Flag and frame take the same rotation, so they stay aligned.
 */
#include "source/app/shieldobject.h"

#include <cmath>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/texturedquads.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/flagtexturemap.h"
#include "source/country/countrydatabase.h"

namespace
{
// The country shown until SetCountry is called.
const char kFirstShield[] = "SWE";
} // namespace

CShieldObject::CShieldObject(CGraphics& graphics, CMaskedSpriteType& type, const CFlagTextureMap& flags,
                             std::pair<int, int> screenSize)
    : CSprite(type, screenSize), m_type(&type), m_graphics(&graphics), m_flags(&flags),
      m_tag(GetCountryDataBase().Lookup(kFirstShield)), m_countryIndex(m_tag.GetIndex()),
      m_frameSize(type.GetFrameSize())
{
}

void CShieldObject::SetCountry(int index)
{
    const CCountryDataBase& countries = GetCountryDataBase();
    // A bad index is logged but not refused: it is stored, and the tag is still looked up with it.
    if (index < 0 || index >= countries.GetCount())
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Shield of country index " << index << ", which no country has; the empty flag is shown\n";
    m_countryIndex = index;
    m_tag = countries.GetTagOfIndex(index);
    // A picture takes precedence in GetFlag, so it is dropped to let the new country's flag show.
    m_picture = nullptr;
}

CShieldFlag CShieldObject::GetFlag() const
{
    // Scale 1 and offset 0 cover the whole picture; a flag from the shared texture carries the
    // grid size and its own offset instead.
    if (m_picture)
        return {m_picture, {1.0f, 1.0f, 0.0f, 0.0f}};
    const auto [u, v] = m_flags->GetFlagCoords(m_tag.GetIndex());
    const CPoint<int> grid = m_flags->GetGridSize();
    return {m_flags->GetTexture(), {static_cast<float>(grid.x), static_cast<float>(grid.y), u, v}};
}

// The frame's corners turned about its middle by the shield's rotation.
void CShieldObject::BuildFrameQuad()
{
    const float halfWidth = static_cast<float>(m_frameSize.x) / 2.0f;
    const float halfHeight = static_cast<float>(m_frameSize.y) / 2.0f;
    const auto [sampledWidth, sampledHeight] = SampledSize(m_type->GetFrameTexture(), m_frameSize.x, m_frameSize.y);
    // The frame may fill only part of the sampled size: 48 pixels of 64 give a uMax of 0.75.
    const float uMax = static_cast<float>(m_frameSize.x) / sampledWidth;
    const float vMax = static_cast<float>(m_frameSize.y) / sampledHeight;
    const float corners[4][4] = {{-halfWidth, -halfHeight, 0.0f, vMax},
                                 {-halfWidth, halfHeight, 0.0f, 0.0f},
                                 {halfWidth, halfHeight, uMax, 0.0f},
                                 {halfWidth, -halfHeight, uMax, vMax}};
    const float cosine = std::cos(GetTextureRotation());
    const float sine = std::sin(GetTextureRotation());
    for (int corner = 0; corner < 4; ++corner)
    {
        // Turned about the origin, then moved by half the size: an unrotated 40 by 20 frame runs
        // from (0, 0) to (40, 20).
        const float x = corners[corner][0];
        const float y = corners[corner][1];
        m_frameQuad[corner] = {cosine * x - sine * y + halfWidth, cosine * y + sine * x + halfHeight, 1.0f,
                               corners[corner][2], corners[corner][3]};
    }
}

void CShieldObject::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short frame, int)
{
    Update();
    // The mask's and the frame's soft edges blend into what lies below.
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    // The rotation is kept on the type, so it is set before each masked draw.
    m_type->SetRotation(GetTextureRotation());
    m_type->DrawMasked(device, world, GetFlag(), static_cast<std::uint16_t>(frame));
    // Built after Update and drawn second, so that the frame lies over the flag.
    BuildFrameQuad();
    device.SetTransform(kTransformWorld, world);
    device.SetTexture(0, m_type->GetFrameTexture());
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, m_frameQuad.data(), kTexturedVertexLayout);
    // Blending and the texture are reset so that later drawing does not inherit them; the blend
    // factors stay as set.
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetTexture(0, nullptr);
}
