#pragma once

#include <utility>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/string.h"

class CShaderEffect;
class CGraphicsDevice;

// An object of a screen tree (and the base of the 3D objects), linked to
// its first child and next sibling; its back link is its previous sibling,
// or its parent when it is a first child. The local matrix places it in its
// parent, the world matrix on the screen; matrices keep the engine's rows as
// GLM's columns. Screen positions count from the screen's centre, y up.
class C2dObject
{
public:
    C2dObject() = default;
    explicit C2dObject(std::pair<int, int> screenSize) : m_screenSize(screenSize) {}
    // Unlinks the object; its children become trees of their own.
    virtual ~C2dObject();
    C2dObject(const C2dObject&) = delete;
    C2dObject& operator=(const C2dObject&) = delete;

    // Appends the object as the parent's last child.
    void AttachToParent(C2dObject* parent);
    // Unlinks the object and its subtree; its back link takes its next sibling.
    void DetachFromParent();
    void SetBackLink(C2dObject* object) { m_backLink = object; }
    void SetNextSibling(C2dObject* object) { m_nextSibling = object; }
    void SetFirstChild(C2dObject* object) { m_firstChild = object; }
    C2dObject* GetBackLink() const { return m_backLink; }
    C2dObject* GetNextSibling() const { return m_nextSibling; }
    C2dObject* GetFirstChild() const { return m_firstChild; }

    bool IsVisible() const { return m_visible; }
    void Show() { m_visible = true; }
    void Hide() { m_visible = false; }
    // Put under the cursor by every walk, whatever its hit test says.
    bool CatchesCursor() const { return m_catchesCursor; }
    void SetCatchesCursor(bool catches) { m_catchesCursor = catches; }

    const glm::mat4& GetLocalMatrix() const { return m_local; }
    void SetLocalMatrix(const glm::mat4& local) { m_local = local; }
    const glm::mat4& GetWorldMatrix() const { return m_world; }
    void SetWorldMatrix(const glm::mat4& world) { m_world = world; }
    // Moves the local matrix's translation.
    void SetPosition(float x, float y);
    std::pair<int, int> GetScreenSize() const { return m_screenSize; }

    // The 2D pass: the object prepares itself, then draws with its world
    // matrix, through its effect (its own, else its type's) when it has one.
    virtual void PrepareForDraw() {}
    virtual void Draw(CGraphicsDevice&, const glm::mat4&, int) {}
    virtual CShaderEffect* GetEffect() const { return nullptr; }
    virtual CString GetTechnique() const { return CString(); }
    virtual int GetCurrentFrame() const { return 0; }
    // Non-zero when the screen point (pixels from the top left) is on it.
    virtual float HitTest(float, float) const { return 0.0f; }

private:
    glm::mat4 m_local{1.0f};
    glm::mat4 m_world{1.0f};
    C2dObject* m_firstChild = nullptr;
    C2dObject* m_nextSibling = nullptr;
    C2dObject* m_backLink = nullptr;
    std::pair<int, int> m_screenSize{0, 0};
    bool m_visible = true;
    bool m_catchesCursor = false;
};

// A 2D object with a text of its own.
class C2dTextObject : public C2dObject
{
public:
    using C2dObject::C2dObject;

    virtual void SetText(const CString& text) { m_text = text; }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
