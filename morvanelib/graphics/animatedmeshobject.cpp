/*
 * Drives one object's animation through its own controller and hands the resulting pose to the
 * type it shares with other objects. Time calls only note a step; Update moves the controller by
 * it and writes the pose into the type's frames. Those frames hold one pose at a time, so an
 * object needs its Update before it is drawn, with no other object's Update in between. Two tracks
 * take turns, and m_track names the one now leading.
 */
#include "morvanelib/graphics/animatedmeshobject.h"

#include "morvanelib/graphics/animatedmeshtype.h"
#include "morvanelib/graphics/animationcontroller.h"
#include "morvanelib/graphics/animationset.h"
#include "morvanelib/graphics/texturehandler.h"

namespace
{
constexpr double kPoseStep = 0.25;
constexpr double kBeforePose = 0.001;
} // namespace

CAnimatedMeshObject::CAnimatedMeshObject(CAnimatedMeshType& type, CTextureHandler& textures)
    : C3dVisibleObject(&type), m_type(&type), m_textures(&textures), m_controller(type.CloneController())
{
    if (m_controller)
        m_controller->AdvanceTime(0.0);
}

CAnimatedMeshObject::~CAnimatedMeshObject()
{
    if (m_textSlot != -1)
        m_textures->ReleaseTexture(m_textSlot);
    m_type->ReleaseInstance();
}

float CAnimatedMeshObject::HitTest(float, float, const glm::mat4& pick, const glm::vec3& vector, void*,
                                   bool flag) const
{
    // The type's matrices may still hold another object's place in the world.
    m_type->UpdateFrames(GetWorldMatrix());
    return m_type->Pick(pick, vector, vector, flag);
}

void CAnimatedMeshObject::SetAnimationTime(float time)
{
    // The value -1 marks a clock not yet started; the first time given then makes a step of zero
    // instead of a jump.
    if (m_time == -1.0f)
        m_time = time;
    AdvanceAnimation(time - m_time);
    // Set outright, so that rounding in the sum does not build up.
    m_time = time;
}

void CAnimatedMeshObject::AdvanceAnimation(float seconds)
{
    if (m_time == -1.0f)
        m_time = seconds;
    if (m_looping)
        CheckLoopFade();
    m_step = seconds;
    m_time += seconds;
}

void CAnimatedMeshObject::Update()
{
    if (m_controller)
    {
        ApplyPose();
        m_controller->AdvanceTime(m_step);
        m_type->ApplyController(*m_controller);
    }
    m_type->SetTextTexture(m_textSlot == -1 ? nullptr : m_textures->GetTexture(m_textSlot));
    m_type->UpdateFrames(GetWorldMatrix());
    // A second Update without new time must not move the animation again.
    m_step = 0.0f;
}

bool CAnimatedMeshObject::SetText(const CString& name)
{
    const int previous = m_textSlot;
    m_textSlot = m_textures->LoadTexture(name, true);
    if (previous != -1)
        m_textures->ReleaseTexture(previous);
    return true;
}

void CAnimatedMeshObject::ApplyPose()
{
    const int set = m_controller->GetTrack(m_track).set;
    if (m_pose < 0 || set < 0)
        return;
    const double period = m_controller->GetSet(set).GetPeriod();
    // With a period of 4 seconds, pose 1 lands at 0.999 and pose 4 at 3.999, just short of the
    // end.
    m_controller->SetTrackPosition(m_track, period * kPoseStep * m_pose - kBeforePose);
}

// The same set starts again on the other track while this one fades, so
// that the loop shows no seam.
void CAnimatedMeshObject::CheckLoopFade()
{
    if (!m_controller)
        return;
    const CAnimationTrack& track = m_controller->GetTrack(m_track);
    // A set of 1 second starts its fade once the position has passed 0.8.
    if (track.set < 0 || track.position <= m_controller->GetSet(track.set).GetPeriod() - kLoopFadeSeconds)
        return;
    const int next = 1 - m_track;
    m_controller->CrossFade(m_track, next, track.set, kLoopFadeSeconds);
    // Back at the start, the new track does not meet the fade condition again until its own end is
    // near.
    m_controller->SetTrackPosition(next, 0.0);
    m_track = next;
}

bool CAnimatedMeshObject::PlayOnce(int set)
{
    if (!m_controller || set < 0 || set >= m_controller->GetSetCount())
        return false;
    const int track = set != 0 ? 0 : m_track;
    const double now = m_controller->GetTime();
    const double period = m_controller->GetSet(set).GetPeriod();
    m_controller->SetTrackSet(track, set);
    m_controller->SetTrackEnable(track, true);
    m_controller->SetTrackWeight(track, 1.0f);
    m_controller->SetTrackSpeed(track, 1.0f);
    // Events left from an earlier play or fade would act on this one, so they go before new ones
    // are keyed.
    m_controller->UnkeyAllTrackEvents(track);
    m_controller->SetTrackPosition(track, 0.0);
    // Started at controller time 5, a set of 2 seconds is disabled at 7; speed and weight head for
    // zero over the same 2 seconds.
    m_controller->KeyTrackEnable(track, false, now + period);
    m_controller->KeyTrackSpeed(track, 0.0f, now, period);
    m_controller->KeyTrackWeight(track, 0.0f, now, period);
    return true;
}

bool CAnimatedMeshObject::AddAnimation(const CString& name)
{
    const CAnimationController* added = m_type->FindAnimation(name);
    if (!added || !m_controller)
        return false;
    // The count doubles as the number of the set to play: the first file added gives 1, the set
    // after the model's own set 0.
    ++m_animationFiles;
    if (!CAnimationController::AddSets(m_controller, *added))
        return false;
    if (m_animationFiles < m_controller->GetSetCount())
    {
        const int next = 1 - m_track;
        m_controller->CrossFade(m_track, next, m_animationFiles, CAnimatedMeshType::kFadeSeconds);
        m_track = next;
    }
    return true;
}
