#pragma once

#include <glm/mat4x4.hpp>

class C3dObjectGroup;

// An object of the 3D scene, in a tree of first children and next siblings.
// Its local matrix places it in its parent, its world matrix in the scene.
// Matrices keep the engine's rows as GLM's columns, so that a point is a row
// multiplied from the left: world = parent * local in GLM's terms.
class C3dObject
{
public:
    C3dObject() = default;
    // Unlinks the object; its children become trees of their own.
    virtual ~C3dObject();
    C3dObject(const C3dObject&) = delete;
    C3dObject& operator=(const C3dObject&) = delete;

    // Appends the object as the parent's last child.
    void AttachToParent(C3dObject* parent);
    // Unlinks the object and its subtree from the tree it hangs in.
    void DetachFromParent();

    void SetGroup(C3dObjectGroup* group) { m_group = group; }
    C3dObjectGroup* GetGroup() const { return m_group; }

    const glm::mat4& GetLocalMatrix() const { return m_local; }
    void SetLocalMatrix(const glm::mat4& local) { m_local = local; }
    const glm::mat4& GetWorldMatrix() const { return m_world; }
    // Computes the world matrices of the object, its subtree and its next
    // siblings under the parent's world matrix.
    void UpdateWorldMatrices(const glm::mat4& parentWorld);

    C3dObject* GetFirstChild() const { return m_firstChild; }
    C3dObject* GetNextSibling() const { return m_nextSibling; }

private:
    glm::mat4 m_local{1.0f};
    glm::mat4 m_world{1.0f};
    C3dObject* m_firstChild = nullptr;
    C3dObject* m_nextSibling = nullptr;
    // The previous sibling, or the parent for a first child.
    C3dObject* m_backLink = nullptr;
    C3dObjectGroup* m_group = nullptr;
};
