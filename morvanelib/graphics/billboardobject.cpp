/*
 * Holds the state of one billboard and passes it to its type for drawing. Draw stores the world
 * matrix, steps the flash, fills a CBillboardLook and then draws the caption over the result.
 * HitTest works from the stored matrix, so it answers for the place of the last Draw.
 */
#include "morvanelib/graphics/billboardobject.h"

#include <numbers>

#include "morvanelib/graphics/billboardtype.h"
#include "morvanelib/graphics/facingtext.h"
#include "morvanelib/graphics/graphicsdevice.h"

namespace
{
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kCaptionScale = 0.1f;

// Seeds by the count of billboards made, never by address, so that the same
// map flashes alike in every run.
int NextBillboardSeed()
{
    static int made = 0;
    return ++made;
}
} // namespace

CBillboardObject::CBillboardObject(CBillboardType& type, CGraphics& graphics)
    : C3dVisibleObject(&type), m_type(type), m_graphics(graphics)
{
    m_random.Seed(NextBillboardSeed());
    // The layer serves as the frame index in both Draw and HitTest.
    SetLayer(0);
}

void CBillboardObject::SetRotationY(float angle)
{
    // A quarter turn is added and the sense reversed: 0 becomes about -1.57.
    m_angle = -(angle + std::numbers::pi_v<float> / 2.0f);
}

void CBillboardObject::UpdateFlash(float time)
{
    const int textures = m_type.GetTextureCount();
    if (textures <= 2)
        return;
    const float now = time * kMillisecondsPerSecond;
    // A clock that wrapped starts the wait again rather than freezing a flash.
    if (now + kFlashSpread < m_flashTimer)
        m_flashTimer = now;
    if (m_flashFrame == 0)
    {
        if (now - m_flashTimer > kFlashPause)
        {
            m_flashTimer = now;
            // Picks from 1 to textures - 1, never the base 0: with 4 textures at 17 seconds, 17 %
            // 3 + 1 gives 3.
            m_flashFrame = static_cast<int>(time) % (textures - 1) + 1;
        }
    }
    else if (now - m_flashTimer > kFlashLength)
    {
        m_flashFrame = 0;
        // Putting the timer in the future lengthens the next pause by a random part of the spread.
        m_flashTimer = now + m_random.GetNumber() * kFlashSpread;
    }
}

void CBillboardObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short,
                            int extra)
{
    SetWorldMatrix(world);
    UpdateFlash(time);
    CBillboardLook look;
    look.state = static_cast<int>(m_state);
    look.frame = GetLayer();
    look.flip = m_flip;
    look.angle = m_angle;
    look.turn = extra != 0;
    look.layer = m_flashFrame;
    look.time = time;
    m_type.DrawBillboard(graphics, device, world, look);
    DrawCaption(graphics, device, world);
}

void CBillboardObject::DrawCaption(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world) const
{
    CFont* font = m_type.GetFont();
    if (!font)
        return;
    const float scale = m_type.GetScale() * kCaptionScale;
    const CDeviceStates& states = device.GetStates();
    // The states are copied before they change, as the reference shows the device's current ones;
    // both are put back after the text.
    const std::uint32_t depthTest = states.render[kStateZEnable];
    const std::uint32_t depthWrite = states.render[kStateZWriteEnable];
    device.SetRenderState(kStateZEnable, 0);
    device.SetRenderState(kStateZWriteEnable, 0);
    // A type scale of 2 and a font size of 1.5 give a text size of 2 * 0.1 * 1.5 = 0.3.
    DrawFacingText(graphics, device, *font, world,
                   {m_caption, kCaptionAlignment, kCaptionWidth, scale * m_type.GetCaptionOffset(),
                    scale * m_type.GetFontSize(), 1.0f});
    device.SetRenderState(kStateZEnable, depthTest);
    device.SetRenderState(kStateZWriteEnable, depthWrite);
}

float CBillboardObject::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    return m_type.HitTest(m_graphics, x, y, GetWorldMatrix(), GetLayer()) ? 1.0f : -1.0f;
}
