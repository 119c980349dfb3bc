#pragma once

#include "morvanelib/tokens/keywordids.h"
#include "source/combat/subunitcombatant.h"

// One side of an air battle: every wing with an air attack fires at an
// enemy wing it keeps as its target from hour to hour.
class CAirCombatant : public CSubUnitCombatant
{
public:
    using CSubUnitCombatant::CSubUnitCombatant;

    // "positioning", which older saves may hold, is passed over.
    void ReadField(CTokenReader& reader, int key) override;
    bool IsAirSide() const override { return true; }
    // Each wing counts one in the side's size of its type, as a land side
    // counts its men in whole numbers.
    void AddUnit(CUnit& unit) override;
    void PrepareHour(CCombatant& enemy) override;
    void Attack(CCombatant& enemy) override;

    // The wing's current target while it is still on the enemy side; else a
    // new one, random or the best by the wing's command bonus. Null when
    // the enemy has no wing to fire at.
    CSubUnit* ChooseTarget(const CCombatant& enemy, CSubUnit& wing);

private:
    void ApplyWingModifiers(CUnit& unit, CSubUnit& wing, CFixedPoint stacking, CFixedPoint cover);
    void ApplyPlaceModifiers(CUnit& unit, CSubUnit& wing, CFixedPoint cover);
    CSubUnit* PickBestTarget(const CSubUnit& wing) const;
    void FireWing(CSubUnit& wing, CSubUnit& target);
};

// A battle between air groups over a province, ended by the beaten test or
// after its fourth hour.
class CAirCombat : public CCombat
{
public:
    void CreateCombatants() override;
    int GetTypeToken() const override { return kKeywordAirCombat; }
    int GetKind() const override { return kCombatAir; }
    // The first hour also weighs the fight against the attackers' bombers
    // and air raiders in the strategic war.
    bool HourlyRound() override;

private:
    void AddFoughtImpacts();
};
