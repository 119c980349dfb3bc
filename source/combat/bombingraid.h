#pragma once

#include <memory>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/combat/subunitcombatant.h"

class CBuilding;
class COrder;
class CProvince;

// The bombing side of a raid: its wings strike the units they may hit and
// the province, and it keeps the damage done for the report at the end.
class CBomberCombatant : public CSubUnitCombatant
{
public:
    CBomberCombatant(CCombat& combat, bool attacker);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Tells the players concerned what the raid destroyed; spent rockets
    // and destroyed sub-units leave their units.
    void OnBattleEnd() override;
    void PrepareHour(CCombatant& enemy) override;
    void Attack(CCombatant& enemy) override;

    // The damage, by building type, by goods and to units, all fixed point.
    CFixedPoint GetBuildingDamage(int index) const;
    CFixedPoint GetStockpileDamage(int goods) const;
    CFixedPoint GetProductionDamage(int goods) const;
    CFixedPoint GetStrengthDamage() const { return m_strength; }
    // The report's damage lines, "NONE" when there are none; turns the
    // strength damage into men, as the report does once.
    CString GetDamageText();

private:
    CFixedPoint GetAirOpposition(const CUnit& unit) const;
    void CollectFrontlineTargets(const CUnit& bomber, const CCombatant& enemy);
    void CollectGeneralTargets(const CUnit& bomber, const CCombatant& enemy);
    void CollectUnitTargets(const CUnit& bomber, const CUnit& target);
    void AttackUnits(CUnit& bomber, CSubUnit& wing, const CCombatant& enemy);
    void HitTarget(CSubUnit& wing, CSubUnit& target, CFixedPoint menFactor);
    void RecordCarrierSinking(const CSubUnit& wing, CSubUnit& ship);
    void BombProvince(const CUnit& bomber, const CSubUnit& wing);
    void BombOnce(const COrder& order, CProvince& province, CFixedPoint dice);
    void SendReport(const CString& damage);
    void DropSpentWings();

    std::vector<int> m_buildingDamage;
    std::vector<int> m_stockpileDamage;
    std::vector<int> m_productionDamage;
    CFixedPoint m_strength;
};

// The side a raid strikes: the province's anti-aircraft fire and, by the
// raid's kind, its armies' or ships' fire at the bombers.
class CBombTargetCombatant : public CSubUnitCombatant
{
public:
    using CSubUnitCombatant::CSubUnitCombatant;

    void PrepareHour(CCombatant& enemy) override;

protected:
    // The province's anti-aircraft shots at the bombers collected.
    void FireAntiAir();
    // One shot at a random bomber.
    void FireShot();
    void CollectBombers(const CCombatant& enemy) { CollectWings(enemy); }
};

// Only the province fires, and it is never beaten.
class CGroundTargetCombatant : public CBombTargetCombatant
{
public:
    using CBombTargetCombatant::CBombTargetCombatant;

    void Attack(CCombatant& enemy) override;
    bool IsBeaten() const override { return false; }
};

class CLandTargetCombatant : public CBombTargetCombatant
{
public:
    using CBombTargetCombatant::CBombTargetCombatant;

    void Attack(CCombatant& enemy) override;
};

class CNavalTargetCombatant : public CBombTargetCombatant
{
public:
    using CBombTargetCombatant::CBombTargetCombatant;

    void Attack(CCombatant& enemy) override;
};

// A raid of air groups on a province, at most four hours long.
class CBombing : public CCombat
{
public:
    bool IsBombing() const override { return true; }
    bool HourlyRound() override;
};

// The three raids, by what fires back.
template <int TKind, int TToken, typename TTarget>
class CBombingOf : public CBombing
{
public:
    void CreateCombatants() override
    {
        SetCombatants(std::make_unique<CBomberCombatant>(*this, true), std::make_unique<TTarget>(*this, false));
    }
    int GetTypeToken() const override { return TToken; }
    int GetKind() const override { return TKind; }
    // A ground bombing is fought against the province itself.
    bool IsValid() const override { return TKind == kCombatGroundBombing || CCombat::IsValid(); }
};

using CGroundBombing = CBombingOf<kCombatGroundBombing, kKeywordGroundBombing, CGroundTargetCombatant>;
using CLandBombing = CBombingOf<kCombatLandBombing, kKeywordLandBombing, CLandTargetCombatant>;
using CNavalBombing = CBombingOf<kCombatNavalBombing, kKeywordNavalBombing, CNavalTargetCombatant>;
