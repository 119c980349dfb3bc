#pragma once

#include "morvanelib/tokens/keywordids.h"
#include "source/combat/aircombat.h"
#include "source/combat/bombingraid.h"
#include "source/combat/combat.h"
#include "source/combat/landcombat.h"

// A naval battle, until its own rules come: none is made or joined, and one
// read from a save is kept as it was read, its hours not fought.
template <int TKind, int TToken>
class CKeptCombat : public CCombat
{
public:
    int GetTypeToken() const override { return TToken; }
    int GetKind() const override { return TKind; }
    bool IsBombing() const override { return TKind >= kCombatGroundBombing; }
    // A ground bombing is fought against the province itself.
    bool IsValid() const override { return TKind == kCombatGroundBombing || CCombat::IsValid(); }
    bool HourlyRound() override { return false; }
    bool JoinUnit(CUnit&) override { return false; }
};

using CNavalCombat = CKeptCombat<kCombatNaval, kKeywordNavalCombat>;
