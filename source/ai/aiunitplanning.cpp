// The unit agent's hour: which steps and planners run, and in which order,
// the valued provinces its planners read, and its paratroopers' drop when an
// invasion fleet reaches the coast.

#include <algorithm>
#include <cmath>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/units/order.h"
#include "source/units/unit.h"

namespace
{

// Once an hour RunPlanningCycle brings the agent's objectives, command structure and unit lists up
// to date and then runs the planners, the heavier steps only at hours derived from the country's
// index. ValueProvinces rebuilds a list of province records, sorted from the highest value down,
// out of the plan's objectives and the theatre's surroundings. Apart from this cycle,
// OnNavyArrived reacts to a fleet's arrival and may send paratroopers to a province beside the
// first landing.
constexpr int kDayHours = 24;
constexpr int kOrganisationOffset = 3;
constexpr int kPlanningOffset = 6;
constexpr int kValuationDays = 7;
constexpr int kShortCycleHours = 3;
constexpr float kLeastTheatreValue = 0.1f;

// Rounds to the nearest integer, halves away from zero, so 0.4 becomes 0 and 0.5 becomes 1.
int Rounded(float value)
{
    return static_cast<int>(std::lround(value));
}

// Behind the records of the same or a higher value.
void InsertByValue(CList<CProvinceValue*>& list, CProvinceValue* record)
{
    auto* node = list.GetTail();
    while (node != nullptr && node->value->GetValue() < record->GetValue())
        node = node->prev;
    if (node != nullptr)
        list.InsertAfter(record, node);
    else
        list.AddHead(record);
}

// An army of the province's controller stands in it or is heading there.
bool IsHeldByItsController(const CProvince& province)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsArmy() && node->value->GetOwner().GetIndex() == province.GetController().GetIndex())
            return true;
    }
    const CCountry* controller = province.GetController().GetCountry();
    for (const auto* node = controller ? controller->GetUnits().GetHead() : nullptr; node; node = node->next) {
        const CList<int>& path = node->value->GetPath();
        // Only the last step of the path counts, so an army merely passing through does not hold
        // the province.
        if (node->value->IsArmy() && !path.IsEmpty() && path.GetTailData() == province.GetId())
            return true;
    }
    return false;
}

int CountGroupProvinces(const CAreaGroup& group)
{
    int count = 0;
    for (const auto* node = group.GetHead(); node; node = node->next)
        count += node->value->GetProvinces().GetSize();
    return count;
}

} // namespace

int CAITacticalUnit::GetHourOfDay()
{
    return GetCurrentGameState().GetDate().GetHour();
}

// The hours of the country's agents are staggered by its index.
int CAITacticalUnit::GetPlanningHour(int countryIndex)
{
    return (countryIndex % kDayHours + kPlanningOffset) % kDayHours;
}

// A country of index 30 updates its structure at hour 6, organises its units at 9 and plans at 12.
// The lists must be in order before the valuation, and the valuation done before the planners read
// it.
void CAITacticalUnit::RunPlanningCycle()
{
    RefreshWorkingObjectives();
    const int hour = GetHourOfDay();
    const int structureHour = GetCountryTag().GetIndex() % kDayHours;
    const int planningHour = GetPlanningHour(GetCountryTag().GetIndex());
    if (hour == structureHour || !m_axisSet)
        UpdatePlanAxis();
    m_structureResult = UpdateCommandStructure(hour == structureHour);
    if (hour == (structureHour + kOrganisationOffset) % kDayHours)
        OrganiseUnits();
    // Tested only here because the steps above run without a unit as well, while those below use
    // it.
    if (GetUnit() == nullptr)
        return;
    // Held in a local variable because PlanDeployment clears m_firstPass; the planners after it
    // must still see the first pass as a planning hour.
    const bool planning = hour == planningHour || m_firstPass;
    SortUnits();
    ManageExpeditionaryForces();
    if (IsValuationDue(planning))
        ValueProvinces();
    if (planning && HasTheatre())
        PlanTheatreForces();
    RunLandAndSeaPlanners(hour, planning);
}

// Values never built are due at any hour. After that a computer-controlled agent renews them at
// the planning hour on days 7, 14, 21 and 28, any other agent at each planning hour.
bool CAITacticalUnit::IsValuationDue(bool planning) const
{
    if (!m_valuesBuilt)
        return true;
    const int day = GetCurrentGameState().GetDate().GetDayOfMonth();
    return planning && (day % kValuationDays == 0 || !IsComputerControlled());
}

void CAITacticalUnit::RunLandAndSeaPlanners(int hour, bool planning)
{
    const CCountry* country = GetCountry();
    const bool atWar = country != nullptr && country->IsAtWar();
    const bool shortCycle = hour % kShortCycleHours == 0;
    // Deployment runs at most once an hour: fully when planning, otherwise every third hour during
    // a war or while rebels hold a province.
    if (planning)
        PlanDeployment(true);
    else if (shortCycle && (atWar || (country != nullptr && country->GetRebelProvinces() >= 1)))
        PlanDeployment(false);
    if (Controls(*GetUnit())) {
        // Compares the hour itself instead of using the planning flag, so the first pass alone
        // does not count as a planning hour here.
        PlanSeaTransport(hour == GetPlanningHour(GetCountryTag().GetIndex()));
        PlanAir(planning || atWar);
        PlanNavy(planning);
    }
    MoveToTargetProvince();
    if (planning)
        PlanAttacks(true);
    else if (atWar && shortCycle)
        PlanAttacks(false);
}

// Objectives are entered first and noted, so that the theatre's provinces do not bring them in a
// second time.
void CAIUnit::ValueProvinces()
{
    m_provinceValues.DeleteAll();
    const CCountry* country = GetCountry();
    if (m_unit == nullptr || country == nullptr)
        return;
    std::vector<const CProvince*> objectives;
    const CUnitPlan& plan = m_unit->GetPlan();
    for (const auto* node = plan.GetObjectives().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value.GetProvince());
        if (province == nullptr || !country->IsMasterOrSubject(province->GetController()))
            continue;
        objectives.push_back(province);
        const float value = GetProvinceValue(*province) + static_cast<float>(plan.GetObjectiveWeight(*province));
        InsertByValue(m_provinceValues, new CProvinceValue(province->GetId(), static_cast<int>(value)));
    }
    // Set only after the tests above, so a call without a unit or country leaves the valuation
    // due.
    m_valuesBuilt = true;
    if (const CTheatre* theatre = GetTheatre())
        ValueTheatreProvinces(*country, *theatre, objectives);
    // With 12 land units, 4 sub-commands and 5 objectives, 8 records stay. The cut goes by value
    // alone, so an objective of low value can still fall out in favour of a better province.
    const int keep = std::max(m_landUnits.GetSize() - m_subCommands.GetSize(), static_cast<int>(objectives.size()));
    while (m_provinceValues.GetSize() > keep) {
        // The list holds bare pointers, so the record must be deleted before its node is removed.
        delete m_provinceValues.GetTailData();
        m_provinceValues.RemoveTail();
    }
}

// The unheld provinces of the neighbouring areas this theatre faces most,
// then the theatre's own provinces worth anything.
void CAIUnit::ValueTheatreProvinces(const CCountry& country, const CTheatre& theatre,
                                    const std::vector<const CProvince*>& objectives)
{
    const auto isObjective = [&](const CProvince* province) {
        return std::find(objectives.begin(), objectives.end(), province) != objectives.end();
    };
    // A subject country skips the neighbouring areas and values only its own theatre.
    if (!country.IsSubject()) {
        std::vector<const COwnerArea*> seen;
        for (const auto* node = theatre.GetAreas().GetHead(); node; node = node->next) {
            const CAreaGroup* group = node->value->GetGroup();
            if (group == nullptr || CountGroupProvinces(*group) <= 1)
                continue;
            for (const auto* member = group->GetHead(); member; member = member->next) {
                const COwnerArea& area = *member->value;
                if (area.GetController().GetIndex() == GetCountryTag().GetIndex() ||
                    std::find(seen.begin(), seen.end(), &area) != seen.end() || !theatre.IsMainTheatreFacing(area))
                    continue;
                // Two areas of the theatre can share a group; without this note the provinces of a
                // neighbour would be entered twice.
                seen.push_back(&area);
                for (const auto* entry = area.GetProvinces().GetHead(); entry; entry = entry->next) {
                    if (!isObjective(entry->value) && !IsHeldByItsController(*entry->value))
                        InsertByValue(m_provinceValues, new CProvinceValue(entry->value->GetId(),
                                                                           Rounded(GetProvinceValue(*entry->value))));
                }
            }
        }
    }
    for (const auto* node = theatre.GetProvinces().GetHead(); node; node = node->next) {
        if (isObjective(node->value))
            continue;
        const float value = GetProvinceValue(*node->value);
        // The limit is tested before rounding, so a province worth 0.3 is entered with a value of
        // 0 and is among the first to be trimmed.
        if (value >= kLeastTheatreValue)
            InsertByValue(m_provinceValues, new CProvinceValue(node->value->GetId(), Rounded(value)));
    }
}

// Transports are consolidated on each arrival of a fleet this agent controls. The drop also needs
// an invasion order and a location next to its target, with the paratroopers' readiness asked
// last.
void CAITacticalUnit::OnNavyArrived(CUnit* navy)
{
    if (navy == nullptr || !Controls(*navy))
        return;
    ConsolidateTransports();
    const COrder* order = navy->GetOrder();
    const CProvince* target = order != nullptr ? order->GetTargetProvince() : nullptr;
    const CProvince* location = navy->GetLocationProvince();
    if (order != nullptr && order->GetType() == kKeywordInvasion && target != nullptr && location != nullptr &&
        location->GetTemplate() != nullptr && location->GetTemplate()->IsAdjacentTo(target->GetId()) &&
        AreParatroopersReady())
        DropParatroopersAtLanding();
}

void CAIUnit::DropParatroopersAtLanding()
{
    if (CProvince* target = ChooseParatrooperTarget())
        LoadParatroopers(*target);
}

// The enemy land province next to the first landing worth most, twice as
// much inland; the landing itself when none is worth anything.
CProvince* CAIUnit::ChooseParatrooperTarget() const
{
    if (m_invasionTargets.IsEmpty())
        return nullptr;
    CProvince* landing = m_invasionTargets.GetHeadData();
    const CCountry* country = GetCountry();
    CProvince* best = nullptr;
    float bestScore = 0.0f;
    ForEachLandNeighbour(*landing, [&](CProvince& neighbour) {
        if (country == nullptr || !country->IsEnemy(neighbour.GetController()))
            return;
        // The added 1 lets an enemy neighbour worth nothing still beat the landing. A coastal
        // province worth 5 scores 6, while one without a naval base sea zone worth 3 scores (3 +
        // 1) * 2 = 8 and wins.
        float score = GetProvinceWorth(neighbour, false) + 1.0f;
        const CProvinceTemplate* shape = neighbour.GetTemplate();
        if (shape == nullptr || shape->GetNavalBaseSeaZone() < 1)
            score *= 2.0f;
        if (score > bestScore) {
            best = &neighbour;
            bestScore = score;
        }
    });
    return best != nullptr ? best : landing;
}
