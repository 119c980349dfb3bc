/*
 * Puts armies aboard carrier units, sets them down again, and finds such a unit its nearest base.
 * A carried army is recorded twice, in m_loadedUnits and in its own carrier link, and AddCargo and
 * ReleaseCargo keep the two in step. Setting down has a fixed order: the army leaves the carrier,
 * may bring supplies into the province, then fights. CNavy adds AI events and clears staging and
 * target before handing over to CCarrierUnit, while CAir::DropAll runs the steps itself.
 */
#include <algorithm>

#include "source/ai/aisubscriber.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitbattles.h"
#include "source/units/unitlist.h"

namespace {

// The base search starts from this distance, so that a base this far away
// or farther is never taken.
constexpr int kFarthestBase = 99999;

// An army set down fights whoever stands in its location.
void EngageWhereItStands(CArmy& army)
{
    if (CProvince* location = army.GetLocationProvince())
        EngageUnitsInProvince(army, *location);
}

void DepositWhereItStands(CArmy& army)
{
    if (CProvince* location = army.GetLocationProvince())
        army.DepositSupplies(*location);
}

// Moves up to amount of the good, no more than the source holds.
void MoveGoods(CGoodsPool& source, CGoodsPool& target, int good, CFixedPoint amount)
{
    const CFixedPoint moved = std::min(amount, source.Get(good));
    target.Add(good, moved);
    // The source is read again after the Add, so when both are the same pool the amount ends
    // unchanged. With 30 asked and 20 held, 20 move and 0 stay.
    source.Set(good, source.Get(good) - moved);
}

bool IsBaseBusy(const CUnitBase& base)
{
    if (!base.IsCarrier())
        return false;
    // IsCarrier makes this cast valid. A ship without a unit counts as not busy.
    const CUnit* fleet = static_cast<const CUnitBaseCarrier&>(base).GetShip()->GetUnit();
    return fleet && (fleet->IsInCombat() || fleet->IsInBombing());
}

} // namespace

bool CUnit::IsAtBase() const
{
    return m_location && m_base && m_base->GetProvince() == m_location && !IsBaseBusy(*m_base);
}

bool CUnit::IsProvinceInRangeOfBase(const CProvince& province) const
{
    return IsInRangeOfBase(province.GetId());
}

bool CUnit::IsCarrierAirGroup() const
{
    // Without this test an empty unit would pass the loop and count as an air group.
    if (m_subUnits.IsEmpty())
        return false;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (!node->value->GetDefinition().IsCag())
            return false;
    }
    return true;
}

void CUnit::DepositSupplies(CProvince& province)
{
    if (!province.IsLand())
        return;
    CCountry* owner = GetOwnerCountry();
    // Supplies come from the province the army was in before, if that is land; after a sea
    // province, or with no previous one, the owner's pool gives them.
    CGoodsPool* source = m_previous && m_previous->IsLand() ? &m_previous->GetPool() : nullptr;
    if (!source && owner)
        source = owner->GetPool();
    if (!source)
        return;
    const CFixedPoint days(GetSupplyPoolDays());
    CGoodsPool& target = province.GetPool();
    MoveGoods(*source, target, kGoodsSupplies, days * GetSupplyConsumption());
    MoveGoods(*source, target, kGoodsFuel, days * GetFuelConsumption());
}

void CCarrierUnit::AddCargo(CArmy& army)
{
    if (!m_loadedUnits.Contains(&army))
        m_loadedUnits.AddTail(&army);
    army.SetCarrier(this);
}

void CCarrierUnit::ReleaseCargo(CArmy& army)
{
    if (m_loadedUnits.Remove(&army))
        army.SetCarrier(nullptr);
}

void CCarrierUnit::LoadUnit(CArmy& army)
{
    AddCargo(army);
}

void CCarrierUnit::UnloadUnit(CArmy& army, bool land)
{
    if (army.GetCarrier() != this)
        return;
    ReleaseCargo(army);
    // Without land the army brings no supplies but still fights.
    if (land)
        DepositWhereItStands(army);
    EngageWhereItStands(army);
}

int CCarrierUnit::GetLoadedWeight() const
{
    return CUnitList(m_loadedUnits).GetTotalTransportWeight();
}

void CCarrierUnit::AssignNearestBase()
{
    const CCountry* owner = GetOwnerCountry();
    const CProvince* location = GetLocationProvince();
    if (GetBase() || !owner || !location)
        return;
    const CList<int>& bases = IsNavy() ? owner->GetNavalBases() : owner->GetAirBases();
    CProvince* nearest = nullptr;
    CFixedPoint nearestDistance(kFarthestBase);
    for (const auto* node = bases.GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (!province)
            continue;
        const CFixedPoint distance =
            IsNavy() ? location->GetNavalDistanceTo(*province) : location->GetDistanceTo(*province);
        // The strict test keeps the first of equally near bases: distances of 40, 25 and 25 pick
        // the second.
        if (distance < nearestDistance) {
            nearest = province;
            nearestDistance = distance;
        }
    }
    if (nearest)
        SetBase(IsNavy() ? nearest->GetNavalBase() : nearest->GetAirBase());
}

void CNavy::SetIdler(CKovIdler* idler)
{
    CUnit::SetIdler(idler);
    for (const auto* node = GetLoadedUnits().GetHead(); node; node = node->next)
        node->value->SetIdler(idler);
}

void CNavy::LoadUnit(CArmy& army)
{
    AddCargo(army);
    army.SetStagingProvince(0);
    NotifyAIUnitEvent(kAIEventArmyLoaded, &CAISubscriber::OnArmyLoaded, &army);
}

void CNavy::UnloadUnit(CArmy& army, bool land)
{
    // CCarrierUnit::UnloadUnit tests this too, but by then the event and the resets below would
    // have touched an army carried elsewhere.
    if (army.GetCarrier() != this)
        return;
    NotifyAIUnitEvent(kAIEventArmyUnloaded, &CAISubscriber::OnArmyUnloaded, &army);
    army.SetStagingProvince(0);
    army.SetTarget(0);
    CCarrierUnit::UnloadUnit(army, land);
}

void CNavy::UnloadAll()
{
    // UnloadUnit takes armies out of the loaded list, so the walk runs over a copy.
    const CList<CUnit*> cargo = GetLoadedUnits();
    for (const auto* node = cargo.GetHead(); node; node = node->next)
        UnloadUnit(*node->value->AsArmy(), true);
}

void CAir::DropAll()
{
    const CList<CUnit*> cargo = GetLoadedUnits();
    for (const auto* node = cargo.GetHead(); node; node = node->next) {
        CArmy& army = *node->value->AsArmy();
        // The copy can still name an army that has left this carrier during the walk; it is passed
        // over.
        if (army.GetCarrier() != this)
            continue;
        // Set before the fight starts; CUnit::RunAttackTimer clears the mark in an hour without
        // combat.
        army.SetWasParadropped(true);
        ReleaseCargo(army);
        DepositWhereItStands(army);
        EngageWhereItStands(army);
    }
}
