#pragma once

#include "morvanelib/graphics/2dobject.h"

class C2dObjectType;

// A 2D object drawn through a type, which answers its size and whether a
// point hits it.
class C2dVisibleObject : public C2dObject
{
public:
    using C2dObject::C2dObject;

    // The point is in pixels from the screen's centre, y down: 1 inside the
    // type's rectangle unless the type is transparent there.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    CPoint<short> GetSize() const override;
    void SetExtraFloat(float value) override { m_extraFloat = value; }
    float GetExtraFloat() const override { return m_extraFloat; }

    virtual C2dObjectType* GetType() const = 0;

protected:
    // The top-left corner where the object is drawn, in the hit test's
    // space: pixels from the screen's centre, y down.
    CPoint<int> GetHitOrigin() const;

private:
    float m_extraFloat = 0.0f;
};
