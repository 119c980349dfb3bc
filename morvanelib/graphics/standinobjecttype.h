#pragma once

#include <span>
#include <utility>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/standintype.h"

// Which base a type keyword's class has.
enum class EStandInBase
{
    k2d,
    k3d,
};

// A type keyword whose class comes later, with the base its stand-in takes.
struct CStandInKeyword
{
    int keyword;
    EStandInBase base;
};

class CStandIn2dObjectType : public CStandInType<C2dObjectType>
{
public:
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;
};

// A new stand-in for the keyword when the table lists it, else null.
CObjectType* CreateStandInType(std::span<const CStandInKeyword> table, int keyword);
