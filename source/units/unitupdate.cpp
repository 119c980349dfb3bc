#include "source/units/unitupdate.h"

#include <algorithm>
#include <memory>

#include "morvanelib/core/random.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitbattles.h"
#include "source/units/unitcommands.h"
#include "source/units/unitcomposition.h"
#include "source/units/unitlist.h"

namespace {

// The draw site of the unit's experience roll.
constexpr int kExperienceDrawSite = 0;
constexpr int kMarkerHours = 2;
const CFixedPoint kOne(1);
const CFixedPoint kTenth = CFixedPoint::FromRawSaturated(100);
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
const CFixedPoint kMostExperience(12);
const CFixedPoint kDaysPerYear(365);

template <typename Step>
void WalkUnits(const CList<CUnit*>& units, Step step)
{
    for (const auto* node = units.GetHead(); node;) {
        const auto* next = node->next;
        if (!node->deleted)
            step(*node->value);
        node = next;
    }
}

CFixedPoint ExperienceGainOfKind(const CUnit& unit)
{
    if (unit.IsArmy())
        return MilitaryDefine(kMilitaryExpGainLand);
    return MilitaryDefine(unit.IsNavy() ? kMilitaryExpGainNaval : kMilitaryExpGainAir);
}

// The leaders up the tree while the parents are of the unit's kind, each
// getting the share left after the one below split it among its children.
void PassExperienceUpwards(const CUnit& unit, CFixedPoint share)
{
    for (const CUnit* parent = unit.GetParent(); parent && parent->IsArmy() == unit.IsArmy();
         parent = parent->GetParent()) {
        share = share / CFixedPoint(parent->GetChildren().GetSize() + 2);
        if (parent->HasLeader())
            parent->GetLeader()->AddExperience(share);
    }
}

} // namespace

void RunHourlyUnitUpdates(const CList<CUnit*>& units)
{
    WalkUnits(units, [](CUnit& unit) { unit.HourlyUpdate(); });
}

void RunDailyUnitUpdates(const CList<CUnit*>& units)
{
    WalkUnits(units, [](CUnit& unit) { unit.DailyUpdate(); });
}

// Every step reads what the steps before it left.
void CUnit::HourlyUpdate()
{
    if (IsInBombing())
        m_bombingMarker = kMarkerHours;
    if (IsAir() && IsInCombat())
        m_airCombatMarker = kMarkerHours;
    UpdateOrderHourly();
    if (IsInCombat())
        CombatHourly(CFixedPoint());
    else
        RegainOrganisation();
    AttackNextProvince();
    ResetDigInWhenMoving();
    RunAttackTimer();
    if (IsMoving()) {
        bool further = ProgressMovement(true);
        while (further)
            further = ProgressMovement(false);
    }
    const CCountry* owner = GetOwnerCountry();
    if (m_expelled && owner && m_location && owner->HasAccessToProvince(*m_location))
        SetExpelled(false);
    if (!IsMoving() && !m_retreating && !IsInCombat() && m_location)
        EngageUnitsInProvince(*this, *m_location);
    if (m_retreating && !IsMoving())
        m_retreating = false;
    auto* fleet = IsNavy() ? static_cast<CNavy*>(this) : nullptr;
    if (fleet)
        fleet->LeaveUnsafePort();
    if (!IsInCombat() && GetStrength() < kTenth && m_owner.IsRebelTag())
        GetCurrentGameState().QueueUnitForDeletion(*this);
    if (fleet) {
        fleet->DropExcessCargo();
        fleet->DisbandWhenEmptyAtSea();
    }
    --m_bombingMarker;
    --m_airCombatMarker;
}

void CNavy::HourlyUpdate()
{
    if (m_atSea > 0)
        --m_atSea;
    CUnit::HourlyUpdate();
}

// An army attacks the enemy army in its next province unless it is out of
// supply; a retreating army caught between two enemy armies is lost.
void CUnit::AttackNextProvince()
{
    if (!IsArmy() || m_path.IsEmpty())
        return;
    CProvince* next = GetCurrentGameState().GetProvince(m_path.GetHeadData());
    if (!next || !HasEnemyArmyIn(*next) || IsFightingIn(*next) || m_supplies <= CFixedPoint())
        return;
    if (m_retreating) {
        if (m_location && HasEnemyArmyIn(*m_location)) {
            GetCurrentGameState().QueueUnitForDeletion(*this);
            return;
        }
        m_retreating = false;
    } else if (m_attackDelay > CFixedPoint() && m_movementProgress <= CFixedPoint()) {
        return;
    }
    EngageUnitsInProvince(*this, *next);
}

void CUnit::ResetDigInWhenMoving()
{
    const CCountry* owner = GetOwnerCountry();
    if (IsMoving() || !owner || !owner->IsAtWar())
        m_digIn = CFixedPoint();
}

// While an attack is under way the timer runs down by the attack's speed
// and never below one hour; otherwise by an hour an hour.
void CUnit::RunAttackTimer()
{
    if (!IsInCombat()) {
        m_wasParadropped = false;
    } else if (IsArmy() && IsMoving() && m_movementProgress > CFixedPoint()) {
        if (m_attackDelay == CFixedPoint())
            ResetAttackDelay();
        if (m_attackDelay > kOne) {
            const CCountry* owner = GetOwnerCountry();
            CFixedPoint factor = kOne + GetLeaderTraitValue(kTraitKindCombatMoveSpeed);
            if (owner) {
                factor += owner->GetTechnologyStatus().GetValue(kTechAttackMovementSpeed) +
                          owner->GetGlobalModifier().GetValue(kModifierCombatMovementSpeed);
            }
            const CFixedPoint step = CFixedPoint::FromRawSaturated(250) + GetAttackingBattleSpeed(*this) * factor;
            m_attackDelay = std::max(m_attackDelay - step, kOne);
        }
        return;
    }
    m_attackDelay = std::max(m_attackDelay - kOne, CFixedPoint());
}

void CUnit::CombatHourly(CFixedPoint basis)
{
    CFixedPoint experience = basis;
    if (basis == CFixedPoint()) {
        const CFixedPoint battles = GetBattleExperienceBasis(*this);
        if (battles == CFixedPoint())
            return;
        experience = std::max(battles / CFixedPoint(4), CFixedPoint());
    }
    experience = std::min(experience, kMostExperience);
    CFixedPoint gain = experience / CFixedPoint(3) + CFixedPoint(GetRandomInteger(kExperienceDrawSite) % 6 + 1);
    gain = gain * ExperienceGainOfKind(*this);
    gain = gain * (kOne + GetLeaderTraitValue(kTraitKindXpGain)) * kHundredth;
    const CFixedPoint perSubUnit = gain * MilitaryDefine(kMilitaryExpGainDiv);
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        CSubUnit& subUnit = *node->value;
        if (!subUnit.IsShip() || subUnit.GetTargetUnit())
            subUnit.AddExperience(perSubUnit);
    }
    if (!HasLeader())
        return;
    const CFixedPoint share = gain * MilitaryDefine(kMilitaryExpGainLeader);
    GetLeader()->AddExperience(share);
    PassExperienceUpwards(*this, share);
}

bool CUnit::HasEnemyArmyIn(const CProvince& province) const
{
    const CCountry* owner = GetOwnerCountry();
    if (!owner)
        return false;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& other = *node->value;
        if (other.IsArmy() && !other.IsRetreating() && owner->IsEnemy(other.GetOwner()))
            return true;
    }
    return false;
}

// Attrition and the cargo's fit run on every machine, with or without a
// screen, so that all of them stay alike.
void CUnit::DailyUpdate()
{
    UpdateOrderDaily();
    if (IsArmy()) {
        GrowDigIn();
        RotateManpower();
        if (IsHeadquarters())
            RecountSubUnitTypes();
    }
    UpdateSupplyLevels();
    if (IsInCombat())
        return;
    ApplyAttrition();
    if (IsNavy())
        static_cast<CNavy*>(this)->DropExcessCargo();
}

void CUnit::GrowDigIn()
{
    const CCountry* owner = GetOwnerCountry();
    CArmy* army = AsArmy();
    if (IsMoving() || IsInCombat() || !owner || !owner->IsAtWar() || (army && army->IsOnTransport()))
        return;
    if (m_digIn < GetDigInCap(*owner))
        m_digIn += kOne;
}

// Peacetime rotation sends a share of each brigade's men home over a year;
// a negative rotation brings men in.
void CUnit::RotateManpower()
{
    const CCountry* owner = GetOwnerCountry();
    const CFixedPoint rotation = owner ? owner->GetGlobalModifier().GetValue(kModifierPeacetimeManpowerRotation) : CFixedPoint();
    if (rotation == CFixedPoint())
        return;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        CSubUnit& brigade = *node->value;
        const CFixedPoint loss = brigade.GetDefinition().GetDefaultStrength() * rotation / kDaysPerYear;
        brigade.SetStrength(brigade.GetStrength() - loss);
    }
}

// A brigade worn to nothing is destroyed; the last one takes the unit, and
// its leader is free again.
CFixedPoint CUnit::ApplyAttrition()
{
    CFixedPoint total;
    if (!IsArmy() || IsInCombat() || !m_location)
        return total;
    bool destroyed = false;
    for (auto* node = m_subUnits.GetHead(); node;) {
        auto* next = node->next;
        CSubUnit* brigade = node->value;
        const CFixedPoint loss =
            m_location->GetAttrition(*brigade) * kHundredth * brigade->GetDefinition().GetDefaultStrength() / CFixedPoint(30);
        total += loss;
        brigade->SetStrength(brigade->GetStrength() - loss);
        if (brigade->GetStrength() == CFixedPoint()) {
            RemoveSubUnit(brigade);
            delete brigade;
            destroyed = true;
        }
        node = next;
    }
    if (destroyed && m_subUnits.IsEmpty()) {
        CCountry* owner = GetOwnerCountry();
        if (owner && HasLeader())
            owner->RemoveActiveLeader(m_leader);
        SetLeader(GetNullLeader());
        GetCurrentGameState().QueueUnitForDeletion(*this);
    }
    return total;
}

void CNavy::DropExcessCargo()
{
    const int capability = GetTransportCapacity();
    while (CUnitList(GetLoadedUnits()).GetTotalTransportWeight() > capability) {
        const auto* node = GetLoadedUnits().GetHead();
        while (node && node->value->GetSubUnitList().IsEmpty())
            node = node->next;
        if (!node)
            return;
        CUnit& cargo = *node->value;
        CSubUnit* brigade = cargo.GetSubUnitList().GetHeadData();
        cargo.RemoveSubUnit(brigade);
        delete brigade;
        if (cargo.GetSubUnitList().IsEmpty())
            GetCurrentGameState().QueueUnitForDeletion(cargo);
    }
}

// A fleet in a port it may no longer use puts to sea when it can fight, and
// is lost otherwise. The hosting machine alone sends it out, by a command
// that every machine then runs.
void CNavy::LeaveUnsafePort()
{
    CProvince* location = GetLocationProvince();
    if (!location || !location->IsLand() || IsMoving() || MayStayIn(location))
        return;
    const CProvinceBuilding* base = location->GetNavalBaseBuilding();
    if (location->GetOwner().IsNull() || !location->GetPort() || !base || base->GetLevel() <= CFixedPoint())
        return;
    CCurrentGameState& state = GetCurrentGameState();
    if (GetSubUnitCount() == 0 || !(IsRetreating() || IsInCombat() || CanFight()))
        state.QueueUnitForDeletion(*this);
    else if (IsPostedFromHere(state))
        state.Post(std::make_unique<CMoveCommand>(*this, location->GetPort()->GetSeaZone(), true, false, false));
}

// A fleet's own orders come from the machine that may send them: its owner's
// player, or for a country of the computer the hosting machine.
bool CNavy::IsPostedFromHere(const CCurrentGameState& state) const
{
    return GetOwner() == state.GetPlayerCountry() || (state.IsTickMaster() && state.IsAIControlled(GetOwner()));
}

// A fleet left without ships at sea is disbanded. Units are not selectable
// on the map yet, so none is spared for being selected.
void CNavy::DisbandWhenEmptyAtSea()
{
    const CProvince* location = GetLocationProvince();
    if (GetSubUnitCount() > 0 || !location || location->IsLand())
        return;
    CCurrentGameState& state = GetCurrentGameState();
    if (IsPostedFromHere(state))
        state.Post(std::make_unique<CDisbandCommand>(*this));
}
