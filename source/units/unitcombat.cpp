#include <memory>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// A fleet back from battle stays at sea for this many hours and up to
// seven more; the draw's site.
constexpr int kAtSeaHours = 8;
constexpr int kAtSeaDrawSite = 0;

bool OrderSays(const CUnit& unit, bool (COrder::*query)() const)
{
    const COrder* order = unit.GetOrder();
    return order && (order->*query)();
}

// An army on board without a path of its own takes no part in battles.
bool IsIdleCargo(const CUnit& unit)
{
    const CArmy* army = dynamic_cast<const CArmy*>(&unit);
    return army && (army->IsOnTransport() || army->IsOnPlane()) && !army->IsMoving();
}

// A fleet in port is reached only by an order that attacks ships.
bool IsShelteredFleet(const CUnit& fleet, const CUnit& attacker, const CProvince& province)
{
    return fleet.IsNavy() && province.IsLand() && !OrderSays(attacker, &COrder::AttacksShips);
}

bool CanMatchInAir(const CUnit& unit, const CUnit& other)
{
    if (!unit.IsAir())
        return other.IsAir();
    if (!other.IsAir())
        return true;
    const COrder* order = unit.GetOrder();
    return other.IsAtBase() && order && order->AttacksAirUnits() &&
        order->AcceptsProvince(unit.GetLocationProvince());
}

bool CanMatchOnSurface(const CUnit& unit, const CUnit& other)
{
    if (unit.IsArmy() != other.IsArmy() || unit.IsNavy() != other.IsNavy() || unit.IsAir() != other.IsAir())
        return false;
    if (!unit.IsAir())
        return true;
    const bool flies = OrderSays(unit, &COrder::FightsInAir);
    if (unit.IsAtBase() && !(flies && OrderSays(unit, &COrder::CanFlyNow)))
        return false;
    return !other.IsAtBase() || (flies && OrderSays(other, &COrder::CanFlyNow));
}

// A convoy raid makes up a fleet for the convoy it intercepts and deletes
// its ships itself: they are no ships of the game, sunk or afloat.
bool IsMadeUpConvoyFleet(const CUnit& unit)
{
    const CCombat* battle = unit.IsInCombat() ? unit.GetCombats().GetHeadData() : unit.GetBombingRaid();
    if (!battle || !battle->IsInterception())
        return false;
    for (const auto* node = battle->GetDefender()->GetUnits().GetHead(); node; node = node->next) {
        if (node->value == &unit)
            return true;
    }
    return false;
}

} // namespace

bool CUnit::CanEngage(const CUnit& other, bool air, const CProvince& province) const
{
    if (m_expelled || other.m_expelled || this == &other || m_owner == other.m_owner)
        return false;
    if (m_retreating || other.m_retreating)
        return false;
    if (air ? !CanMatchInAir(*this, other) : !CanMatchOnSurface(*this, other))
        return false;
    if (IsArmy() && !province.IsLand())
        return false;
    if (IsShelteredFleet(*this, other, province) || IsShelteredFleet(other, *this, province))
        return false;
    if (IsIdleCargo(*this) || IsIdleCargo(other))
        return false;
    const CCountry* owner = GetOwnerCountry();
    return owner && owner->IsEnemy(other.m_owner);
}

bool CUnit::IsFriendlyTo(const CCountryTag& tag) const
{
    if (tag == m_owner)
        return true;
    const CCountry* owner = GetOwnerCountry();
    if (!owner)
        return false;
    const CCountry* other = tag.GetCountry();
    if (other && owner->GetFaction()->IsValid() && other->GetFaction() == owner->GetFaction())
        return true;
    const CDiplomacyStatus* relation = owner->GetRelation(tag);
    return relation && relation->HasAlliance();
}

// The avatar's part comes with the map presentation of units.
void CUnit::EnterCombat(bool)
{
    m_disengage = 0;
    m_possibleRetreat = 0;
    if (!IsNavy() || !m_location)
        return;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (!node->value->IsShip() || !node->value->GetDefinition().IsCarrier())
            continue;
        CUnitBase& carrier = static_cast<CShip*>(node->value)->GetCarrierBase();
        CList<CUnit*> based = carrier.GetUnits();
        for (const auto* air = based.GetHead(); air; air = air->next) {
            CUnit& wing = *air->value;
            if (wing.GetOrderType() == kKeywordCarrierProtection && wing.m_location == m_location)
                GetCurrentGameState().GetCombatManager().EngageUnitsInProvince(wing, m_location);
        }
    }
}

// A sunk ship is kept by the game state, so that the side's list of sunk
// ships still finds it, in a save too.
void CUnit::RemoveDestroyedSubUnits(bool spareBrigades)
{
    const CFixedPoint least = CFixedPoint::FromRawSaturated(100);
    for (auto* node = m_subUnits.GetHead(); node;) {
        CSubUnit* subUnit = node->value;
        node = node->next;
        if (subUnit->GetStrength() >= least || (!subUnit->IsShip() && spareBrigades))
            continue;
        for (const auto* battle = m_combats.GetHead(); battle; battle = battle->next) {
            battle->value->GetAttacker()->OnSubUnitDestroyed(*subUnit);
            battle->value->GetDefender()->OnSubUnitDestroyed(*subUnit);
        }
        RemoveSubUnit(subUnit);
        if (IsNavy() && subUnit->IsShip() && IsInCombat()) {
            const CCombat& first = *m_combats.GetHeadData();
            for (CCombatant* side : {first.GetAttacker(), first.GetDefender()}) {
                if (side->GetUnits().Contains(this)) {
                    side->AddSunkShip(*subUnit);
                    break;
                }
            }
        }
        if (!IsMadeUpConvoyFleet(*this))
            GetCurrentGameState().DisposeSubUnit(subUnit);
    }
}

void CUnit::PlayIdleAnimation(bool keepAtSea)
{
    if (IsNavy() && !keepAtSea)
        static_cast<CNavy*>(this)->SetAtSea(kAtSeaHours + GetRandomInteger(kAtSeaDrawSite) % kAtSeaHours);
    ShowIdleAvatar();
}

bool CUnit::IsFightingIn(const CProvince& province) const
{
    for (const auto* node = m_combats.GetHead(); node; node = node->next) {
        if (node->value->GetProvince() == &province)
            return true;
    }
    return false;
}

void CUnit::AddCombat(CCombat* combat)
{
    if (combat->IsBombing())
        m_bombingRaid = combat;
    else if (!m_combats.Contains(combat))
        m_combats.AddTail(combat);
}

// Called while a battle is deleted, so the raid is known by its address.
void CUnit::RemoveCombat(CCombat* combat)
{
    if (combat == m_bombingRaid)
        m_bombingRaid = nullptr;
    else
        m_combats.Remove(combat);
}

void CUnit::LeaveAllCombats()
{
    while (!m_combats.IsEmpty())
        m_combats.GetHeadData()->UnitLeft(*this, true);
    if (m_bombingRaid)
        m_bombingRaid->UnitLeft(*this, true);
}
