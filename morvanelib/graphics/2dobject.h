#pragma once

#include <utility>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/graphicalobject.h"

// An object of a screen tree. Its coordinate space has the origin at the
// screen's centre and y up; screen positions count from the top left with y
// down. The 2D walk gives it its parent's world matrix with the translation
// moved by its local matrix, at depth -1.
class C2dObject : public CGraphicalObject
{
public:
    C2dObject() = default;
    // The size of the screen space, normally the back buffer's.
    explicit C2dObject(std::pair<int, int> screenSize);

    CPoint<int> GetPosition() const override;
    // Writes the world matrix; the next 2D walk recomputes it.
    void SetScreenPosition(CPoint<int> position) override;
    // 1 when the point (x, y) is on the object's own rectangle, edges
    // included, else 0.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    void SetRotation(float rotation) override { m_rotation = rotation; }
    void SetScale(float scale) override { m_scale = scale; }
    float GetScale() const override { return m_scale; }
    bool SetText(const CString& text) override;
    const CString& GetText() const override { return m_text; }
    void SetLocalPosition(CPoint<int> position) override;
    void Offset(CPoint<int> offset) override;
    CPoint<float> GetScreenPosition() const override;
    // As GetScreenPosition, with the height of the given size.
    virtual CPoint<float> GetScreenPositionForSize(CPoint<short> size) const;

    C2dObject* GetBackLink() const { return static_cast<C2dObject*>(CGraphicalObject::GetBackLink()); }
    C2dObject* GetFirstChild() const { return static_cast<C2dObject*>(CGraphicalObject::GetFirstChild()); }
    C2dObject* GetNextSibling() const { return static_cast<C2dObject*>(CGraphicalObject::GetNextSibling()); }

    // The local matrix as it is, for the tree's owners.
    void SetLocalMatrix(const glm::mat4& local) override { LocalMatrix() = local; }
    // Moves the local translation to (x, y), in the centred space.
    void SetPosition(float x, float y);
    std::pair<int, int> GetScreenSize() const { return {m_screenWidth, m_screenHeight}; }
    float GetRotation() const { return m_rotation; }
    // The object's own extent: the hit test's rectangle.
    CPoint<short> GetOwnSize() const { return m_size; }
    // The screen position last set, each coordinate truncated.
    CPoint<int> GetStoredPosition() const
    {
        return {static_cast<int>(m_position.x), static_cast<int>(m_position.y)};
    }
    void SetOwnSize(CPoint<short> size) { m_size = size; }

private:
    glm::mat4 ScreenTranslation(CPoint<int> position) const;
    CPoint<float> ScreenPositionFrom(float height) const;

    float m_rotation = 0.0f;
    float m_scale = 1.0f;
    CPoint<float> m_position;
    std::uint16_t m_screenWidth = 0;
    std::uint16_t m_screenHeight = 0;
    CString m_text;
    CPoint<short> m_size;
};

// Every 2D object has a text of its own.
using C2dTextObject = C2dObject;
