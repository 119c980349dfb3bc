#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/graphics/actor.h"
#include "morvanelib/graphics/matrixoperations.h"

class CActorManager;
class CMotion;

// Set on a motion instance whose motion turns the nodes only, keeping the
// actor's own bone lengths: a motion made for another skeleton fits.
constexpr std::uint16_t kMotionRetargeted = 0x80;
// How long a newly started motion takes to replace the one before it.
constexpr float kMotionBlendSeconds = 0.3f;

// A motion playing, looped, on an actor instance.
class CMotionInstance
{
public:
    CMotionInstance(const CMotion& motion, const CActor& actor);

    const CMotion& GetMotion() const { return *m_motion; }
    float GetTime() const { return m_time; }
    void Advance(float seconds);
    std::uint16_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint16_t flags) { m_flags = flags; }
    // The node's pose at the current time: its bind pose where the motion
    // has no track for it.
    CNodeTransform GetPose(const CActor& actor, int node) const;

private:
    const CMotion* m_motion;
    std::vector<int> m_tracks;
    float m_time = 0.0f;
    std::uint16_t m_flags = 0;
};

// One posed copy of an actor in the world. It may hang on a node of another
// instance, which then places it.
class CActorInstance
{
public:
    // Made by the actor manager, which updates it until it is deleted.
    CActorInstance(const CActor& actor, CActorManager* manager);
    CActorInstance(const CActorInstance&) = delete;
    CActorInstance& operator=(const CActorInstance&) = delete;
    ~CActorInstance();

    const CActor& GetActor() const { return m_actor; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    void SetLocalPosition(const glm::vec3& position) { m_local.position = position; }
    void SetLocalRotation(const glm::quat& rotation) { m_local.rotation = rotation; }
    void SetLocalScale(const glm::vec3& scale) { m_local.scale = scale; }
    const CNodeTransform& GetLocalTransform() const { return m_local; }

    // Starts the motion from its beginning; the one playing before fades out
    // over kMotionBlendSeconds. The result lives until the next start but one.
    CMotionInstance* PlayMotion(const CMotion& motion);
    const CMotionInstance* GetCurrentMotion() const { return m_current.get(); }
    // The current motion's share of the pose, 1 once the fade is over.
    float GetBlendWeight() const { return m_blend; }

    // Advances the motions by the time step and poses every node; an
    // attached instance follows its parent's node as last posed.
    void UpdateTransformations(float seconds);
    // Node to world, as last posed.
    const glm::mat4& GetGlobalMatrix(int node) const { return m_global[node]; }
    const glm::mat4& GetWorldMatrix() const { return m_world; }
    // For each node of the list, from the actor's bind pose to the node's
    // place in the world: the matrices that skin a mesh.
    void ComputePalette(const std::vector<int>& nodes, glm::mat4* palette) const;
    // The box of the bind-pose meshes as placed, and of every node.
    CBox GetBounds() const;

    // Hangs the child on the node; false, with nothing changed, for a node
    // out of range, the instance itself or one of its own parents.
    bool AttachToNode(CActorInstance& child, int node);
    CActorInstance* GetAttachParent() const { return m_parent; }
    const std::vector<CActorInstance*>& GetAttachments() const { return m_attachments; }

    void ForgetManager() { m_manager = nullptr; }

private:
    void Detach();

    const CActor& m_actor;
    CActorManager* m_manager;
    void* m_userData = nullptr;
    bool m_visible = true;
    CNodeTransform m_local;
    std::unique_ptr<CMotionInstance> m_current;
    std::unique_ptr<CMotionInstance> m_previous;
    float m_fadeTime = 0.0f;
    float m_blend = 1.0f;
    glm::mat4 m_world{1.0f};
    std::vector<glm::mat4> m_global;
    CActorInstance* m_parent = nullptr;
    int m_parentNode = 0;
    std::vector<CActorInstance*> m_attachments;
};
