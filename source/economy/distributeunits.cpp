#include <algorithm>
#include <cstdint>
#include <vector>

#include "source/country/country.h"
#include "source/economy/distributiondefines.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitlist.h"

namespace
{

const CFixedPoint kOne(1);
const CFixedPoint kTwo(2);
const CFixedPoint kHundred(100);
const CFixedPoint kHalf(0.5f);
// However crowded its base, a fleet or air group refills at a quarter of
// full speed.
const CFixedPoint kLeastBaseFactor(0.25f);

// The room a base offers the unit's kind: its port for a fleet, its air
// base for an air group.
CFixedPoint GetBaseCapacity(const CUnit& unit, const CUnitBase& base)
{
    const CProvince* province = base.GetProvince();
    if (!province)
        return CFixedPoint();
    if (unit.IsNavy())
        return province->GetPortCapacity();
    if (unit.IsAir())
        return province->GetAirBaseBuilding() ? province->GetAirBaseBuilding()->GetLevel() : CFixedPoint();
    return kOne;
}

// Fleets and air groups refill the more slowly the more sub-units share the
// room of their base.
CFixedPoint GetBaseFactor(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    if (unit.IsArmy() || !base)
        return kOne;
    CFixedPoint factor = kOne;
    const int subUnits = CUnitList(base->GetUnits()).GetSubUnitCount();
    if (subUnits > 0)
        factor = GetBaseCapacity(unit, *base) / CFixedPoint(subUnits);
    return std::clamp(factor, kLeastBaseFactor, kOne);
}

// a / b, but a quotient beyond the 32-bit range stops at its bound instead
// of wrapping: a large manpower pool or budget over a small need would
// otherwise turn into a small or negative share.
CFixedPoint Quotient(CFixedPoint a, CFixedPoint b)
{
    if (b == CFixedPoint())
        return a / b;
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(a.GetRaw()) * CFixedPoint::GetScale() /
                                         b.GetRaw());
}

// How much of a full-speed day the manpower pool pays: a short pool slows
// the refill, and only an empty one stops it.
CFixedPoint GetManpowerShare(CFixedPoint manpower, CFixedPoint manpowerPerDay)
{
    CFixedPoint share = Quotient(manpower, manpowerPerDay);
    if (share < CFixedPoint() && manpower > CFixedPoint())
        share = kOne;
    return std::min(share, kOne);
}

// A day's progress towards the next level: 4 over the build time in days,
// in whole thousandths, at least one.
CFixedPoint GetUpgradeRate(int buildTime)
{
    CFixedPoint rate;
    rate.SetRaw(buildTime > 0 ? std::max(1000 / buildTime * 4, 1) : 1);
    return rate;
}

} // namespace

std::vector<CUnit*> GetSpendingOrder(const CCountry& country, bool (CUnit::*flag)() const)
{
    std::vector<CUnit*> order;
    order.reserve(country.GetUnits().GetSize());
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        if ((node->value->*flag)() && node->value->IsPrioritized())
            order.push_back(node->value);
    }
    std::reverse(order.begin(), order.end());
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        if ((node->value->*flag)() && !node->value->IsPrioritized())
            order.push_back(node->value);
    }
    return order;
}

void CDistributeReinforcement::DailyUpdate(CFixedPoint amount, bool)
{
    CFixedPoint budget = GetShare(amount);
    m_icNeed = CFixedPoint();
    m_manpowerNeed = CFixedPoint();
    m_manpowerUsed = CFixedPoint();
    m_repair = kOne - NationalModifier(*GetCountry(), kModifierUnitRepair);
    for (CUnit* unit : GetSpendingOrder(*GetCountry(), &CUnit::CanReinforce)) {
        const CFixedPoint baseFactor = GetBaseFactor(*unit);
        for (const auto* node = unit->GetSubUnitList().GetHead(); node; node = node->next) {
            if (node->value->NeedsReinforcement())
                Reinforce(*node->value, unit->GetSupplies(), baseFactor, budget);
        }
    }
}

// At full speed a sub-unit regains its maximum over half its build time;
// each point costs the manpower of a hundredth of the type and more IC the
// further below its maximum the sub-unit starts the day.
void CDistributeReinforcement::Reinforce(CSubUnit& subUnit, CFixedPoint supplies, CFixedPoint baseFactor,
                                         CFixedPoint& budget)
{
    CCountry& country = *GetCountry();
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    const CFixedPoint costIC = std::max(type.GetBuildCostIC(), kOne);
    const CFixedPoint days = std::max(type.GetBuildTime() / kTwo * m_repair, kOne);
    const CFixedPoint manpower = AtLeastZero(type.GetBuildCostMP());
    const CFixedPoint maximum = subUnit.GetMaxStrength(false);
    const CFixedPoint strength = subUnit.GetStrength();
    const CFixedPoint missing = (maximum - strength) / maximum;
    const CFixedPoint manpowerPerDay = manpower / days;
    const CFixedPoint speed = supplies * GetManpowerShare(country.GetManpower(), manpowerPerDay) * baseFactor;
    const CFixedPoint rate = maximum / kHundred * speed;
    const CFixedPoint icNeed = costIC * missing;
    CFixedPoint fraction = AtLeastZero(std::min(Quotient(budget, icNeed), rate));
    CFixedPoint gain = fraction * kHundred / days;
    if (strength + gain < maximum) {
        m_icNeed += rate * icNeed;
        m_manpowerNeed += manpower * missing;
    } else {
        gain = maximum - strength;
        fraction = days * gain / kHundred;
    }
    // Nothing regained changes nothing; an empty sub-unit's experience is
    // not diluted by the zero strength it regained.
    if (gain <= CFixedPoint())
        return;
    const CFixedPoint manpowerUsed = manpowerPerDay * fraction;
    const CFixedPoint icUsed = icNeed * fraction;
    country.SpendIC(icUsed);
    const CFixedPoint experience = subUnit.GetExperience();
    subUnit.SetStrength(strength + gain);
    const CFixedPoint newShare = gain / subUnit.GetStrength();
    subUnit.SetExperience(NationalModifier(country, kModifierUnitStartExperience) * newShare +
                          experience * (kOne - newShare));
    country.SetManpower(AtLeastZero(country.GetManpower() - manpowerUsed));
    budget -= icUsed;
    m_manpowerUsed += manpowerUsed;
}

void CDistributeUpgrade::DailyUpdate(CFixedPoint amount, bool)
{
    CFixedPoint budget = GetShare(amount);
    m_icNeed = CFixedPoint();
    m_subUnitsToUpgrade = CFixedPoint();
    for (CUnit* unit : GetSpendingOrder(*GetCountry(), &CUnit::CanUpgrade)) {
        bool changed = false;
        for (const auto* node = unit->GetSubUnitList().GetHead(); node; node = node->next)
            changed |= Upgrade(*node->value, budget);
        // The unit's combined statistics follow its sub-units' new levels,
        // as a loaded game builds them from the saved levels.
        if (changed)
            unit->RecalculateStatistics();
    }
}

// Each technology the sub-unit lags in advances by a step a day; a step
// costs half the sub-unit's build cost per technology, divided by how many
// levels it lags. Answers whether a level was gained.
bool CDistributeUpgrade::Upgrade(CSubUnit& subUnit, CFixedPoint& budget)
{
    const CCountry& country = *GetCountry();
    const CTechnologyStatus& technologies = country.GetTechnologyStatus();
    std::vector<CSubUnit::CTechnologyEntry>& entries = subUnit.GetTechnologyEntries();
    bool lagging = false;
    bool changed = false;
    CFixedPoint fullRate;
    CFixedPoint costPerTechnology;
    for (CSubUnit::CTechnologyEntry& entry : entries) {
        const CTechnology& technology = *entry.technology;
        const int level = technologies.GetLevel(technology);
        if (!technology.CanUpgrade() || level <= entry.level)
            continue;
        if (!lagging) {
            // The sub-unit's type changes only once all its entries are done.
            const CSubUnitDefinition& type = subUnit.GetDefinition();
            fullRate = GetUpgradeRate(country.GetBuildTime(type, 0));
            costPerTechnology = country.GetBuildCostIC(type, 0, subUnit.IsReserve()) /
                                CFixedPoint(static_cast<int>(entries.size()));
            lagging = true;
        }
        CFixedPoint rate = fullRate;
        CFixedPoint cost = costPerTechnology * (kHalf / CFixedPoint(level - entry.level));
        if (!technology.CanChange()) {
            cost = CFixedPoint();
            rate = kOne;
        }
        CFixedPoint spent = cost;
        if (cost > budget) {
            spent = budget;
            // Deliberately scaled by twice the IC left, not by its share of
            // the cost: a step paid in part advances more than the IC it
            // gets pays for.
            rate = rate * (budget * kTwo);
        }
        if (rate > CFixedPoint()) {
            entry.progress += rate;
            if (entry.progress >= kOne) {
                entry.progress = CFixedPoint();
                ++entry.level;
                subUnit.SetBuilderTag(subUnit.GetOwnerTag());
                changed = true;
            }
            budget -= spent;
        }
        m_icNeed += cost;
    }
    if (lagging)
        m_subUnitsToUpgrade += kOne;
    if (changed)
        subUnit.RebuildDefinition();
    return changed;
}
