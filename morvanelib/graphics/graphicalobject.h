#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/color.h"

class CCamera;
class CGraphics;
class CGraphicsDevice;
class CObjectType;
class CShaderEffect;
struct CMeshPart;

// Every drawable object: a node of a tree of raw links that owns nothing
// (back link = previous sibling, or the parent for a first child), with a
// local and a world matrix (row vectors, translation in row 3, kept in GLM's
// types as matrixoperations.h says), visibility, colour and the operations
// that the 2D and 3D branches and their subclasses override. A new object
// is hidden and unlinked.
class CGraphicalObject
{
public:
    CGraphicalObject();
    CGraphicalObject(const CGraphicalObject&) = delete;
    CGraphicalObject& operator=(const CGraphicalObject&) = delete;

    virtual const CString& GetClickSound() const;
    virtual void SetAlpha(float) {}
    virtual void SetTransparenceCheck(int) {}
    virtual CPoint<int> GetPosition() const { return {}; }
    virtual void SetScreenPosition(CPoint<int>) {}
    virtual void Reserved5() {}
    virtual const CString& Reserved6() const;
    virtual bool Reserved7() const { return false; }
    virtual void PrepareDraw() {}
    // Leaves the tree; a first child is left without a back link, and the
    // children stay chained to one another for their owner to delete.
    virtual ~CGraphicalObject();
    virtual void Draw(CGraphics&, CGraphicsDevice&, const glm::mat4&, float, short, int) {}
    virtual void DrawAlternate(CGraphics&, int) {}
    virtual std::vector<CMeshPart>* GetParts() const { return nullptr; }
    virtual void Show() { m_shown = true; }
    virtual void Hide() { m_shown = false; }
    virtual bool IsShown() const { return m_shown; }
    virtual void SetUserValue(std::uint32_t value) { m_userValue = value; }
    virtual std::uint32_t GetUserValue() const { return m_userValue; }
    virtual void SetIdentifier(int identifier) { m_identifier = identifier; }
    virtual int GetIdentifier() const { return m_identifier; }
    // Non-zero when the point, or the ray of the pick matrix and vector, hits
    // the object; the 2D branch tests the screen point (x, y) alone.
    virtual float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                          const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                          bool flag = false) const;
    virtual void SetAnimationTime(float) {}
    virtual float GetAnimationTime() const { return 0.0f; }
    virtual void SetFrame(short) {}
    virtual void SetLayer(short layer) { m_layer = layer; }
    virtual short GetLayer() const { return m_layer; }
    virtual short GetFrame() const { return 0; }
    virtual void Update() {}
    virtual void Reserved28(int) {}
    // The tree. Callers detach an object before inserting it elsewhere.
    virtual void AttachToParent(CGraphicalObject* parent);
    virtual void InsertAsFirstChild(CGraphicalObject* parent);
    virtual void InsertAfter(CGraphicalObject* sibling);
    // The object's own children stay attached to it.
    virtual bool DetachFromParent();
    virtual void SetBackLink(CGraphicalObject* object) { m_backLink = object; }
    virtual void SetFirstChild(CGraphicalObject* object) { m_firstChild = object; }
    virtual void SetNextSibling(CGraphicalObject* object) { m_nextSibling = object; }
    virtual void ClearNextSibling() { m_nextSibling = nullptr; }
    virtual void Translate(const glm::vec3&) {}
    virtual void SetRotation(float) {}
    virtual void Rotate(float, float, float) {}
    virtual void SetRotationX(float) {}
    virtual void SetRotationY(float) {}
    virtual void SetRotationZ(float) {}
    virtual void SetScale(float) {}
    virtual float GetScale() const { return 1.0f; }
    virtual void SetLocalMatrix(const glm::mat4&) {}
    virtual void SetOrientation(float, float, float, const glm::vec3&) {}
    virtual void Transform(const glm::mat4&) {}
    // The world matrices of the object and its subtree, under the world
    // matrix of the parent found through the back links; a root is left as
    // it is.
    virtual void UpdateWorldTransform();
    virtual void SetExtraFloat(float) {}
    virtual float GetExtraFloat() const { return 0.0f; }
    virtual void AdvanceAnimation(float) {}
    virtual std::uint32_t GetTintColor() const { return 0; }
    virtual bool SetText(const CString&) { return false; }
    virtual const CString& GetText() const;
    virtual void SetLocalPosition(CPoint<int>) {}
    virtual void Offset(CPoint<int>) {}
    virtual CPoint<float> GetScreenPosition() const { return {}; }
    virtual CPoint<short> GetSize() const { return {}; }
    virtual void SetCrop(int, int) {}
    virtual void SetCropOrigin(int, int) {}
    virtual void Reserved65() {}
    virtual void ApplySettings() {}
    virtual void SetParameter(int) {}
    virtual bool Reserved68(int) { return false; }
    virtual void StartOnce(int) {}
    virtual void SetTintColor(std::uint32_t color) { m_tintColor = color; }
    // Stores both and marks the object transparent when alpha is below 1.
    virtual void SetColor(const CColor& color, std::uint8_t flag);
    virtual const CColor& GetColor() const { return m_color; }
    virtual std::uint8_t GetColorFlag() const { return m_colorFlag; }
    virtual glm::vec4 GetBoxMax() const { return glm::vec4(0.0f); }
    virtual glm::vec4 GetBoxMin() const { return glm::vec4(0.0f); }
    virtual bool PlayAnimation(int, int) { return false; }
    virtual bool IsTransparent() const { return false; }
    virtual void SetTransparent(bool) {}
    virtual void SetAlwaysTransparent() {}
    virtual void SetFlag2(bool) {}
    virtual bool GetFlag2() const { return false; }
    virtual bool IsVisible() const { return m_shown && m_inView; }
    virtual bool IsInView(const CCamera*) const { return m_inView; }
    virtual void SetInView(bool inView) { m_inView = inView; }
    virtual void GetExtraMatrix(glm::mat4& out, int) const { out = glm::mat4(1.0f); }
    virtual void SetCountry(int) {}
    virtual int GetCountry() const { return -1; }

    CGraphicalObject* GetBackLink() const { return m_backLink; }
    CGraphicalObject* GetFirstChild() const { return m_firstChild; }
    CGraphicalObject* GetNextSibling() const { return m_nextSibling; }
    // The parent, found through the back links; null for a root.
    CGraphicalObject* FindParent() const;

    const glm::mat4& GetLocalMatrix() const { return m_local; }
    const glm::mat4& GetWorldMatrix() const { return m_world; }
    void SetWorldMatrix(const glm::mat4& world) { m_world = world; }

    // What draws the object: its own effect and technique when set, else its
    // type's.
    CObjectType* GetObjectType() const { return m_type; }
    void SetObjectType(CObjectType* type) { m_type = type; }
    void SetEffectOverride(CShaderEffect* effect) { m_effectOverride = effect; }
    void SetTechniqueName(const CString& technique) { m_techniqueName = technique; }
    CShaderEffect* GetEffect() const;
    CString GetTechnique() const;

    // Put under the cursor by every 2D walk, whatever its hit test says.
    bool CatchesCursor() const { return m_collectUnderCursor; }
    void SetCatchesCursor(bool catches) { m_collectUnderCursor = catches; }

    // The children's world matrices from this object's, depth first.
    void PropagateWorldTransform();

    // The render objects alive in the process.
    static int GetLiveCount();

protected:
    glm::mat4& LocalMatrix() { return m_local; }
    std::uint32_t GetStoredTintColor() const { return m_tintColor; }

private:
    CShaderEffect* m_effectOverride = nullptr;
    CString m_techniqueName;
    CObjectType* m_type = nullptr;
    bool m_collectUnderCursor = false;
    bool m_shown = false;
    std::uint32_t m_tintColor = 0;
    CColor m_color;
    std::uint8_t m_colorFlag = 1;
    bool m_inView = true;
    short m_layer = -1;
    glm::mat4 m_local{1.0f};
    glm::mat4 m_world{1.0f};
    CGraphicalObject* m_backLink = nullptr;
    CGraphicalObject* m_firstChild = nullptr;
    CGraphicalObject* m_nextSibling = nullptr;
    std::uint32_t m_userValue = 0;
    int m_identifier = -1;
};
