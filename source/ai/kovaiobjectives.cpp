// The country AI's invasion planning: the enemy areas worth landing in, the
// objectives of each theatre, and the port an invasion aims at.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/plancommands.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// Multiplies a province's victory points into an objective priority: 5 points give 100, and from
// 20 points on a front objective equals or exceeds kInvasionPriority.
constexpr int kPointsPriority = 20;
constexpr int kInvasionPriority = 400;
constexpr int kInvasionReach = 2000;
// Start value of the coast search. It lies above kInvasionReach, so an area for which no pair of
// coast and province is found fails the reach test.
constexpr int kNoSeaDistance = 10000000;
constexpr int kNoLandDistance = 1000000;
constexpr float kNoBaseScore = 1000000.0f;
constexpr int kVictoryPointBonus = 20;

// A province without the building counts as level 0, so callers can add or compare levels without
// a null check.
float BuildingLevel(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetLevel().Get() : 0.0f;
}

bool HasNavalBase(const CProvince& province)
{
    return BuildingLevel(province.GetNavalBaseBuilding()) > 0.0f;
}

bool HasNavalBaseProvince(const COwnerArea& area)
{
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        if (HasNavalBase(*node->value))
            return true;
    }
    return false;
}

// Adds up what the provinces of the area are worth; the result only ranks target areas against
// each other. One province with a kModifierIc total of 3.4, a naval base of level 2 and 5 victory
// points gives 3.4 + 2 + 5 + 20 = 30.4, so 30.
int AreaValue(const COwnerArea& area)
{
    float value = 0.0f;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        const CProvince& province = *node->value;
        value += province.GetModifierTotal(kModifierIc).Get() + BuildingLevel(province.GetAirBaseBuilding()) +
                 BuildingLevel(province.GetNavalBaseBuilding()) + static_cast<float>(province.GetVictoryPoints());
        // The bonus is flat per province, so several small victory-point provinces outweigh one
        // province holding the same points.
        if (province.GetVictoryPoints() > 0)
            value += kVictoryPointBonus;
    }
    // The cast cuts towards zero, so half a unit is added in the direction of the sign to round to
    // the nearest whole number.
    return static_cast<int>(value + (value >= 0.0f ? 0.5f : -0.5f));
}

// From the provinces of the theatre's fronts, in whole map units.
int TheatreDistance(const CTheatre& theatre, const CProvince& province)
{
    // A theatre without fronts gets a large fixed distance, so it loses to one whose measured
    // distance is smaller when two theatres compare their claims to a province.
    return theatre.GetFronts().IsEmpty() ? kNoLandDistance : theatre.GetMinDistanceToProvince(province);
}

// Between the coasts of the theatre's areas and the area's provinces.
int SeaDistance(const CTheatre& theatre, const COwnerArea& area)
{
    // Tries each coastal province of the theatre's areas against each province of the target area
    // and keeps the smallest distance. The cost is the product of both counts, which is why
    // AddInvasionObjective calls this after its cheaper checks.
    int best = kNoSeaDistance;
    for (const auto* own = theatre.GetAreas().GetHead(); own; own = own->next) {
        for (const auto* border = own->value->GetCoastalBorders().GetHead(); border; border = border->next) {
            for (const auto* coast = border->value->GetHead(); coast; coast = coast->next) {
                for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next)
                    best = std::min(best, coast->value->GetNavalDistanceTo(*node->value).GetTruncated());
            }
        }
    }
    return best;
}

// Walks the unit's whole tree. A unit counts itself only as an army unit at division level, and
// the children are visited either way, so a headquarters adds just what stands below it.
int CountDivisions(const CUnit& unit)
{
    int count = unit.GetLevel() == kDivisionLevel && unit.IsArmy() ? 1 : 0;
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
        count += CountDivisions(*node->value);
    return count;
}

// Divisions under the agent's unit beyond what the agent needs; negative when it is short. The
// agent must have a unit, which SetTheatreObjectives checks first.
int SpareDivisions(const CAIUnit& agent)
{
    // The call needs this variable as an argument; its value is not used afterwards.
    float strength = 0.0f;
    return CountDivisions(*agent.GetUnit()) - agent.GetDivisionsNeeded(strength);
}

// Compares the number of objectives and their provinces, in any order. Priority and force are not
// compared, so a change in those alone posts no new command.
bool HoldsSameObjectives(const CUnitPlan& plan, const CList<CObjective>& objectives)
{
    if (plan.GetObjectives().GetSize() != objectives.GetSize())
        return false;
    for (const auto* node = objectives.GetHead(); node; node = node->next) {
        bool found = false;
        for (const auto* held = plan.GetObjectives().GetHead(); held && !found; held = held->next)
            found = held->value.GetProvince() == node->value.GetProvince();
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// Rebuilds the list of invasion targets from nothing on each call: areas of the countries we are
// at war with that hold a naval base and do not border an area we control. The records point at
// areas the countries own, so they are good only as long as those areas exist.
void CKovAI::BuildTargetAreas()
{
    m_targetAreas.clear();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    for (const auto* enemy = country->GetCurrentAtWarWith().GetHead(); enemy; enemy = enemy->next) {
        const CCountry* other = enemy->value.GetCountry();
        for (const auto* node = other ? other->GetOwnerAreas().GetHead() : nullptr; node; node = node->next) {
            const COwnerArea& area = *node->value;
            // An area next to one of ours can be reached over land and needs no landing.
            if (area.BordersAreaControlledBy(m_country))
                continue;
            if (!HasNavalBaseProvince(area))
                continue;
            const CTargetArea record{&area, AreaValue(area)};
            // Inserting before the first smaller value keeps the list sorted from high to low,
            // with equal values in the order found: 20 put into 30, 20, 10 lands after the held
            // 20.
            const auto position = std::find_if(m_targetAreas.begin(), m_targetAreas.end(),
                                               [&](const CTargetArea& held) { return held.value < record.value; });
            m_targetAreas.insert(position, record);
        }
    }
}

// Works in two passes. The first sorts the theatre agents by spare divisions, the second gives
// each its front and invasion objectives. The sorting matters because an area picked for one
// invasion is closed to the agents after it, so the agent with the most to spare chooses first.
void CKovAI::SetTheatreObjectives()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    std::vector<CAIUnit*> order;
    std::vector<int> spare;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        auto* agent = static_cast<CAIUnit*>(node->value);
        // Without target areas no invasion is possible, so the agents keep their list order and a
        // spare count of 0, and the division trees need not be counted.
        if (m_targetAreas.empty()) {
            order.push_back(agent);
            spare.push_back(0);
            continue;
        }
        if (agent->GetUnit() == nullptr)
            continue;
        const int count = SpareDivisions(*agent);
        const auto position = std::find_if(spare.begin(), spare.end(), [&](int held) { return held < count; });
        // The two vectors run in parallel, so both insertions use the same index. The order vector
        // goes first because inserting into spare invalidates the position iterator.
        order.insert(order.begin() + (position - spare.begin()), agent);
        spare.insert(position, count);
    }
    std::vector<const COwnerArea*> taken;
    for (std::size_t index = 0; index < order.size(); ++index) {
        CAIUnit& agent = *order[index];
        const CTheatre* theatre = agent.GetTheatre();
        // The unit is checked again because agents added while there were no target areas skipped
        // the first check.
        if (agent.GetUnit() == nullptr || theatre == nullptr)
            continue;
        CList<CObjective> objectives;
        // A theatre facing an enemy front takes objectives.
        if (theatre->IsHot())
            AddFrontObjectives(agent, *theatre, objectives);
        if (spare[index] > 0)
            AddInvasionObjective(*theatre, spare[index], taken, objectives);
        // Posting only on a difference avoids a command on each run. An empty list is posted too
        // when the plan still holds objectives, which clears them.
        if (!HoldsSameObjectives(agent.GetUnit()->GetPlan(), objectives))
            Post(CSetPlanObjectivesCommand(*agent.GetUnit(), objectives));
    }
}

// The victory-point provinces of the areas across the fronts the strategy
// may attack, unless a nearer theatre holds the area.
void CKovAI::AddFrontObjectives(const CAIUnit& agent, const CTheatre& theatre, CList<CObjective>& objectives) const
{
    const CAIStrategy& strategy = GetCountry()->GetStrategy();
    // Collects each area once, though many border provinces can touch the same one; otherwise its
    // provinces would be added as objectives several times.
    std::vector<const COwnerArea*> areas;
    for (const auto* border = theatre.GetFronts().GetHead(); border; border = border->next) {
        const CCountryTag& enemy = border->value->localEnemy;
        // A border that is not a front yet still counts when the strategy may target the country
        // behind it, so objectives can be set before the fighting starts.
        if (!border->value->isFront && !strategy.MayTarget(enemy))
            continue;
        for (const auto* node = border->value->GetHead(); node; node = node->next) {
            ForEachNeighbour(*node->value, true, [&](const CProvince& neighbour) {
                const COwnerArea* area = neighbour.GetOwnerArea();
                if (area != nullptr && strategy.MayTarget(area->GetController()) &&
                    std::find(areas.begin(), areas.end(), area) == areas.end())
                    areas.push_back(area);
            });
        }
    }
    for (const COwnerArea* area : areas) {
        for (const auto* node = area->GetProvinces().GetHead(); node; node = node->next) {
            const CProvince& province = *node->value;
            // The claim of another theatre is strict: at equal distances neither is nearer, and
            // both theatres keep the province as an objective.
            if (province.GetVictoryPoints() >= 1 && !IsNearerTheatreOf(agent, *area, province))
                objectives.AddTail(CObjective(province.GetId(), province.GetVictoryPoints() * kPointsPriority, false, 0));
        }
    }
}

// Another agent's theatre that holds the area lies nearer the province.
bool CKovAI::IsNearerTheatreOf(const CAIUnit& agent, const COwnerArea& area, const CProvince& province) const
{
    // With an own distance of 300, another theatre holding the area at 200 wins the province,
    // while one at 300 does not.
    const int own = TheatreDistance(*agent.GetTheatre(), province);
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        const CTheatre* other = static_cast<const CAIUnit*>(node->value)->GetTheatre();
        if (node->value != &agent && other != nullptr &&
            other->GetAreas().Contains(const_cast<COwnerArea*>(&area)) && TheatreDistance(*other, province) < own)
            return true;
    }
    return false;
}

// The nearest target area over the sea that the spare divisions and the
// country's transports can take.
void CKovAI::AddInvasionObjective(const CTheatre& theatre, int spare, std::vector<const COwnerArea*>& taken,
                                  CList<CObjective>& objectives) const
{
    const CCountry& country = *GetCountry();
    // Transport capacity is summed over all units of the country, so each theatre is measured
    // against the whole fleet and not against a share of it.
    int capacity = 0;
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next)
        capacity += node->value->GetTransportCapacity();
    const CSubUnitDefinition* infantry = GetSubUnitDataBase().GetFixedType(kSlotInfantry);
    // Without an infantry definition the weight is 0, and the capacity test below then excludes no
    // target.
    const float weight = infantry ? infantry->GetStatistic(kStatTransportWeight).Get() : 0.0f;
    const CTargetArea* best = nullptr;
    int nearest = kNoLandDistance;
    for (const CTargetArea& target : m_targetAreas) {
        if (std::find(taken.begin(), taken.end(), target.area) != taken.end())
            continue;
        const int need = country.GetStrategy().GetAreaForceNeed(*target.area);
        // The transports must carry twice the weight of the needed force: 5 divisions at a weight
        // of 10 ask for a capacity of 100.
        if (need > spare || static_cast<float>(capacity) < 2.0f * need * weight)
            continue;
        const int distance = SeaDistance(theatre, *target.area);
        // The reach itself is still allowed. As the targets are sorted by value and the comparison
        // is strict, the more valuable of two equally distant areas wins.
        if (distance <= kInvasionReach && distance < nearest) {
            best = &target;
            nearest = distance;
        }
    }
    // When the nearest area has no province fit for a base, this theatre gets no invasion in this
    // run and the area stays open to the others.
    const CProvince* base = best ? FindNavalBase(*best->area) : nullptr;
    if (base == nullptr)
        return;
    objectives.AddTail(
        CObjective(base->GetId(), kInvasionPriority, false, country.GetStrategy().GetAreaForceNeed(*best->area)));
    // Marked only once the objective is added, so that later theatres in the same run choose a
    // different area.
    taken.push_back(best->area);
}

// Picks the port province with the lowest score, which is its distance to our capital raised by
// coastal forts and lowered by an air base. At distance 100 a fort of level 2 gives (1 + 1) * 100
// = 200, and an air base cuts that to 160. Null without a capital or a fitting province.
CProvince* CKovAI::FindNavalBase(const COwnerArea& area) const
{
    const CProvince* capital = GetCountry() ? GetCountry()->GetCapitalLocation() : nullptr;
    CProvince* best = nullptr;
    float bestScore = kNoBaseScore;
    for (const auto* node = area.GetProvinces().GetHead(); node && capital; node = node->next) {
        CProvince& province = *node->value;
        const CProvinceTemplate* shape = province.GetTemplate();
        // The template decides whether a naval base can stand here; a built one is not required.
        if (shape == nullptr || !shape->HasNavalBaseSeaZone())
            continue;
        float score = (province.GetCoastalFortLevel() * 0.5f + 1.0f) * province.GetDistanceTo(*capital).Get();
        if (BuildingLevel(province.GetAirBaseBuilding()) > 0.0f)
            score *= 0.8f;
        if (score < bestScore) {
            best = &province;
            bestScore = score;
        }
    }
    return best;
}
