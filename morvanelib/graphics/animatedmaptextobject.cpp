#include "morvanelib/graphics/animatedmaptextobject.h"

// The time starts where the height equals the start height.
CAnimatedMapTextObject::CAnimatedMapTextObject(const CString& text, float startHeight, float end)
    : C3dVisibleObject(nullptr), m_end(end)
{
    C3dVisibleObject::SetText(text);
    SetAnimationTime(startHeight / (end * kSpeed));
}

void CAnimatedMapTextObject::SetAnimationTime(float time)
{
    m_time = time;
    m_height = time * kSpeed * m_end;
    if (m_end < m_height)
    {
        m_finished = true;
        m_height = m_end;
    }
}
