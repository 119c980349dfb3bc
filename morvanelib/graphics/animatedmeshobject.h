#pragma once

#include <memory>

#include "morvanelib/graphics/3dvisibleobject.h"

class CAnimatedMeshType;
class CAnimationController;
class CTextureHandler;

// One shown model of an animated mesh type, driving its own copy of the
// type's controller: time, looping cross-fades, sets played once, fixed
// poses and animations added by name.
class CAnimatedMeshObject : public C3dVisibleObject
{
public:
    // The loop's cross-fade starts this long before the set's end.
    static constexpr double kLoopFadeSeconds = 0.2;

    CAnimatedMeshObject(CAnimatedMeshType& type, CTextureHandler& textures);
    ~CAnimatedMeshObject() override;
    CAnimatedMeshObject(const CAnimatedMeshObject&) = delete;
    CAnimatedMeshObject& operator=(const CAnimatedMeshObject&) = delete;

    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    void SetAnimationTime(float time) override;
    float GetAnimationTime() const override { return m_time; }
    // A pose: a quarter of the set's period per step; negative for none.
    void SetFrame(short pose) override { m_pose = pose; }
    void Update() override;
    void AdvanceAnimation(float seconds) override;
    bool SetText(const CString& name) override;

    void SetLooping(bool looping) { m_looping = looping; }
    // Plays the set once from its start on track 0 (or the current track
    // for set 0) and disables it at its end; false for a set it lacks.
    bool PlayOnce(int set);
    // The sets of the controller registered under the name, cross-faded to
    // over a second; false when none is registered or they do not fit.
    bool AddAnimation(const CString& name);

    // Null when its type had no model loaded.
    const CAnimationController* GetController() const { return m_controller.get(); }
    int GetCurrentTrack() const { return m_track; }

private:
    void CheckLoopFade();
    void ApplyPose();

    CAnimatedMeshType* m_type;
    CTextureHandler* m_textures;
    int m_textSlot = -1;
    float m_time = -1.0f;
    float m_step = 0.0f;
    int m_track = 0;
    bool m_looping = false;
    short m_pose = -1;
    std::unique_ptr<CAnimationController> m_controller;
    int m_animationFiles = 0;
};
