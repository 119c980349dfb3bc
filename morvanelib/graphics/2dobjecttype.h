#pragma once

#include <utility>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/objecttype.h"

class C2dObject;

// A type whose instances are 2D screen objects.
class C2dObjectType : public CObjectType
{
public:
    virtual bool IsInside(CPoint<int>, CPoint<int>, float) const { return false; }
    virtual CPoint<short> GetSize() const { return {}; }
    // True lets a click at the point pass through.
    virtual bool IsTransparentAt(CPoint<int>, int) const { return false; }
    virtual int GetButtonEffect() const { return -1; }
    virtual void SetTransparenceCheck(int) {}
    // A new object owned by the caller, for a screen of the given size.
    virtual C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) = 0;
    virtual void SetAlwaysTransparent() {}
};
