#pragma once

#include "morvanelib/tokens/keywordids.h"
#include "source/combat/combat.h"

// One side of a land battle: the units that fire and are fired at stand in
// the frontline within the battle's width, the others wait in the reserves.
// Each unit of the side is in at most one of its three lists.
class CLandCombatant : public CCombatant
{
public:
    using CCombatant::CCombatant;

    void WriteFields(CTokenWriter& writer) override;
    // Any key marks the side deployed; a unit takes the list it was saved in.
    void ReadField(CTokenReader& reader, int key) override;
    // A side read with units but no lists deploys with its battle.
    void AfterRead() override;

    // A unit arriving after the deployment waits in the reserves.
    void AddUnit(CUnit& unit) override;
    void RemoveUnit(CUnit& unit, bool destroyed) override;
    void RemoveFromLists(CUnit& unit) override;
    void PrepareHour(CCombatant& enemy) override;
    void ApplyUnitModifiers(CUnit& unit, CCombatant& enemy) override;
    void Attack(CCombatant& enemy) override;
    // Of the frontline.
    CFixedPoint GetOrganisation() const override;
    // Without a frontline, or the frontline and the fallen back hardly
    // organised.
    bool IsDisorganised() const override;
    bool HasFrontline() const override { return !m_frontline.IsEmpty(); }
    int GetAttackDirectionCount() const override;

    // The first deployment, once: the strongest units fill the width.
    void Deploy();
    bool HasFreeWidth() const;
    // The reserve unit that enters the frontline; null for none.
    CUnit* ReinforceFromReserve();
    // Units that cannot fight leave, reserves fill the width, an excess
    // unit steps back.
    void UpdateFrontline();
    void FireUnit(CLandCombatant& enemy, CUnit& unit);

    const CList<CUnit*>& GetFrontline() const { return m_frontline; }
    const CList<CUnit*>& GetReserves() const { return m_reserves; }
    const CList<CUnit*>& GetRetreatList() const { return m_retreatList; }
    bool IsDeployed() const { return m_deployed; }

private:
    void ReadListEntry(CTokenReader& reader, CList<CUnit*>& list);
    CFixedPoint GetFreeWidth() const;
    int CountWidthFrom(int province) const;
    CFixedPoint GetDeploymentScore(const CUnit& unit) const;
    CFixedPoint GetShoreBombardment() const;
    void ApplyHourModifiers(CUnit& unit, CCombatant& enemy, int directions, CFixedPoint stacking,
                            CFixedPoint bombardment);
    void ApplyCommandModifiers(CUnit& unit, int directions);
    CFixedPoint GetEventBonus() const;

    CList<CUnit*> m_frontline;
    CList<CUnit*> m_reserves;
    CList<CUnit*> m_retreatList;
    bool m_deployed = false;
};

// A battle on land, fought by two land sides.
class CLandCombat : public CCombat
{
public:
    CLandCombat();

    // Both sides deploy once the units are read.
    void AfterRead() override;
    void CreateCombatants() override;
    int GetTypeToken() const override { return kKeywordLandCombat; }
    int GetKind() const override { return kCombatLand; }
    // The attackers deploy, then the defenders, before the battle is told.
    void Start() override;
    bool HourlyRound() override { return RunCommonHour(); }
};
