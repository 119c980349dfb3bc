#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

// One battle modifier as the screens show it: its kind and its attack and
// defence values.
struct SBattleModifier
{
    int kind = 0;
    CFixedPoint a;
    CFixedPoint b;

    // The localisation key of the kind; "none" outside the kinds.
    CString GetName() const;
    CString GetLocalisedName() const;
    // The text of the key followed by "_desc".
    CString GetDescription() const;
};
