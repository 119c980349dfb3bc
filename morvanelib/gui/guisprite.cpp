#include "morvanelib/gui/guisprite.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/spritetype.h"

CPoint<int> GetPixelSize(const C2dObject* object)
{
    if (!object)
        return {};
    if (const auto* sprite = dynamic_cast<const CSpriteObject*>(object))
    {
        const auto [width, height] = sprite->GetFrameSize();
        return {width, height};
    }
    const CPoint<short> size = object->GetOwnSize();
    return {size.x, size.y};
}

void PlaceAt(C2dObject* object, int x, int y)
{
    if (!object)
        return;
    const auto [screenWidth, screenHeight] = object->GetScreenSize();
    object->SetPosition(static_cast<float>(x - screenWidth / 2), static_cast<float>(screenHeight / 2 - y));
}

C2dObject* CreateContainer(CGraphics* graphics, C2dObject* parent)
{
    auto* container = new C2dObject(graphics ? graphics->GetScreenSize() : std::pair<int, int>{0, 0});
    if (parent)
        container->AttachToParent(parent);
    else if (graphics)
        graphics->AttachToRoot(container);
    return container;
}

void OffsetContainer(C2dObject* container, int x, int y)
{
    container->SetPosition(static_cast<float>(x), static_cast<float>(-y));
}
