// When a unit agent's divisions may leave their province, how it answers a
// lost province next to its theatre, and where its sub-commands gather.

#include <algorithm>

#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

constexpr int kTheatreLevel = 0;
constexpr int kHeadquartersComposition = 0;
constexpr float kHeadquartersSlowness = 10.0f;
constexpr float kNoCandidateTime = 10000000.0f;
constexpr int kLargestCounterArea = 3;
const CFixedPoint kLeastCounterStrength(0.33f);
constexpr float kNoObjectiveDistance = 10000.0f;
constexpr float kNoRallyScore = 100000.0f;
constexpr float kOwnProvinceBonus = 6.0f;
constexpr float kBorderPenalty = 1000.0f;
constexpr float kPoorRoadFactor = 100.0f;

int CountArmiesIn(const CProvince& province)
{
    int armies = 0;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next)
        armies += node->value->IsArmy() ? 1 : 0;
    return armies;
}

float Kilometres(const CProvince& from, const CProvince& to)
{
    return from.GetDistanceTo(to).Get();
}

float GetMaximumSpeed(const CUnit& unit)
{
    return unit.GetStatistics().GetStatistic(kStatMaximumSpeed).Get();
}

int GetComposition(const CUnit& unit)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    return army != nullptr ? army->GetCompositionType() : -1;
}

bool InOrNextToArea(const CProvince& province, const COwnerArea& area)
{
    return province.GetOwnerArea() == &area || province.IsAdjacentToArea(&area);
}

bool IsNearArea(const COwnerArea* area, const COwnerArea& home)
{
    return area != nullptr && (area == &home || home.GetNeighbourCount(area) > 0);
}

bool IsBorderProvince(const CProvince& province)
{
    bool border = false;
    ForEachLandNeighbour(province, [&](CProvince& neighbour) {
        border = border || neighbour.GetController() != province.GetController();
    });
    return border;
}

} // namespace

bool CAIUnit::MayLeave(const CUnit& division, const CList<CUnit*>* leaving) const
{
    const CProvince* location = division.GetLocationProvince();
    const CCountry* own = GetCountry();
    if (location == nullptr || own == nullptr || location->GetTemplate() == nullptr ||
        location->GetTemplate()->GetAdjacencies().empty())
        return true;
    const CAIStrategy& strategy = own->GetStrategy();
    int hostileArmies = 0;
    bool hostile = false;
    ForEachLandNeighbour(*location, [&](CProvince& neighbour) {
        if (strategy.IsHostile(neighbour.GetController())) {
            hostileArmies += CountArmiesIn(neighbour);
            hostile = true;
        }
    });
    if (!hostile)
        return true;
    int staying = 0;
    for (const auto* node = location->GetUnits().GetHead(); node; node = node->next) {
        CUnit* other = node->value;
        if (other != &division && other->GetLevel() == kDivisionLevel &&
            m_countryAI.GetRecordedDestination(*other) == 0 && (leaving == nullptr || !leaving->Contains(other)))
            ++staying;
    }
    return staying >= 1 && staying >= hostileArmies;
}

const CProvince* CAIUnit::GetHeadingOrLocation(const CUnit& unit) const
{
    const int target = m_countryAI.GetOrderTargetProvince(unit);
    const CProvince* heading = target > 0 ? GetCurrentGameState().GetProvince(target) : nullptr;
    return heading != nullptr ? heading : unit.GetLocationProvince();
}

// The fastest free land unit that reaches the province and may leave its
// own; null when none does.
CUnit* CAIUnit::PickCounterAttacker(const CProvince& target, const CList<CUnit*>& committed) const
{
    CUnit* best = nullptr;
    float bestTime = kNoCandidateTime;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        const CProvince* location = unit.GetLocationProvince();
        const float speed = GetMaximumSpeed(unit);
        if (location == nullptr || unit.IsInCombat() || unit.IsRetreating() || IsUnitCommitted(unit) ||
            committed.Contains(&unit) || unit.GetStrengthFraction() < kLeastCounterStrength || speed <= 0.0f)
            continue;
        float time = Kilometres(*location, target) / speed;
        if (GetComposition(unit) == kHeadquartersComposition)
            time *= kHeadquartersSlowness;
        if (time < bestTime && unit.CanReach(target, false, false) && MayLeave(unit, nullptr)) {
            bestTime = time;
            best = &unit;
        }
    }
    return best;
}

void CAIUnit::CounterAttack(CCountry* country, CProvince* province)
{
    const CCountry* own = GetCountry();
    if (country == nullptr || province == nullptr || own == nullptr || country != own)
        return;
    const CTheatre* theatre = GetTheatre();
    bool nearTheatre = false;
    ForEachNeighbour(*province, true, [&](CProvince& neighbour) {
        nearTheatre = nearTheatre || (theatre != nullptr && neighbour.GetTheatre() == theatre->GetID());
    });
    const COwnerArea* area = province->GetOwnerArea();
    if (!nearTheatre || area == nullptr || area->GetSize() > kLargestCounterArea)
        return;
    int enemy = 0;
    for (const auto* node = area->GetProvinces().GetHead(); node; node = node->next) {
        for (const auto* unit = node->value->GetUnits().GetHead(); unit; unit = unit->next) {
            if (unit->value->IsArmy() && own->IsEnemy(unit->value->GetOwner()))
                enemy += unit->value->GetSubUnitCount();
        }
    }
    CList<CUnit*> committed;
    int ours = 0;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        const CProvince* heading = GetHeadingOrLocation(*node->value);
        if (heading != nullptr && InOrNextToArea(*heading, *area)) {
            committed.AddTail(node->value);
            ours += node->value->GetSubUnitCount();
        }
    }
    for (int need = 2 * enemy - ours; need > 0;) {
        CUnit* winner = PickCounterAttacker(*province, committed);
        if (winner == nullptr)
            return;
        need -= winner->GetSubUnitCount();
        m_countryAI.MoveUnit(*winner, province->GetId(), 0, false, false);
        committed.AddTail(winner);
    }
}

CProvince* CAIUnit::ChooseRallyProvince(const CUnit* subCommand) const
{
    const CCountry* own = GetCountry();
    if (subCommand == nullptr || own == nullptr)
        return nullptr;
    const CProvince* home = GetHeadingOrLocation(*subCommand);
    if (home == nullptr || home->GetOwnerArea() == nullptr || !own->IsMasterOrSubject(home->GetController()))
        return nullptr;
    const COwnerArea& homeArea = *home->GetOwnerArea();
    CList<CProvince*> headings;
    CList<CProvince*> candidates;
    for (const auto* node = subCommand->GetChildren().GetHead(); node; node = node->next) {
        if (!node->value->IsArmy())
            continue;
        CProvince* heading = const_cast<CProvince*>(GetHeadingOrLocation(*node->value));
        if (heading == nullptr)
            continue;
        headings.AddTail(heading);
        if (!heading->IsLand() || !IsNearArea(heading->GetOwnerArea(), homeArea))
            continue;
        candidates.AddTail(heading);
        ForEachLandNeighbour(*heading, [&](CProvince& neighbour) {
            if (IsNearArea(neighbour.GetOwnerArea(), homeArea))
                candidates.AddTail(&neighbour);
        });
    }
    CProvince* best = nullptr;
    float bestScore = kNoRallyScore;
    for (const auto* node = candidates.GetHead(); node; node = node->next) {
        CProvince& candidate = *node->value;
        float score = GetMeanDistance(candidate, headings);
        if (score == 0.0f)
            continue;
        if (&candidate == home)
            score -= kOwnProvinceBonus;
        if (IsBorderProvince(candidate))
            score += kBorderPenalty;
        if (!HasInfrastructure(candidate))
            score *= kPoorRoadFactor;
        if (score < bestScore) {
            bestScore = score;
            best = &candidate;
        }
    }
    return best != nullptr ? best : subCommand->GetLocationProvince();
}

float CAIUnit::GetMeanDistance(const CProvince& province, const CList<CProvince*>& provinces) const
{
    const int count = provinces.GetSize();
    if (count > 0) {
        float sum = 0.0f;
        for (const auto* node = provinces.GetHead(); node; node = node->next)
            sum += Kilometres(province, *node->value);
        if (provinces.Contains(const_cast<CProvince*>(&province)))
            sum *= 2.0f;
        return sum / static_cast<float>(count);
    }
    if (m_unit == nullptr || m_unit->GetPlan().GetObjectives().IsEmpty())
        return kNoObjectiveDistance;
    const CGameState& state = GetCurrentGameState();
    float sum = 0.0f;
    int objectives = 0;
    for (const auto* node = m_unit->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
        if (const CProvince* objective = state.GetProvince(node->value.GetProvince())) {
            sum += Kilometres(province, *objective);
            ++objectives;
        }
    }
    return objectives > 0 ? sum / static_cast<float>(objectives) : kNoObjectiveDistance;
}

namespace
{

// The unit's parent, once, unless it is the agent's own unit.
void RememberParent(const CUnit& unit, const CUnit* own, const CList<CUnit*>& skipped, CList<CUnit*>& parents)
{
    CUnit* parent = unit.GetParent();
    if (parent != nullptr && parent != own && !skipped.Contains(parent) && !parents.Contains(parent))
        parents.AddTail(parent);
}

bool AreAllChildrenChosen(const CUnit& parent, const CList<CUnit*>& chosen)
{
    for (const auto* node = parent.GetChildren().GetHead(); node; node = node->next) {
        if (!chosen.Contains(node->value))
            return false;
    }
    return !parent.GetChildren().IsEmpty();
}

// A headquarters whose children are all chosen goes whole in their place;
// the parents of those that went are listed for a second round.
CList<CUnit*> TakeWholeHeadquarters(const CList<CUnit*>& parents, const CUnit* own, CList<CUnit*>& chosen)
{
    CList<CUnit*> above;
    for (const auto* node = parents.GetHead(); node; node = node->next) {
        CUnit& parent = *node->value;
        if (parent.IsInCombat() || parent.IsRetreating() || parent.GetLevel() == kTheatreLevel ||
            !AreAllChildrenChosen(parent, chosen))
            continue;
        for (const auto* child = parent.GetChildren().GetHead(); child; child = child->next)
            chosen.Remove(child->value);
        chosen.AddTail(&parent);
        RememberParent(parent, own, parents, above);
    }
    return above;
}

} // namespace

// Stands in for the choice by the wanted types and distance: the first
// divisions that may leave, outside the pockets; a headquarters whose
// divisions are all chosen goes whole.
CList<CUnit*> CAIUnit::PickDivisionsToHandOver(int count, std::vector<int>, bool, const CTheatre&, float) const
{
    CList<CUnit*> chosen;
    if (GetUnit() == nullptr || GetTheatre() == nullptr)
        return chosen;
    CList<CUnit*> parents;
    for (const auto* node = m_landUnits.GetHead(); node && chosen.GetSize() < count; node = node->next) {
        CUnit* unit = node->value;
        if (unit == GetUnit() || unit->GetLevel() != kDivisionLevel || unit->GetSubUnitCount() == 0 ||
            unit->IsInCombat() || unit->IsRetreating() || m_pocketProvinces.Contains(unit->GetLocationProvince()) ||
            !MayLeave(*unit, &chosen))
            continue;
        chosen.AddTail(unit);
        RememberParent(*unit, GetUnit(), {}, parents);
    }
    const CList<CUnit*> above = TakeWholeHeadquarters(parents, GetUnit(), chosen);
    TakeWholeHeadquarters(above, GetUnit(), chosen);
    return chosen;
}
