/*
 * Works out what units, buildings, convoys and escorts cost this country and how long they take,
 * and whether a building may go up in a province. Most figures are a base value times one plus a
 * sum of bonuses and penalties, held above a floor. GetCostReduction turns practical experience
 * and industrial efficiency into one share that the unit and building figures subtract. Nothing
 * here changes the country.
 */
#include <algorithm>

#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdefinition.h"

namespace
{

const CFixedPoint kOne(1);
const CFixedPoint kPerLevel(0.01);
// No bonus takes a unit below this share of its base values.
const CFixedPoint kLeastUnitShare(0.05);
// The floor for convoy and escort figures, build times as well as costs.
const CFixedPoint kLeastShipCost(0.01);
// Keeps a building's factor at 0.01 or more, since that factor is one minus the reduction and has
// no floor of its own.
const CFixedPoint kMostReduction(0.99);
const CFixedPoint kExperienceOffset(5);

bool IsRealCategory(const CTechnologyCategory* category)
{
    return category && category->IsValid();
}

// A define of 10 with a technology value of -0.2 gives 8; with -1.5 the product would be -5, and
// the floor gives 0.01 instead.
CFixedPoint ConvoyFigure(int define, ETechStatistic factor, const CTechnologyStatus& technology)
{
    const CFixedPoint value = GetDefines()->GetEconomy(define) * (kOne + technology.GetValue(factor));
    return std::max(value, kLeastShipCost);
}

} // namespace

// Practical experience below 5 raises costs, above it lowers them, the
// more slowly the more there is.
CFixedPoint CCountry::GetCostReduction(const CTechnologyCategory* category) const
{
    // A missing category counts as no experience, which is a penalty and not a neutral value: 0 -
    // 5 = -5, times 0.1, makes costs half as high again.
    const CFixedPoint ability = category ? std::max(GetAbility(*category), CFixedPoint()) : CFixedPoint();
    CFixedPoint reduction = ability - kExperienceOffset;
    // Experience 6 gives 0.05 and experience 9 gives the root of 4 times 0.05, or 0.1. The last
    // two branches meet at a difference of 1, so there is no jump between them.
    if (reduction < CFixedPoint())
        reduction = reduction * CFixedPoint(0.1);
    else if (reduction <= kOne)
        reduction = reduction * CFixedPoint(0.05);
    else
        reduction = reduction.Sqrt() * CFixedPoint(0.05);
    // Efficiency is added after the experience curve, so it counts in full at any experience. Only
    // the upper end is capped; a negative result raises costs.
    reduction += m_technology->GetValue(kTechIcEfficiency) +
                 m_globalModifier.GetValue(kModifierIndustrialEfficiency);
    return std::min(reduction, kMostReduction);
}

CFixedPoint CCountry::GetReservePenalty(bool reserve) const
{
    return reserve ? m_globalModifier.GetValue(kModifierReservesPenaltySize) : CFixedPoint();
}

CFixedPoint CCountry::GetReserveFactor() const
{
    return kOne + GetReservePenalty(true);
}

// Ten levels add 0.1; with a technology modifier of -0.05 and a reduction of 0.1 the factor is
// 0.95. Factors below 0.05 are raised to it.
CFixedPoint CCountry::GetBuildCostIC(const CSubUnitDefinition& type, int levels, bool reserve) const
{
    const CFixedPoint factor = kOne + CFixedPoint(levels) * kPerLevel + m_technology->GetBuildCostICModifier(type) -
                               GetCostReduction(type.GetCompletionCategory()) + GetReservePenalty(reserve);
    return type.GetBuildCostIC() * std::max(factor, kLeastUnitShare);
}

// Manpower depends on neither levels nor practical experience, only on technology and the reserve
// penalty.
CFixedPoint CCountry::GetBuildCostMP(const CSubUnitDefinition& type, bool reserve) const
{
    const CFixedPoint factor = kOne + m_technology->GetBuildCostMPModifier(type) + GetReservePenalty(reserve);
    return type.GetBuildCostMP() * std::max(factor, kLeastUnitShare);
}

// Being a reserve does not alter the time. The result is cut to whole units, so a base of 10 at
// the lowest share, 0.5, becomes 0.
int CCountry::GetBuildTime(const CSubUnitDefinition& type, int levels) const
{
    const CFixedPoint factor = kOne + CFixedPoint(levels) * kPerLevel +
                               m_globalModifier.GetValue(kModifierUnitRecruitmentTime) +
                               m_technology->GetBuildTimeModifier(type) -
                               GetCostReduction(type.GetCompletionCategory());
    return (type.GetBuildTime() * std::max(factor, kLeastUnitShare)).GetTruncated();
}

CFixedPoint CCountry::GetBuildCost(const CBuilding& building) const
{
    const CTechnologyCategory* category = building.GetCompletionCategory();
    // Without this test a building with no real category would be charged the penalty for zero
    // experience; it keeps its listed cost.
    if (!IsRealCategory(category))
        return building.GetCost();
    return building.GetCost() * (kOne - GetCostReduction(category));
}

int CCountry::GetBuildingTime(const CBuilding& building) const
{
    const CTechnologyCategory* category = building.GetCompletionCategory();
    if (!IsRealCategory(category))
        return building.GetTime();
    // A listed time of 200 with a reduction of -0.5 becomes 300, and with 0.1 it becomes 180.
    return (CFixedPoint(building.GetTime()) * (kOne - GetCostReduction(category))).GetTruncated();
}

CFixedPoint CCountry::GetConvoyBuildCost() const
{
    return ConvoyFigure(kEconomyConvoyBuildCost, kTechConvoyBuildCost, *m_technology);
}

CFixedPoint CCountry::GetConvoyBuildTime() const
{
    return ConvoyFigure(kEconomyConvoyBuildTime, kTechConvoyBuildTime, *m_technology);
}

CFixedPoint CCountry::GetEscortBuildCost() const
{
    return ConvoyFigure(kEconomyEscortBuildCost, kTechEscortBuildCost, *m_technology);
}

CFixedPoint CCountry::GetEscortBuildTime() const
{
    return ConvoyFigure(kEconomyEscortBuildTime, kTechEscortBuildTime, *m_technology);
}

// The queue's building items are kept as their saved blocks until
// production comes, so only the levels standing in the province count.
bool CCountry::IsBuildingAllowed(const CBuilding& building, const CProvince& province) const
{
    if (!m_technology->IsBuildingAvailable(building) || !(province.GetController() == m_tag))
        return false;
    const CProvinceBuilding* present = province.GetProvinceBuilding(&building);
    // A partly built or damaged level does not count: a size of 2.7 is level 2, so a maximum of 3
    // still allows another.
    const int level = present ? present->GetSize().GetTruncated() : 0;
    if (level >= building.GetMaxLevel())
        return false;
    if (building.IsPort() && !province.GetPort())
        return false;
    // One excluded building is enough to refuse, while the prerequisites below must all be
    // standing.
    for (const CBuilding* excluded : building.GetNotIfExists()) {
        if (province.HasBuilding(excluded))
            return false;
    }
    for (const CBuilding* needed : building.GetPrerequisites()) {
        if (!province.HasBuilding(needed))
            return false;
    }
    return true;
}
