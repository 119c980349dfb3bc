#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/combat/combat.h"

class CSubUnit;
class CUnit;

// One side of a naval battle. Every ship keeps its distance from the enemy
// line; the side's positioning decides how often its ships find a good
// target and how often they fire on their own side in confusion.
class CNavalCombatant : public CCombatant
{
public:
    // At most this many enemy ships are weighed for one shot.
    static constexpr int kMostTargetCandidates = 1024;

    CNavalCombatant(CCombat& combat, bool attacker);

    void WriteFields(CTokenWriter& writer) override;
    // A unit that is not a fleet is logged and passed over.
    void ReadField(CTokenReader& reader, int key) override;

    bool IsNavalSide() const override { return true; }
    // Each ship counts once in the side's size and takes its place around
    // the side's first capital ship; ships joining a running battle are
    // placed further out. A unit read from a save keeps its places.
    void AddUnit(CUnit& unit) override;
    // Every ship's modifiers for the hour.
    void PrepareHour(CCombatant& enemy) override;
    // The side's positioning grows, every armed ship fires and manoeuvres,
    // and units that may break off set out for their retreat.
    void Attack(CCombatant& enemy) override;

    // 0.3, more under a skilled commander, and a drawn part.
    void SetInitialPositioning();
    // The ship's target for the hour, kept as its current target: the old
    // one while it holds, an enemy in range, or by confusion one of its own
    // side; null when it finds none.
    CSubUnit* ChooseTarget(CNavalCombatant& enemy, CSubUnit& ship);
    // The enemy ships in range of the ship that it can see and hurt.
    void CollectTargets(const CNavalCombatant& enemy, const CSubUnit& ship);
    CSubUnit* PickRandomTarget() const;
    // The most damaged ship of the highest priority; null unless one is
    // worth more than 0.
    CSubUnit* PickBestTarget() const;

    CFixedPoint GetPositioning() const { return m_positioning; }
    void SetPositioning(CFixedPoint positioning) { m_positioning = positioning; }
    const std::vector<CSubUnit*>& GetTargetCandidates() const { return m_candidates; }

private:
    void ApplyShipModifiers(CUnit& unit, CSubUnit& ship, CFixedPoint stacking);
    void ApplyCommandModifiers(CUnit& unit, CSubUnit& ship);
    // The unit joins and its ships count in the size, without places.
    void Enlist(CUnit& unit);
    void PlaceShips(CUnit& unit);
    CFixedPoint GetFormationReference(const CUnit& joining) const;
    void FireShip(CSubUnit& ship, CSubUnit& target);
    void Manoeuvre(const CUnit& unit, CSubUnit& ship, bool hasTarget) const;
    // Units breaking off long enough set out for their retreat.
    void StartRetreats();
    static void StartRetreat(CUnit& unit);
    // How well the ship is placed to choose: its type's and the side's
    // positioning, in percent, raised by the owner's targeting.
    CFixedPoint GetPlacing(const CSubUnit& ship) const;
    bool KeepsTarget(const CNavalCombatant& enemy, const CSubUnit& ship, const CSubUnit& target, bool poorlyPlaced,
                     int chance) const;
    CSubUnit* ChooseFreshTarget(const CNavalCombatant& enemy, const CSubUnit& ship, int chance);
    CSubUnit* PickOwnShip(const CSubUnit& ship) const;
    int GetCommanderSkill() const;
    bool IsNight() const;

    std::vector<CSubUnit*> m_candidates;
    CFixedPoint m_positioning;
};

// A battle between fleets. The fleets may break off from the fourth hour
// on; a battle that ends so makes no report.
class CNavalCombat : public CCombat
{
public:
    CNavalCombat();

    void CreateCombatants() override;
    int GetTypeToken() const override { return kKeywordNavalCombat; }
    int GetKind() const override { return kCombatNaval; }
    // Both sides take their first positioning, attackers first.
    void Start() override;
    // A battle saved before its first hour still draws its positioning then.
    void AfterRead() override;
    // The common hour, then the chance that the fleets break off.
    bool HourlyRound() override;
    // Of every 1000 draws, how many start the break-off this hour: none in
    // the first two hours, more as the battle goes on and by night.
    int GetBreakOffThreshold() const;

private:
    // A raider caught in its first hour weighs on the attackers' convoy war.
    void AddRaiderImpact();
    bool BreakOff();
};
