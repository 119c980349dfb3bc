/*
 * Small helpers that let widgets work in whole pixels with y pointing down, while the 2D objects
 * beneath them have their own sizes, positions and parents. Except for OffsetContainer, they
 * accept a null object.
 */
#include "morvanelib/gui/guisprite.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/spritetype.h"

CPoint<int> GetPixelSize(const C2dObject* object)
{
    if (!object)
        return {};
    // Sprites are tested first because their frame size is wanted, not the extent every 2D object
    // has.
    if (const auto* sprite = dynamic_cast<const CSprite*>(object))
    {
        const CPoint<short> size = sprite->GetSize();
        return {size.x, size.y};
    }
    const CPoint<short> size = object->GetOwnSize();
    return {size.x, size.y};
}

void PlaceAt(C2dObject* object, int x, int y)
{
    if (!object)
        return;
    // Kept, so that a sprite shown later is placed again with its height.
    object->SetLocalPosition({x, y});
}

C2dObject* CreateContainer(CGraphics* graphics, C2dObject* parent)
{
    // Without graphics the container is 0 by 0, and with no parent either it stays unattached.
    auto* container = new C2dObject(graphics ? graphics->GetScreenSize() : std::pair<int, int>{0, 0});
    if (parent)
        container->AttachToParent(parent);
    else if (graphics)
        graphics->AttachToRoot(container);
    return container;
}

void OffsetContainer(C2dObject* container, int x, int y)
{
    // SetPosition counts y upwards, hence the sign: an offset of (10, 20) is set as (10, -20). The
    // container must not be null.
    container->SetPosition(static_cast<float>(x), static_cast<float>(-y));
}

void SetClipMargins(C2dObject* object, int right, int bottom, int left, int top)
{
    if (!object)
        return;
    object->SetCrop(right, bottom);
    object->SetCropOrigin(left, top);
}
