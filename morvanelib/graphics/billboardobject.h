#pragma once

#include "morvanelib/core/random.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dvisibleobject.h"

class CBillboardType;

// A point of the world where its billboard type draws a square facing the
// camera, with the frame, mirror flag and turn the type draws it with, an
// optional caption in the type's font, and, for types of more than two
// textures, a flash of one of the upper textures now and then. The time
// handed to Draw is in seconds.
class CBillboardObject : public C3dVisibleObject
{
public:
    // In milliseconds: a flash lasts about a second, the next comes 15 to
    // 25 seconds later.
    static constexpr float kFlashPause = 15000.0f;
    static constexpr float kFlashLength = 1000.0f;
    static constexpr float kFlashSpread = 10000.0f;
    static constexpr int kCaptionAlignment = 2;
    static constexpr int kCaptionWidth = 320;

    CBillboardObject(CBillboardType& type, CGraphics& graphics);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    std::vector<CMeshPart>* GetParts() const override { return nullptr; }
    // 1 on an opaque texel of the drawn frame, else -1.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f), const glm::vec3& vector = glm::vec3(0.0f),
                  void* passed = nullptr, bool flag = false) const override;
    void SetAnimationTime(float time) override { m_animationTime = time; }
    float GetAnimationTime() const override { return m_animationTime; }
    void AdvanceAnimation(float step) override { m_animationTime += step; }
    // The state the type draws with: 1 is selected.
    void SetFrame(short state) override { m_state = static_cast<std::uint16_t>(state); }
    short GetFrame() const override { return static_cast<short>(m_state); }
    void SetRotationY(float angle) override;

    void SetFlip(bool flip) { m_flip = flip; }
    void SetCaption(const CString& caption) { m_caption = caption; }
    float GetAngle() const { return m_angle; }
    // 0 outside a flash, else the texture shown over the base.
    int GetFlashFrame() const { return m_flashFrame; }
    // Steps the flash to the time (seconds).
    void UpdateFlash(float time);

private:
    void DrawCaption(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world) const;

    CBillboardType& m_type;
    CGraphics& m_graphics;
    std::uint32_t m_state = 0;
    bool m_flip = false;
    float m_animationTime = 0.0f;
    int m_flashFrame = 0;
    float m_flashTimer = 0.0f;
    CSimpleRandom m_random;
    float m_angle = 0.0f;
    CString m_caption;
};
