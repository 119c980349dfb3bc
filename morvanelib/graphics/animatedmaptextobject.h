#pragma once

#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dvisibleobject.h"

// What a text that follows its map object takes from it instead of rising.
struct CMapTextFollow
{
    glm::vec3 offset{0.0f};
    float size = 1.0f;
    int alignment = 2;
};

// A text that rises over a point of the world map and fades out over the
// last quarter of its rise, growing as it fades; then it is finished. A text
// that follows its map object stays put, opaque, where the object says.
// The animation time is its elapsed time.
class CAnimatedMapTextObject : public C3dVisibleObject
{
public:
    static constexpr float kSpeed = 0.01f;
    static constexpr int kTextWidth = 320;
    static constexpr int kAlignCentre = 2;

    // The elapsed time starts where the height is the start height.
    CAnimatedMapTextObject(const CString& text, float startHeight, float maximum, float speed = kSpeed);

    // Height = time x speed x maximum, at most the maximum, which finishes it.
    void SetAnimationTime(float time) override;
    float GetAnimationTime() const override { return m_elapsed; }
    void AdvanceAnimation(float step) override { SetAnimationTime(m_elapsed + step); }
    float GetHeight() const { return m_height; }
    bool IsFinished() const { return m_finished; }

    // The font the text is drawn in; an unknown one draws nothing.
    void SetFontName(const CString& font) { m_fontName = font; }
    const CString& GetFontName() const { return m_fontName; }
    // Null rises again.
    void SetFollow(const CMapTextFollow* follow) { m_follow = follow; }

    float GetAlpha() const;
    float GetTextSize() const;
    glm::vec3 GetOffset() const;
    int GetAlignment() const;

    // With the camera of the current view, at the world point.
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;

private:
    float m_elapsed = 0.0f;
    float m_height = 0.0f;
    float m_speed;
    float m_maximum;
    bool m_finished = false;
    CString m_fontName = CString("AnimatedMapText");
    const CMapTextFollow* m_follow = nullptr;
};
