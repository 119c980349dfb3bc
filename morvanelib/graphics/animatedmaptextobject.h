#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dvisibleobject.h"

// A text that rises over a province of the world map, from its start height
// to its end, and then is finished. Stands in for the floating texts until
// they come: it keeps its text and rises at a fixed speed, drawing nothing.
class CAnimatedMapTextObject : public C3dVisibleObject
{
public:
    static constexpr float kSpeed = 0.01f;

    CAnimatedMapTextObject(const CString& text, float startHeight, float end);

    void SetAnimationTime(float time) override;
    float GetAnimationTime() const override { return m_time; }
    void AdvanceAnimation(float step) override { SetAnimationTime(m_time + step); }
    float GetHeight() const { return m_height; }
    bool IsFinished() const { return m_finished; }

private:
    float m_time = 0.0f;
    float m_height = 0.0f;
    float m_end;
    bool m_finished = false;
};
