/*
 * Works out how much supply and fuel a unit needs, which province provides them and how much the
 * unit receives. RegisterSupplyDemand adds the needs to the providing province's demand, and
 * UpdateSupplyLevels then draws each good through DrawGood, whose share is worked out from that
 * demand and the province's pool. Demand therefore has to be registered before levels are updated.
 * Both passes use the same province, hub and consumption methods, so what is asked for matches
 * what is drawn while the unit's state stays the same. The fractions received end up in m_supplies
 * and m_fuel.
 */
#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

constexpr int kArmyGroupLevel = 1;
// The leader trait kind that changes consumption.
constexpr int kConsumptionTraitKind = 2;
const CFixedPoint kOne(1);
// Raw values are thousandths: this is 0.05 per skill point, and the next constant is 0.01 per
// component level.
const CFixedPoint kHeadquartersBonusPerSkill = CFixedPoint::FromRawSaturated(50);
const CFixedPoint kPerComponentLevel = CFixedPoint::FromRawSaturated(10);

// The sum over the sub-units of (factor + component total x 0.01) x the
// type's statistic.
CFixedPoint SumNeeds(const CList<CSubUnit*>& subUnits, CFixedPoint factor, ESubUnitStatistic statistic)
{
    CFixedPoint need;
    for (const auto* node = subUnits.GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        // Component levels add to the factor instead of multiplying it. With factor 1.1 and a
        // level total of 5 the scale is 1.15, so a statistic of 2 adds 2.3.
        const CFixedPoint scale = factor + CFixedPoint(subUnit.GetTechnologyLevelSum()) * kPerComponentLevel;
        need += scale * subUnit.GetDefinition().GetStatistic(statistic);
    }
    return need;
}

CProvince* BaseProvince(const CUnit& unit)
{
    return unit.GetBase() ? unit.GetBase()->GetProvince() : nullptr;
}

// The province of the fleet that holds the carrier an air group is based on,
// when that fleet has a base.
CProvince* CarrierFleetBaseProvince(const CUnitBase& base)
{
    if (!base.IsCarrier())
        return nullptr;
    // The carrier test above must come first, because static_cast does not check the type.
    const CShip* ship = static_cast<const CUnitBaseCarrier&>(base).GetShip();
    const CUnit* fleet = ship ? ship->GetUnit() : nullptr;
    return fleet ? BaseProvince(*fleet) : nullptr;
}

// The unit stands in the acting capital of the supplying province's
// controller: that country books what the unit uses.
CCountry* CapitalCountryAt(const CUnit& unit, const CProvince& source)
{
    CCountry* controller = source.GetController().GetCountry();
    // The test against 0 keeps a unit without a location from matching a capital that is also 0.
    return controller && unit.GetLocation() != 0 && controller->GetCapital() == unit.GetLocation() ? controller
                                                                                                 : nullptr;
}

} // namespace

// A plain request, or a unit without an owner, gives exactly 1. Otherwise a modifier of 0.1, an
// army group leader of skill 4 at range factor 0.5 and no trait give 1 + 0.1 - 4 x 0.05 x 0.5 = 1.
// The result is held at zero or above.
CFixedPoint CUnit::GetConsumptionFactor(bool plain) const
{
    const CCountry* owner = GetOwnerCountry();
    if (plain || !owner)
        return kOne;
    CFixedPoint factor = kOne + owner->GetGlobalModifier().GetValue(kModifierSupplyConsumption);
    const CUnit* armyGroup = FindUpwards(kArmyGroupLevel);
    if (armyGroup && GetLocation() != 0)
        factor -= CFixedPoint(armyGroup->GetLeader()->GetSkill()) * kHeadquartersBonusPerSkill *
                  GetCommandRangeFactor(*armyGroup);
    factor += GetLeaderTraitValue(kConsumptionTraitKind);
    return std::max(factor, CFixedPoint());
}

CFixedPoint CUnit::GetSupplyConsumption(bool plain) const
{
    const CFixedPoint need = SumNeeds(m_subUnits, GetConsumptionFactor(plain), kStatSupplyConsumption);
    if (IsArmy() && GetOrderType() == kKeywordStrategicRedeployment)
        return need * MilitaryDefine(kMilitaryStratRedepSupplyMod);
    return need;
}

CFixedPoint CUnit::GetFuelConsumption(bool plain) const
{
    // A redeploying army needs no fuel at all, while its supply need is only scaled by a define.
    if (IsArmy() && GetOrderType() == kKeywordStrategicRedeployment)
        return CFixedPoint();
    return SumNeeds(m_subUnits, GetConsumptionFactor(plain), kStatFuelConsumption);
}

CProvince* CUnit::GetSupplyingProvince() const
{
    // An army being carried draws through its transport, ship before plane, but only when that
    // transport has a base; otherwise it stands for itself.
    const CUnit* drawer = this;
    if (const CArmy* army = dynamic_cast<const CArmy*>(this)) {
        const CUnit* carrier = army->GetTransport();
        if (!carrier)
            carrier = army->GetTransportPlane();
        if (carrier && carrier->GetBase())
            drawer = carrier;
    }
    // A unit without a base lives off the province it stands in.
    if (!drawer->GetBase())
        return m_location;
    // An air group on a carrier draws from the port of the carrier's fleet. If that fleet has no
    // base, the province of the air group's own base is used.
    if (CProvince* fleetBase = CarrierFleetBaseProvince(*drawer->GetBase()))
        return fleetBase;
    return BaseProvince(*drawer);
}

CProvince* CUnit::GetFriendlySupplyHub(const CProvince& source) const
{
    const CCountry* owner = GetOwnerCountry();
    if (!owner)
        return nullptr;
    // A rebasing navy is judged by its owner's acting capital, other units by the province their
    // source is connected to. A hub that is missing or not held by a friend gives null.
    CProvince* hub = IsNavy() && GetOrderType() == kKeywordRebase
                         ? owner->GetActingCapitalLocation()
                         : GetCurrentGameState().GetProvince(source.GetCapitalConnection());
    return hub && owner->IsFriend(hub->GetController(), false) ? hub : nullptr;
}

void CUnit::RegisterSupplyDemand() const
{
    CProvince* source = GetSupplyingProvince();
    // Units without a friendly hub receive nothing in UpdateSupplyLevels, so they must not add to
    // the demand either.
    if (!source || !GetFriendlySupplyHub(*source))
        return;
    source->GetSupplyDemand().Add(kGoodsSupplies, GetSupplyConsumption());
    // Fuel demand is registered for idle units too, since their fuel level is also worked out from
    // a share.
    source->GetSupplyDemand().Add(kGoodsFuel, GetFuelConsumption());
}

bool CUnit::TakesFuel() const
{
    return IsMoving() || (IsNavy() && !IsAtBase());
}

// Sets level to the fraction of the need that is met and returns what left the pool. A need of 8
// with a share of 6 gives level 0.75 and takes 6; a share of 10 gives level 1 and takes 8. Without
// take the level is still set, but the pool is untouched and the result is zero.
CFixedPoint CUnit::DrawGood(CProvince& source, int goods, CFixedPoint need, bool take, CFixedPoint& level)
{
    const CFixedPoint share = source.GetSupplyDemand().GetShare(goods, need, source.GetPool());
    CFixedPoint taken = share;
    if (share >= need) {
        level = kOne;
        taken = need;
    } else if (share <= CFixedPoint()) {
        level = CFixedPoint();
        taken = CFixedPoint();
    } else {
        // Reached only when the share is above zero and below the need, so the divisor is
        // positive.
        level = share / need;
    }
    if (!take)
        return CFixedPoint();
    source.GetPool().Add(goods, taken.Negate());
    // The stock the next flow may pass on shrinks with it: a game loaded
    // from a save, which holds only the pool, sees the same.
    source.GetLastPool().Add(goods, taken.Negate());
    return taken;
}

void CUnit::UpdateSupplyLevels()
{
    CCountry* owner = GetOwnerCountry();
    CProvince* source = GetSupplyingProvince();
    // Without an owner or a source the levels keep their old values, unlike the missing hub below,
    // which empties both.
    if (!owner || !source)
        return;
    const CProvince* hub = GetFriendlySupplyHub(*source);
    if (!hub) {
        m_supplies = CFixedPoint();
        m_fuel = CFixedPoint();
        return;
    }
    CCountry* seller = nullptr;
    // Goods are paid for only when another country controls the hub and the owner is not in exile.
    if (!(hub->GetController() == m_owner) && !owner->IsGovernmentInExile())
        seller = hub->GetController().GetCountry();
    CCountry* capitalCountry = CapitalCountryAt(*this, *source);
    const CFixedPoint supplyNeed = GetSupplyConsumption();
    if (supplyNeed > CFixedPoint()) {
        if (capitalCountry)
            capitalCountry->AddUsage(kGoodsSupplies, supplyNeed);
        const CFixedPoint taken = DrawGood(*source, kGoodsSupplies, supplyNeed, true, m_supplies);
        if (seller)
            owner->PayForSupplies(*seller, kGoodsSupplies, taken);
    }
    const CFixedPoint fuelNeed = GetFuelConsumption();
    // A unit that needs no fuel keeps its m_fuel unchanged.
    if (fuelNeed <= CFixedPoint())
        return;
    const bool take = TakesFuel();
    const CFixedPoint taken = DrawGood(*source, kGoodsFuel, fuelNeed, take, m_fuel);
    // An idle unit has its fuel level refreshed, but nothing is booked or paid because nothing was
    // taken.
    if (!take)
        return;
    if (capitalCountry)
        capitalCountry->AddUsage(kGoodsFuel, fuelNeed);
    if (seller)
        owner->PayForSupplies(*seller, kGoodsFuel, taken);
}
