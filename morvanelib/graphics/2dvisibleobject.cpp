/*
 * Hit-tests a typed 2D object in two stages, first against the type's rectangle and then against
 * its transparency. The type also supplies the size, which feeds back into the hit origin through
 * GetScreenPosition.
 */
#include "morvanelib/graphics/2dvisibleobject.h"

#include "morvanelib/graphics/2dobjecttype.h"

float C2dVisibleObject::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const C2dObjectType* type = GetType();
    if (!type)
        return 0.0f;
    const CPoint<int> origin = GetHitOrigin();
    const CPoint<int> point{static_cast<int>(x), static_cast<int>(y)};
    if (!type->IsInside(point, origin, GetScale()))
        return 0.0f;
    // IsTransparentAt takes coordinates from the object's top-left corner, and is asked only about
    // points already found inside.
    const CPoint<int> relative{point.x - origin.x, point.y - origin.y};
    return type->IsTransparentAt(relative, GetFrame()) ? 0.0f : 1.0f;
}

CPoint<int> C2dVisibleObject::GetHitOrigin() const
{
    const auto [screenWidth, screenHeight] = GetScreenSize();
    // On an 800 by 600 screen, the screen position (100, 20) becomes (-300, -280).
    const CPoint<float> screen = GetScreenPosition();
    return {static_cast<int>(screen.x) - screenWidth / 2, static_cast<int>(screen.y) - screenHeight / 2};
}

CPoint<short> C2dVisibleObject::GetSize() const
{
    const C2dObjectType* type = GetType();
    return type ? type->GetSize() : CPoint<short>{};
}
