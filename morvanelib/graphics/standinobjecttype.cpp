/*
 * Makes the type object for a keyword listed in a table, with the 2D or 3D base its entry names.
 * Both functions return what they create with new as a plain pointer.
 */
#include "morvanelib/graphics/standinobjecttype.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/tokens/tokenreader.h"

C2dObject* CStandIn2dObjectType::CreateInstance(CGraphics&, std::pair<int, int> screenSize)
{
    auto* object = new C2dObject(screenSize);
    object->SetObjectType(this);
    return object;
}

CObjectType* CreateStandInType(std::span<const CStandInKeyword> table, int keyword)
{
    for (const CStandInKeyword& entry : table)
    {
        // A keyword listed twice gets the base of its first entry.
        if (entry.keyword != keyword)
            continue;
        switch (entry.base)
        {
        case EStandInBase::k2d:
            return new CStandIn2dObjectType();
        case EStandInBase::k3d:
            return new CStandInType<C3dObjectType>();
        }
    }
    return nullptr;
}
