#pragma once

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/icon.h"

// The picture of its strip an icon's sprite draws, from 0: the sprite's
// layer picks it (0 the first, n picture n - 1) unless it is -1, when the
// frame does; -1 without a sprite.
inline int GetDrawnPicture(const CIcon* icon)
{
    const CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr;
    if (object == nullptr)
        return -1;
    if (object->GetLayer() < 0)
        return object->GetFrame() - 1;
    return object->GetLayer() > 0 ? object->GetLayer() - 1 : 0;
}
