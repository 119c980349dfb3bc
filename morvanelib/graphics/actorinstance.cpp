/*
 * Plays motions on placed copies of an actor and keeps the resulting matrices. PlayMotion moves
 * the running motion into a fading slot, UpdateTransformations advances both and poses the nodes,
 * and ComputePalette and GetBounds read what that update left. An attached instance uses its
 * parent's stored matrices, so the parent must be updated first for the child to follow without
 * lag.
 */
#include "morvanelib/graphics/actorinstance.h"

#include <algorithm>
#include <cmath>

#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/motion.h"

CMotionInstance::CMotionInstance(const CMotion& motion, const CActor& actor)
    : m_motion(&motion), m_tracks(motion.MapTracks(actor))
{
}

void CMotionInstance::Advance(float seconds)
{
    m_time += seconds;
    const float duration = m_motion->GetDuration();
    // Loops the motion: 2.5 seconds into one of 2 gives 0.5. A motion without length stays at 0,
    // as fmod by zero would give NaN.
    m_time = duration > 0.0f ? std::fmod(m_time, duration) : 0.0f;
}

CNodeTransform CMotionInstance::GetPose(const CActor& actor, int node) const
{
    const CNodeTransform& bind = actor.GetNode(node).bindPose;
    if (m_tracks[node] < 0)
        return bind;
    CNodeTransform pose = m_motion->GetTracks()[m_tracks[node]].Sample(m_time);
    if (m_flags & kMotionRetargeted) {
        pose.position = bind.position;
        pose.scale = bind.scale;
    }
    return pose;
}

CActorInstance::CActorInstance(const CActor& actor, CActorManager* manager)
    : m_actor(actor), m_manager(manager), m_global(actor.GetNodeCount(), glm::mat4(1.0f))
{
}

CActorInstance::~CActorInstance()
{
    // Detach removes the child from this very list, so the loop takes the last until none is left
    // instead of iterating. The children live on without a parent.
    while (!m_attachments.empty())
        m_attachments.back()->Detach();
    Detach();
    if (m_manager)
        m_manager->RemoveInstance(this);
}

void CActorInstance::Detach()
{
    if (!m_parent)
        return;
    std::vector<CActorInstance*>& siblings = m_parent->m_attachments;
    // The search must succeed, as erasing the end is undefined; AttachToNode keeps the parent
    // pointer and the list entry in step.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent = nullptr;
}

CMotionInstance* CActorInstance::PlayMotion(const CMotion& motion)
{
    // Deletes a motion that was still fading, so starting a third one cuts the first off at once.
    m_previous = std::move(m_current);
    m_current = std::make_unique<CMotionInstance>(motion, m_actor);
    m_fadeTime = 0.0f;
    m_blend = m_previous ? 0.0f : 1.0f;
    return m_current.get();
}

void CActorInstance::UpdateTransformations(float seconds)
{
    if (m_current)
        m_current->Advance(seconds);
    if (m_previous) {
        m_previous->Advance(seconds);
        m_fadeTime += seconds;
        // At 0.15 of 0.3 seconds the weight is 0.5. On reaching 1 the old motion is dropped before
        // the nodes are posed.
        m_blend = std::min(1.0f, m_fadeTime / kMotionBlendSeconds);
        if (m_blend >= 1.0f)
            m_previous.reset();
    }
    m_world = m_local.ToMatrix();
    if (m_parent)
        m_world = m_parent->GetGlobalMatrix(m_parentNode) * m_world;
    for (int node = 0; node < m_actor.GetNodeCount(); ++node) {
        CNodeTransform pose = m_current ? m_current->GetPose(m_actor, node) : m_actor.GetNode(node).bindPose;
        if (m_previous)
            pose = BlendTransforms(m_previous->GetPose(m_actor, node), pose, m_blend);
        const int parent = m_actor.GetNode(node).parent;
        // Roots start from the instance's world matrix; other nodes use their parent's entry,
        // already renewed in this pass.
        m_global[node] = (parent < 0 ? m_world : m_global[parent]) * pose.ToMatrix();
    }
}

void CActorInstance::ComputePalette(const std::vector<int>& nodes, glm::mat4* palette) const
{
    // The caller provides room for one matrix per listed node; neither that nor the node numbers
    // are checked.
    for (std::size_t entry = 0; entry < nodes.size(); ++entry)
        palette[entry] = m_global[nodes[entry]] * m_actor.GetInverseBindMatrix(nodes[entry]);
}

CBox CActorInstance::GetBounds() const
{
    const glm::vec3 corners[2] = {m_actor.GetBoxMin(), m_actor.GetBoxMax()};
    CBox box{glm::vec3(m_world[3]), glm::vec3(m_world[3])};
    const auto add = [&box](const glm::vec3& point) {
        box.minimum = glm::min(box.minimum, point);
        box.maximum = glm::max(box.maximum, point);
    };
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number choose the sides: 5, binary 101, takes maximum x, minimum y and
        // maximum z. All eight are needed because a rotation can make any corner the outermost.
        const glm::vec3 point(corners[corner & 1].x, corners[(corner >> 1) & 1].y, corners[corner >> 2].z);
        add(glm::vec3(m_world * glm::vec4(point, 1.0f)));
    }
    // A motion can carry nodes outside the bind-pose box, so their positions widen it.
    for (const glm::mat4& global : m_global)
        add(glm::vec3(global[3]));
    return box;
}

bool CActorInstance::AttachToNode(CActorInstance& child, int node)
{
    if (node < 0 || node >= m_actor.GetNodeCount())
        return false;
    // Starting at this instance also catches a child attached to itself. A cycle would keep this
    // walk from ending.
    for (const CActorInstance* parent = this; parent; parent = parent->m_parent) {
        if (parent == &child)
            return false;
    }
    // Leaves the old parent first, so attaching again to the same one makes no second entry.
    child.Detach();
    child.m_parent = this;
    child.m_parentNode = node;
    m_attachments.push_back(&child);
    return true;
}
