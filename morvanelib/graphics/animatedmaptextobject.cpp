/*
 * Derives a rising text's height, opacity and size from its elapsed time alone, so setting the
 * time and advancing it come to the same result. With a follow object set, offset, size and
 * alignment come from that object instead.
 */
#include "morvanelib/graphics/animatedmaptextobject.h"

#include "morvanelib/graphics/facingtext.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"

CAnimatedMapTextObject::CAnimatedMapTextObject(const CString& text, float startHeight, float maximum, float speed)
    : C3dVisibleObject(nullptr), m_speed(speed), m_maximum(maximum)
{
    C3dVisibleObject::SetText(text);
    // Inverts the height formula: with a maximum of 2 and a speed of 0.01, a start height of 0.5
    // gives time 25, which yields height 0.5 again.
    const float rise = maximum * speed;
    SetAnimationTime(rise != 0.0f ? startHeight / rise : 0.0f);
}

// A text that cannot rise is over at once.
void CAnimatedMapTextObject::SetAnimationTime(float time)
{
    m_elapsed = time;
    m_height = time * m_speed * m_maximum;
    if (m_maximum < m_height || m_speed * m_maximum == 0.0f)
    {
        m_finished = true;
        m_height = m_maximum;
    }
}

float CAnimatedMapTextObject::GetAlpha() const
{
    if (m_follow || m_height <= 0.75f * m_maximum)
        return 1.0f;
    // With a maximum of 2, height 1.5 is still opaque and height 1.75 gives 0.5.
    return (m_maximum - m_height) / (0.25f * m_maximum);
}

float CAnimatedMapTextObject::GetTextSize() const
{
    // Half the maximum while opaque, the whole maximum once faded out.
    return m_follow ? m_follow->size : m_maximum - 0.5f * m_maximum * GetAlpha();
}

glm::vec3 CAnimatedMapTextObject::GetOffset() const
{
    return m_follow ? m_follow->offset : glm::vec3(0.0f, 3.0f * m_height, 0.0f);
}

int CAnimatedMapTextObject::GetAlignment() const
{
    return m_follow ? m_follow->alignment : kAlignCentre;
}

void CAnimatedMapTextObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float,
                                  short, int)
{
    SetWorldMatrix(world);
    if (auto* font = dynamic_cast<CFont*>(graphics.GetFont(m_fontName)))
        DrawFacingText(graphics, device, *font, world,
                       {GetText(), GetAlignment(), kTextWidth, GetOffset(), GetTextSize(), GetAlpha()});
}
