// The sea transport planner: which owner areas the agent must reach by sea,
// which divisions go there, and the one landing its plan pursues, from the
// gathering at the embarkation port to the fleet's departure.

#include <algorithm>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/plancommands.h"
#include "source/units/unit.h"
#include "source/units/unitcommand.h"
#include "source/units/unitlist.h"

namespace
{

constexpr int kEnemyNavalOdds = 3;
constexpr int kFreeUnitBonus = 10000;
constexpr float kBoundBonus = 100.0f;
constexpr float kSiblingBoundBonus = 50.0f;
constexpr float kFarAway = 1000000.0f;
constexpr int kParatrooperClass = 8;

// Returns 0, meaning no shipping target, for a unit that is not an army as well as for an army
// without one.
int ShippingTargetOf(const CUnit& unit)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    return army != nullptr ? army->GetTarget() : 0;
}

bool IsOnTransport(const CUnit& unit)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    return army != nullptr && army->IsOnTransport();
}

const COwnerArea* AreaOf(const CProvince* province)
{
    return province != nullptr ? province->GetOwnerArea() : nullptr;
}

bool HasEnemyNeighbour(const COwnerArea& area, const CCountry& country)
{
    for (const auto* node = area.GetNeighbours().GetHead(); node; node = node->next) {
        if (country.IsEnemy(node->value.area->GetController()))
            return true;
    }
    return false;
}

// The target lies beyond, or is, an enemy area beside the unit's own: the
// unit marches there.
bool ReachesOverLand(const COwnerArea& own, const COwnerArea& target, const CCountry& country)
{
    for (const auto* node = own.GetNeighbours().GetHead(); node; node = node->next) {
        const COwnerArea& next = *node->value.area;
        // Looks at most one enemy area deep: the target is that neighbour itself or borders it. A
        // target reached only through friendly land does not count here.
        if (country.IsEnemy(next.GetController()) && (&next == &target || next.GetNeighbourCount(&target) > 0))
            return true;
    }
    return false;
}

bool AnyLiesIn(const CList<CProvince*>& provinces, const COwnerArea& area)
{
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        if (node->value->GetOwnerArea() == &area)
            return true;
    }
    return false;
}

bool IsLocalPlayers(const CCountry& country)
{
    return country.GetCountryTag() == GetCurrentGameState().GetPlayerCountry();
}

} // namespace

// An objective without positive weight is open whatever the fleets. Otherwise it closes only when
// three times our strength is still below the enemy's: with 10 of our own, an enemy of 30 leaves
// it open and 31 closes it.
bool IsSeaObjectiveOpen(int weight, float ownStrength, float enemyStrength)
{
    return weight <= 0 || !(static_cast<float>(kEnemyNavalOdds) * ownStrength < enemyStrength);
}

// What one run of the sea transport planner works with.
struct CAITacticalUnit::CSeaRun
{
    // One area's balance of divisions. Wanted less assigned is its need, and assigned less wanted
    // is its surplus.
    struct CTarget
    {
        const COwnerArea* area;
        int wanted;
        int assigned;
        bool enemy;
    };

    // Add may reallocate this vector, so a pointer or reference to a record holds only until the
    // next Add. Targets are added while the two searches run, before EarmarkDivisions collects
    // pointers to them.
    std::vector<CTarget> targets;
    // Objectives counted per area, target or not.
    std::vector<std::pair<const COwnerArea*, int>> objectives;
    // Units with a shipping target, including those already aboard. Free units are those standing
    // in an own area that is no target of this run.
    std::vector<CUnit*> shipping;
    std::vector<CUnit*> free;
    // Earmarked or moved in this run.
    std::vector<const CUnit*> chosen;
    // The shipping targets this run set or cleared (0); the commands run
    // later.
    std::vector<std::pair<const CUnit*, int>> newTargets;
    // The transport weight of all units in shipping. It must grow with every unit added there, as
    // it becomes m_transportWeightNeeded.
    int weight = 0;
    // Set once some division is bound for the plan's present landing. Without it PlanSeaTransport
    // drops the operation.
    bool ready = false;
    // Collects whether any command was issued, and is what the planner returns.
    bool posted = false;

    CTarget* Find(const COwnerArea* area)
    {
        for (CTarget& target : targets) {
            if (target.area == area)
                return &target;
        }
        return nullptr;
    }
    // Returns the existing record if the area is already a target, so callers can add to wanted
    // repeatedly. The enemy flag of the first call then stays.
    CTarget& Add(const COwnerArea& area, bool enemy)
    {
        if (CTarget* found = Find(&area))
            return *found;
        targets.push_back({&area, 0, 0, enemy});
        return targets.back();
    }
    // An area that is no target, or a null one, has neither surplus nor want and yields 0, so
    // callers need not check first.
    int Surplus(const COwnerArea* area)
    {
        const CTarget* target = Find(area);
        return target != nullptr ? target->assigned - target->wanted : 0;
    }
    int Wanted(const COwnerArea* area)
    {
        const CTarget* target = Find(area);
        return target != nullptr ? target->wanted : 0;
    }
    void CountObjective(const COwnerArea& area)
    {
        auto found = std::find_if(objectives.begin(), objectives.end(),
                                  [&](const auto& entry) { return entry.first == &area; });
        if (found == objectives.end())
            objectives.emplace_back(&area, 1);
        else
            ++found->second;
    }
    int ObjectivesOf(const COwnerArea* area) const
    {
        for (const auto& [counted, count] : objectives) {
            if (counted == area)
                return count;
        }
        return 0;
    }
    // The main area gives up wanted divisions, never the last, while it has
    // fewer to spare than the other areas count objectives more than it.
    void YieldMainArea(const COwnerArea* main)
    {
        CTarget* target = Find(main);
        if (target == nullptr)
            return;
        int others = 0;
        for (const auto& [counted, count] : objectives)
            others += counted != main ? count : 0;
        // With 5 wanted and 5 assigned, one objective in the main area and four elsewhere, the
        // excess is 3. Wanted falls to 4, 3 and then 2, where the surplus reaches 3 and the loop
        // ends.
        const int excess = others - ObjectivesOf(main);
        while (target->assigned - target->wanted < excess && target->wanted >= 2)
            --target->wanted;
    }
    // Moves one division between the counts. An area that is no target has no record and is
    // skipped, so a unit coming from outside only raises the receiving side.
    void Shift(const COwnerArea* from, const COwnerArea* to)
    {
        if (CTarget* target = Find(from))
            --target->assigned;
        if (CTarget* target = Find(to))
            ++target->assigned;
    }
    int TargetOf(const CUnit& unit) const
    {
        // Searched from the back so that the latest change wins: a unit released and then
        // earmarked again in this run reports its new target. A recorded 0 hides the old target
        // that the unit itself still carries.
        for (auto entry = newTargets.rbegin(); entry != newTargets.rend(); ++entry) {
            if (entry->first == &unit)
                return entry->second;
        }
        return ShippingTargetOf(unit);
    }
    const COwnerArea* TargetAreaOf(const CUnit& unit) const
    {
        const int target = TargetOf(unit);
        return target > 0 ? AreaOf(FindMapProvince(target)) : nullptr;
    }
    bool SetTarget(CAITacticalUnit& agent, CUnit& unit, int target)
    {
        // The target is recorded along with the posted command, since later steps of this run must
        // already see it through TargetOf.
        newTargets.emplace_back(&unit, target);
        return agent.GetCountryAI().Post(CSetAIParamCommand(unit, target, 0));
    }
    // The division stops counting for the area it was bound for and counts again where it stands
    // or is heading.
    bool Release(CAITacticalUnit& agent, CUnit& unit, const COwnerArea* from, const COwnerArea* to)
    {
        Shift(from, to);
        return SetTarget(agent, unit, 0);
    }
    static int NeedOf(const CTarget& target) { return target.wanted - target.assigned; }
    // By need, highest first, a later record behind those of the same need;
    // a friendly area as needy as the first but larger goes to the head.
    static void InsertByNeed(std::vector<CTarget*>& records, CTarget& record, bool largerFirst)
    {
        const int need = NeedOf(record);
        // Compared with the head alone: a larger area with the same need as the first goes before
        // it, while ties further down keep their order of arrival.
        if (largerFirst && !records.empty() && NeedOf(*records.front()) == need &&
            record.area->GetSize() > records.front()->area->GetSize()) {
            records.insert(records.begin(), &record);
            return;
        }
        auto place = records.begin();
        while (place != records.end() && NeedOf(**place) >= need)
            ++place;
        records.insert(place, &record);
    }
};

// Runs the steps in a fixed order: find the target areas, count the divisions each has, release
// what is too much, sort the rest, earmark new ones, and then start or continue the one landing in
// the plan. Each step relies on the counts and targets left by the one before. Returns true if
// some command was posted.
bool CAITacticalUnit::PlanSeaTransport(bool planningHour)
{
    CUnit* planUnit = GetUnit();
    const CCountry* country = GetCountry();
    if (planUnit == nullptr || country == nullptr || !(m_transportDirty || planningHour || !IsComputerControlled()))
        return false;
    // Cleared before the capacity test, so a request is used up even when the country has no
    // transports.
    m_transportDirty = false;
    if (CUnitList(country->GetUnits()).GetTotalTransportCapacity() < 1)
        return false;
    CSeaRun run;
    if (GetTheatre() != nullptr)
        FindTheatreSeaTargets(run);
    else
        FindObjectiveSeaTargets(run);
    for (CSeaRun::CTarget& target : run.targets) {
        float strength = 0.0f;
        target.assigned += CountDivisionsForArea(*target.area, strength, false);
    }
    // Must follow the counting above, because the yield is measured by the assigned divisions, and
    // precede the release, which acts on the lowered want.
    if (GetTheatre() != nullptr && IsLocalPlayers(*country))
        run.YieldMainArea(GetMainSeaArea());
    ReleaseSurplusShipments(run);
    SortShippingAndFreeUnits(run);
    EarmarkDivisions(run);
    m_transportWeightNeeded = run.weight;
    const COwnerArea* mainArea = GetMainSeaArea();
    m_embarkProvince = run.weight >= 1 && mainArea != nullptr ? FindPortNear(*mainArea, nullptr) : nullptr;
    CUnitPlan& plan = planUnit->GetPlan();
    // A plan with only one of its two ports, or one whose landing no division is bound for any
    // more, is reset. The run ends here, so a new operation starts in a later run at the earliest.
    if ((plan.GetEmbark() > 0) != (plan.GetDebark() > 0) || (plan.GetEmbark() > 0 && !run.ready)) {
        run.posted |= GetCountryAI().Post(CSetPlanTransportStateCommand(*planUnit, 0, 0));
        return run.posted;
    }
    if (plan.GetEmbark() == 0)
        StartSeaOperation(run);
    else
        RunSeaOperation(run);
    return run.posted;
}

// The theatre's own areas, and those of objectives held by the enemy,
// unless the enemy fleets are too strong to sail against. The local player
// sails whatever the fleets; a player's objective away from the front asks
// the strategy how many divisions its area needs.
void CAITacticalUnit::FindTheatreSeaTargets(CSeaRun& run)
{
    const CCountry& country = *GetCountry();
    const CTheatre& theatre = *GetTheatre();
    const bool localPlayer = IsLocalPlayers(country);
    const bool computer = IsComputerControlled();
    for (const auto* node = theatre.GetAreas().GetHead(); node; node = node->next) {
        const COwnerArea& area = *node->value;
        if (area.HasNoNavalBase())
            continue;
        // Safe means at war with the area uncontested. It is passed on to the need calculation and
        // also decides the capital's cut below.
        const bool safe = country.IsAtWar() && !IsAreaContested(area);
        CList<const COwnerArea*> visited;
        float strength = 0.0f;
        int wanted = GetAreaNeed(area, strength, visited, safe);
        // Integer division rounds down: a safe capital area needing 5 divisions asks for 2, and
        // one needing 1 asks for none.
        if (safe && &area == country.GetCapitalArea())
            wanted /= 2;
        run.Add(area, country.IsEnemy(area.GetController())).wanted += wanted;
    }
    for (const auto* node = GetUnit()->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
        const CProvince* province = FindMapProvince(node->value.GetProvince());
        const COwnerArea* area = AreaOf(province);
        int weight = node->value.GetPriority();
        if (area == nullptr)
            continue;
        // The local player's objectives skip the fleet comparison. They are counted here only if
        // they lie in this theatre, but the code below still considers them as targets.
        if (localPlayer) {
            if (province->GetTheatre() == theatre.GetID())
                run.CountObjective(*area);
        } else if (!IsSeaObjectiveOpen(weight, m_ownNavalStrength, m_enemyNavalStrength)) {
            continue;
        }
        CSeaRun::CTarget* target = run.Find(area);
        // Only an area that is no target yet can take weight from an objective, so a second
        // objective in the same area adds nothing to wanted.
        if (target == nullptr && !area->HasNoNavalBase()) {
            if (!computer && !AnyLiesIn(m_facingProvinces, *area)) {
                weight = country.GetStrategy().GetAreaForceNeed(*area);
                run.CountObjective(*area);
            }
            // Held against the province's controller, not the area's. A weight of 0 adds no target
            // at all.
            if (weight != 0 && country.IsEnemy(province->GetController())) {
                target = &run.Add(*area, true);
                target->wanted += weight;
            }
        }
        // A computer country counts every objective of a target area.
        if (computer && target != nullptr)
            run.CountObjective(*area);
    }
}


// Used when the agent has no theatre. Each objective asks for all of the agent's land units: in
// its own area if we control it, else in every neighbouring area we control, else in the
// objective's area itself. With 6 land units and two such neighbours, both want 6.
void CAITacticalUnit::FindObjectiveSeaTargets(CSeaRun& run)
{
    const CCountry& country = *GetCountry();
    const int weight = m_landUnits.GetSize();
    for (const auto* node = GetUnit()->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
        const COwnerArea* area = AreaOf(FindMapProvince(node->value.GetProvince()));
        if (area == nullptr)
            continue;
        if (area->GetController().GetIndex() == country.GetCountryTag().GetIndex()) {
            run.Add(*area, false).wanted += weight;
            continue;
        }
        bool found = false;
        for (const auto* next = area->GetNeighbours().GetHead(); next; next = next->next) {
            if (next->value.area->GetController().GetIndex() == country.GetCountryTag().GetIndex()) {
                run.Add(*next->value.area, false).wanted += weight;
                found = true;
            }
        }
        if (!found)
            run.Add(*area, country.IsEnemy(area->GetController())).wanted += weight;
    }
}

// An area holding more divisions than it wants lets go of those bound for it
// farthest from the landing, or from their target without one.
void CAITacticalUnit::ReleaseSurplusShipments(CSeaRun& run)
{
    const CProvince* landing = FindMapProvince(GetUnit()->GetPlan().GetDebark());
    for (CSeaRun::CTarget& target : run.targets) {
        // Each pass clears the target of one unit, which then no longer matches, so the loop ends
        // even if the count cannot be brought down to the want.
        while (target.wanted < target.assigned) {
            CUnit* farthest = nullptr;
            const COwnerArea* farthestArea = nullptr;
            // Starts below zero so that a unit at distance 0 can still be picked.
            float farthestDistance = -10.0f;
            for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
                CUnit& unit = *node->value;
                const CProvince* location = unit.GetLocationProvince();
                const COwnerArea* own = AreaOf(GetHeadingOrLocation(unit));
                // Units already aboard are left alone, and a unit is let go only where its present
                // area is a target that wants divisions itself.
                if (run.TargetAreaOf(unit) != target.area || IsOnTransport(unit) || location == nullptr ||
                    run.Wanted(own) <= 0)
                    continue;
                const CProvince* from = landing != nullptr ? landing : FindMapProvince(run.TargetOf(unit));
                // If the plan lands in another area, all candidates get the same distance, and the
                // strict comparison below picks the first in the list. Without a landing, the
                // unit's own target serves; it exists, because TargetAreaOf has just found its
                // area.
                const float distance = landing != nullptr && AreaOf(landing) != target.area
                                           ? 10000.0f
                                           : from->GetDistanceTo(*location).Get();
                if (distance > farthestDistance) {
                    farthest = &unit;
                    farthestArea = own;
                    farthestDistance = distance;
                }
            }
            if (farthest == nullptr)
                break;
            run.posted |= run.Release(*this, *farthest, target.area, farthestArea);
        }
    }
}

void CAITacticalUnit::SortShippingAndFreeUnits(CSeaRun& run)
{
    const CCountry& country = *GetCountry();
    const CUnitPlan& plan = GetUnit()->GetPlan();
    const COwnerArea* landingArea = AreaOf(FindMapProvince(plan.GetDebark()));
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        const COwnerArea* targetArea = run.TargetAreaOf(unit);
        // A unit that may no longer ship to its target is released first. TargetOf then gives 0
        // below, so the same pass can list it as free.
        if (targetArea != nullptr && !IsOnTransport(unit) && !MayShipToArea(unit, *targetArea))
            run.posted |= run.Release(*this, unit, targetArea, AreaOf(GetHeadingOrLocation(unit)));
        const COwnerArea* ownArea = AreaOf(GetHeadingOrLocation(unit));
        const int target = run.TargetOf(unit);
        if (target > 0) {
            run.shipping.push_back(&unit);
            run.weight += unit.GetTransportWeight();
            // One division bound for the plan's landing is enough to keep the operation alive.
            if (target == plan.GetDebark() && landingArea != nullptr)
                run.ready = true;
            continue;
        }
        // Free means standing in, or heading for, an area we control that is not among the
        // targets, so taking the unit leaves no want unfilled.
        const bool outside = ownArea != nullptr && run.Find(ownArea) == nullptr &&
                             ownArea->GetController().GetIndex() == country.GetCountryTag().GetIndex();
        if (outside)
            run.free.push_back(&unit);
    }
}

// Enemy areas first, the least needy first, then friendly areas by need.
void CAITacticalUnit::EarmarkDivisions(CSeaRun& run)
{
    std::vector<CSeaRun::CTarget*> order;
    std::vector<CSeaRun::CTarget*> friendly;
    for (CSeaRun::CTarget& target : run.targets)
        CSeaRun::InsertByNeed(target.enemy ? order : friendly, target, !target.enemy);
    // Turns the order by falling need into least needy first. Enemy areas of equal need are
    // thereby reversed as well.
    std::reverse(order.begin(), order.end());
    const CSeaRun::CTarget* firstFriendly = friendly.empty() ? nullptr : friendly.front();
    order.insert(order.end(), friendly.begin(), friendly.end());
    const COwnerArea* mainArea = GetTheatre() != nullptr ? GetMainSeaArea() : nullptr;
    for (CSeaRun::CTarget* target : order) {
        int need = CSeaRun::NeedOf(*target);
        // The need at which shipping to this area stops. An enemy area is filled down to 1, but a
        // friendly one only down to its original need.
        const int stored = target->enemy ? 1 : need;
        const bool first = mainArea != nullptr ? target->area == mainArea : target == firstFriendly;
        // A friendly area that is contested or comes first may take in the free units beyond its
        // need, even when that need is zero or negative.
        const bool raise = !target->enemy && !run.free.empty() && need < static_cast<int>(run.free.size()) &&
                           (IsAreaContested(*target->area) || first);
        if (raise)
            need = static_cast<int>(run.free.size());
        if (need <= 0)
            continue;
        CProvince* destination = target->enemy ? FindLandingPort(*target->area) : FindGatheringPort(*target->area);
        if (destination == nullptr)
            continue;
        // An enemy area needing 3 gets up to three divisions. A friendly one needing 3 gets one,
        // as need then falls below stored; raised to 7 by seven free units, it gets up to five,
        // for 7 down to 3.
        while (need >= std::max(stored, 1)) {
            CUnit* unit = ChooseDivisionToShip(run, *target->area, target->enemy);
            if (unit == nullptr)
                break;
            const COwnerArea* from = AreaOf(GetHeadingOrLocation(*unit));
            // A division that can reach the port by itself is ordered there and gets no shipping
            // target, so it adds no transport weight.
            if (unit->CanReach(*destination, true, true)) {
                run.posted |= GetCountryAI().MoveUnit(*unit, destination->GetId(), 0, false, false);
            } else {
                run.posted |= run.SetTarget(*this, *unit, destination->GetId());
                run.shipping.push_back(unit);
                run.weight += unit->GetTransportWeight();
                // Without this, an operation whose only divisions were earmarked just now would be
                // reset by PlanSeaTransport.
                run.ready |= destination->GetId() == GetUnit()->GetPlan().GetDebark();
            }
            run.free.erase(std::remove(run.free.begin(), run.free.end(), unit), run.free.end());
            run.Shift(from, target->area);
            // A marching division has no shipping target to give it away, so this list is what
            // keeps it from being chosen again in this run.
            run.chosen.push_back(unit);
            --need;
        }
    }
}

// Picks the land unit with the highest score for the area, or null if none scores above 0. On
// equal scores the earlier unit in the list stays.
CUnit* CAITacticalUnit::ChooseDivisionToShip(CSeaRun& run, const COwnerArea& target, bool enemy) const
{
    const CCountry& country = *GetCountry();
    CUnit* best = nullptr;
    float bestScore = 0.0f;
    const COwnerArea* mainArea = GetMainSeaArea();
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        const COwnerArea* area = AreaOf(GetHeadingOrLocation(unit));
        const CArmy* army = unit.AsArmy();
        // Passed over are units already bound, aboard or chosen, those that may not go or can
        // march there, and those whose present area wants divisions but has none to spare.
        if (army == nullptr || area == nullptr || run.TargetOf(unit) > 0 || IsOnTransport(unit) ||
            std::find(run.chosen.begin(), run.chosen.end(), &unit) != run.chosen.end() ||
            !MayShipToArea(unit, target) || ReachesOverLand(*area, target, country) ||
            (run.Wanted(area) >= 1 && run.Surplus(area) <= 0))
            continue;
        // For an enemy area, units of this class are left out while the agent has transport
        // aircraft.
        if (enemy && army->GetCompositionType() == kParatrooperClass && !m_transportAirUnits.IsEmpty())
            continue;
        // The agent's own unit goes nowhere but to the main area.
        if (&unit == GetUnit() && &target != mainArea)
            continue;
        float score = 0.0f;
        if (ScoreDivisionToShip(run, unit, *area, target, enemy, score) && score > bestScore) {
            bestScore = score;
            best = &unit;
        }
    }
    return best;
}

// False for a headquarters that may not go.
bool CAITacticalUnit::ScoreDivisionToShip(CSeaRun& run, const CUnit& unit, const COwnerArea& area,
                                          const COwnerArea& target, bool enemy, float& score) const
{
    const CCountry& country = *GetCountry();
    const bool enemyBeside = HasEnemyNeighbour(area, country);
    score = static_cast<float>(run.Surplus(&area));
    // Large enough to put a free unit before the others in ordinary cases, although the factors at
    // the end scale it too.
    if (std::find(run.free.begin(), run.free.end(), &unit) != run.free.end())
        score += kFreeUnitBonus;
    const float garrison = GetGarrisonSuitability(unit);
    if (enemy)
        score += GetInvasionSuitability(unit);
    else if (IsAreaContested(target))
        score += enemyBeside ? 0.0f : 101.0f - garrison;
    else
        score += enemyBeside ? garrison : 0.0f;
    if (target.GetNeighbours().IsEmpty())
        score += 2.0f * garrison;
    // A unit above division level follows its armies: it may go only if all its army children are
    // bound for the same area. Without such children it may go only to the main area.
    if (unit.GetLevel() < kDivisionLevel) {
        int children = 0;
        for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next) {
            if (!node->value->IsArmy())
                continue;
            if (!IsBoundFor(run, *node->value, target))
                return false;
            ++children;
        }
        if (children == 0 && &target != GetMainSeaArea())
            return false;
        score += children > 0 ? kBoundBonus : 0.0f;
    }
    // Keeps formations together: 100 if the parent is bound for the area too, and 50 for each
    // other army under that parent that is.
    if (const CUnit* parent = unit.GetParent()) {
        score += IsBoundFor(run, *parent, target) ? kBoundBonus : 0.0f;
        for (const auto* node = parent->GetChildren().GetHead(); node; node = node->next) {
            if (node->value != &unit && node->value->IsArmy() && IsBoundFor(run, *node->value, target))
                score += kSiblingBoundBonus;
        }
    }
    // Applied last, so it scales all bonuses above. A score of 80 becomes 160 for an AI garrison
    // and 20 for another unit in or heading for a front province.
    if (enemyBeside) {
        const CProvince* heading = GetHeadingOrLocation(unit);
        if (unit.IsAIGarrison())
            score *= 2.0f;
        else if (heading != nullptr && heading->IsFrontProvince(false))
            score *= 0.25f;
    }
    return true;
}

// Its shipping target, or where it marches, lies in the area.
bool CAITacticalUnit::IsBoundFor(const CSeaRun& run, const CUnit& unit, const COwnerArea& area) const
{
    return run.TargetAreaOf(unit) == &area || AreaOf(GetCountryAI().GetDestination(unit)) == &area;
}

// The landing target most of the earmarked divisions serve, from the port
// of the area most of them wait in.
void CAITacticalUnit::StartSeaOperation(CSeaRun& run)
{
    // Needs both something to lift and a fleet to lift it, otherwise the plan stays without ports.
    if (m_transportWeightNeeded <= 0 || m_transportFleets.IsEmpty())
        return;
    std::vector<int> tried;
    for (;;) {
        int best = 0;
        int bestScore = 0;
        // Scores add up over all divisions sharing a landing. Three that each score 14 give 42 and
        // beat four that each score 4, giving 16.
        for (CUnit* unit : run.shipping) {
            const int target = run.TargetOf(*unit);
            if (std::find(tried.begin(), tried.end(), target) != tried.end())
                continue;
            int score = 0;
            for (CUnit* other : run.shipping) {
                if (run.TargetOf(*other) == target)
                    score += ScoreShippingUnit(run, *other);
            }
            if (score > bestScore) {
                bestScore = score;
                best = target;
            }
        }
        // Every shipping unit scores at least 1, so best stays 0 only when all targets have been
        // tried. No landing is then expected to be found, and the search ends.
        const CProvince* landing = FindMapProvince(best);
        if (landing == nullptr)
            return;
        if (const CProvince* port = ChooseEmbarkationPort(run, *landing)) {
            run.posted |= GetCountryAI().Post(CSetPlanTransportStateCommand(*GetUnit(), port->GetId(), best));
            return;
        }
        // No area offered a port for this landing, so the next round passes over it. One more
        // target is excluded each time, which bounds the loop.
        tried.push_back(best);
    }
}

int CAITacticalUnit::ScoreShippingUnit(CSeaRun& run, const CUnit& unit) const
{
    const COwnerArea* area = AreaOf(GetHeadingOrLocation(unit));
    const CProvince* target = FindMapProvince(run.TargetOf(unit));
    // A division standing where none are wanted counts 4 instead of 1. Objectives in its area add
    // 3 and an enemy-held landing adds 10, so the range is 1 to 17.
    int score = run.Wanted(area) < 1 ? 4 : 1;
    if (run.ObjectivesOf(area) > 0)
        score += 3;
    if (target != nullptr && GetCountry()->IsEnemy(target->GetController()))
        score += 10;
    return score;
}

const CProvince* CAITacticalUnit::ChooseEmbarkationPort(CSeaRun& run, const CProvince& landing) const
{
    std::vector<std::pair<const COwnerArea*, int>> counts;
    for (CUnit* unit : run.shipping) {
        const COwnerArea* area = AreaOf(GetHeadingOrLocation(*unit));
        // A division already in the landing's own area needs no crossing there and has no say in
        // the port.
        if (run.TargetOf(*unit) != landing.GetId() || area == nullptr || area == landing.GetOwnerArea())
            continue;
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == area; });
        if (found == counts.end())
            counts.emplace_back(area, 1);
        else
            ++found->second;
    }
    const CProvince* port = nullptr;
    int bestCount = 0;
    for (const auto& [area, count] : counts) {
        // An area displaces the best one only if it has more divisions and also a usable port. If
        // five wait where no port is found and three where one is, the three decide.
        if (count <= bestCount)
            continue;
        if (const CProvince* found = FindEmbarkationPort(*area, landing, m_landUnits)) {
            port = found;
            bestCount = count;
        }
    }
    return port;
}

// The earmarked divisions gather and board at the port; fleets come until
// they can lift them, and a loaded fleet is sent off. A division bound by
// sea waits where it stands or heads, even for a beachhead we hold: counted
// at its landing, it would never board at the port.
void CAITacticalUnit::RunSeaOperation(CSeaRun& run)
{
    const CUnitPlan& plan = GetUnit()->GetPlan();
    CProvince* port = FindMapProvince(plan.GetEmbark());
    if (port == nullptr)
        return;
    int weight = 0;
    for (CUnit* unit : run.shipping) {
        // Only divisions for this landing, in or heading for the port's area, may board. Those
        // fighting or retreating are neither ordered nor counted in the weight.
        if (run.TargetOf(*unit) != plan.GetDebark() ||
            AreaOf(GetHeadingOrLocation(*unit)) != port->GetOwnerArea() || IsOnTransport(*unit) ||
            unit->IsInCombat() || unit->IsRetreating())
            continue;
        // Counted before the division reaches the port, so the fleets are called while it is still
        // on its way.
        weight += unit->GetTransportWeight();
        if (unit->GetLocationProvince() == port)
            run.posted |= LoadOnTransport(*unit);
        else
            run.posted |= GetCountryAI().MoveUnit(*unit, port->GetId(), 0, false, false);
    }
    CallTransportsTo(run, *port, weight);
    for (const auto* node = m_transportFleets.GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        // Only a fleet lying in the port without an order is handled.
        if (GetCountryAI().GetOrderTargetProvince(fleet) != 0 || fleet.GetLocationProvince() != port)
            continue;
        // Merging comes before departure: if fleets were consolidated, sending one off is left to
        // a later run.
        if (ConsolidateTransports())
            run.posted = true;
        else
            run.posted |= HandleLoadedTransport(fleet);
        // One fleet per run is dealt with; further idle fleets in the port wait for the next.
        break;
    }
}

void CAITacticalUnit::CallTransportsTo(CSeaRun& run, const CProvince& port, int weight)
{
    int capacity = 0;
    std::vector<CUnit*> away;
    for (const auto* node = m_transportFleets.GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        const int heading = GetCountryAI().GetOrderTargetProvince(fleet);
        // Fleets already in the port or ordered there count towards the lift, so they are not
        // called twice. Idle ones elsewhere may be called, and those with another order are left
        // to it.
        if (fleet.GetLocationProvince() == &port || heading == port.GetId())
            capacity += fleet.GetTransportCapacity();
        else if (heading == 0)
            away.push_back(&fleet);
    }
    // With a weight of 30, 10 at hand and two idle fleets of 12 each, both are called: 22 is still
    // too little and 34 ends the loop.
    while (weight > capacity) {
        auto nearest = away.end();
        float nearestDistance = kFarAway;
        for (auto fleet = away.begin(); fleet != away.end(); ++fleet) {
            const CProvince* here = (*fleet)->GetLocationProvince();
            // A fleet without a location gets kFarAway, and as the comparison below is strict, it
            // is not called.
            const float distance = here != nullptr ? here->GetNavalDistanceTo(port).Get() / 1000.0f : kFarAway;
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = fleet;
            }
        }
        if (nearest == away.end())
            return;
        run.posted |= GetCountryAI().MoveUnit(**nearest, port.GetId(), 0, false, false);
        capacity += (*nearest)->GetTransportCapacity();
        away.erase(nearest);
    }
}

// The theatre's largest area, the first in the list on a tie. Without a theatre it is the area the
// agent's unit stands in, not the one it is heading for. Null if there is no such area, so callers
// must allow for that.
const COwnerArea* CAITacticalUnit::GetMainSeaArea() const
{
    if (const CTheatre* theatre = GetTheatre()) {
        const COwnerArea* main = nullptr;
        for (const auto* node = theatre->GetAreas().GetHead(); node; node = node->next) {
            if (main == nullptr || node->value->GetSize() > main->GetSize())
                main = node->value;
        }
        return main;
    }
    return AreaOf(GetUnit() != nullptr ? GetUnit()->GetLocationProvince() : nullptr);
}
