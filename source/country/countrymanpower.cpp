#include <algorithm>
#include <cstdint>

#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitprefetch.h"

namespace
{

constexpr int kMonthsPerYear = 12;
// Active brigades per IC that the army's consumer goods demand stands for.
constexpr float kTroopDemandPerBrigade = 0.25f;
constexpr float kNeutralityShare = 0.01f;

template <typename TValue>
CFixedPoint SumOverProvinces(const CList<int>& provinces, TValue value)
{
    CFixedPoint sum;
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        if (const CProvince* province = state.GetProvince(node->value))
            sum += value(*province);
    }
    return sum;
}

} // namespace

// The controlled provinces' manpower and the national bonus, with the
// technology's gain.
CFixedPoint CCountry::GetManpowerBase() const
{
    const CFixedPoint provinces = SumOverProvinces(
        m_controlledProvinces, [](const CProvince& province) { return province.GetManpowerWithModifiers(); });
    const CFixedPoint gain = CFixedPoint(1) + m_technology->GetValue(kTechManpowerGain);
    return (provinces + m_globalModifier.GetValue(kModifierGlobalManpower)) * gain;
}

void CCountry::UpdateMaxManpower()
{
    const CFixedPoint ceiling = GetManpowerBase() * GetDefines()->GetMilitary(kMilitaryMaxManpower);
    m_maxManpower = std::max(ceiling, CFixedPoint(1));
}

CFixedPoint CCountry::GetMonthlyManpower() const
{
    return CFixedPoint::FromRawSaturated(GetManpowerBase().GetRaw() / kMonthsPerYear);
}

void CCountry::UpdateTotalLeadership()
{
    const CFixedPoint provinces = SumOverProvinces(
        m_controlledProvinces, [](const CProvince& province) { return province.GetLeadershipWithModifiers(); });
    const CFixedPoint factor = CFixedPoint(1) + m_globalModifier.GetValue(kModifierGlobalLeadershipModifier) +
                               m_technology->GetValue(kTechLeadershipGain);
    const CFixedPoint total = (provinces + m_globalModifier.GetValue(kModifierGlobalLeadership)) * factor;
    m_totalLeadership = std::max(total, CFixedPoint(1));
}

// Reserves count as active brigades only while the country mobilises.
void CCountry::SetMobilized(bool on)
{
    m_mobilize = on;
    m_unitTotals.MarkOwnerWalkDue();
}

void CCountry::UpdateUnitTotals()
{
    if (m_unitTotals.IsOwnerWalkDue())
        CountUnitTotals();
}

// An army counts its sub-unit count once for each active sub-unit, so a
// full division of n weighs n x n. A sum made while the list is walked, whose
// marked nodes are about to go, is not kept.
void CCountry::CountUnitTotals()
{
    int subunits = 0;
    CFixedPoint officers;
    m_activeBrigades = 0;
    ForEachUnitPrefetched(GetUnitArray(), [&](const CUnit& unit) {
        const int count = unit.GetSubUnitCount();
        subunits += count;
        for (const auto* sub = unit.GetSubUnitList().GetHead(); sub; sub = sub->next) {
            officers += sub->value->GetDefinition().GetStatistic(kStatOfficers);
            if (unit.IsArmy() && (m_mobilize || !sub->value->IsReserve()))
                m_activeBrigades += count;
        }
    });
    m_subunitCount = CFixedPoint(subunits);
    m_officersNeeded = officers;
    if (!m_units.IsWalking())
        m_unitTotals.MarkOwnerWalkDone();
}

// A peaceful country with a large army and little to fear wants more
// consumer goods.
CFixedPoint CCountry::GetTroopConsumerGoodsDemand() const
{
    if (m_atWar || m_totalIc == 0)
        return CFixedPoint();
    const CFixedPoint brigades = CFixedPoint(m_activeBrigades) / CFixedPoint(m_totalIc) *
                                 CFixedPoint(kTroopDemandPerBrigade);
    const CDiplomacyStatus* threat = GetRelation(m_highestThreat);
    const CFixedPoint distance = m_neutrality - (threat ? threat->GetThreat() : CFixedPoint());
    const CFixedPoint share = std::clamp(distance * CFixedPoint(kNeutralityShare), CFixedPoint(), CFixedPoint(1));
    return brigades * share;
}

namespace
{

// Costs at or above it are never granted.
constexpr int kUnaffordableResearch = 99999;
constexpr int kMostGrantingLeadership = 5;
constexpr float kGrantDaysPerLeadership = 3.65f;
constexpr int kResearchCostsPerGrantPoint = 100;

// Years of research the grant stands for: those since the start date's year,
// and two more.
CFixedPoint GrantedYears(const CKovDate& today)
{
    const int years = today.GetYear() - GetDefines()->GetStartDate().GetYear();
    return CFixedPoint(years) + CFixedPoint(today.GetMonthOfYear() - 1) / CFixedPoint(kMonthsPerYear) +
           CFixedPoint(2);
}

// The researchable technology, of a year up to the latest, whose next level
// costs least; the first of equal costs. Null when none costs less than the
// unaffordable.
const CTechnology* FindCheapestResearch(const CTechnologyStatus& status, const CCountryTag& tag, int latestYear,
                                        CFixedPoint& lowest)
{
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    const CTechnology* cheapest = nullptr;
    lowest = CFixedPoint(kUnaffordableResearch);
    for (int index = 0; index < technologies.GetNumberOfTechnologies(); ++index) {
        const CTechnology& technology = *technologies.GetTechnology(index);
        const int level = status.GetLevel(technology);
        if (!technology.IsValid() || !status.CanResearch(technology) || !technology.CanResearch(tag) ||
            CTechnologyStatus::GetYear(technology, level) > latestYear)
            continue;
        const CFixedPoint cost = status.GetCost(technology, level + 1);
        if (cost < lowest) {
            cheapest = &technology;
            lowest = cost;
        }
    }
    return cheapest;
}

} // namespace

// The cheapest technology of this year or the next, one level at a time,
// until the budget is spent; the level that overdraws it is still granted.
void CCountry::GrantStartingResearch()
{
    const CKovDate today = GetCurrentGameState().GetDate();
    const CFixedPoint leadership = std::min(
        SumOverProvinces(m_coreProvinces, [](const CProvince& province) { return province.GetLeadership(); }),
        CFixedPoint(kMostGrantingLeadership));
    CFixedPoint budget = leadership * (CFixedPoint(kGrantDaysPerLeadership) * GrantedYears(today));
    while (budget > CFixedPoint()) {
        CFixedPoint cost;
        const CTechnology* cheapest = FindCheapestResearch(*m_technology, m_tag, today.GetYear() + 1, cost);
        if (!cheapest)
            break;
        budget -= cost / CFixedPoint(kResearchCostsPerGrantPoint);
        m_technology->SetLevel(*cheapest, m_technology->GetLevel(*cheapest) + 1);
    }
    m_technology->Recompute();
    UpdateGlobalModifier();
    UpdateMaxManpower();
}
