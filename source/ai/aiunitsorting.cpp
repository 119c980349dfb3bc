// A unit agent's order of battle: its working lists of units, the command
// level and place of its headquarters, the agents and areas of the
// headquarters below it and the balanced tree of its divisions.

#include <algorithm>
#include <vector>

#include "morvanelib/core/prefetch.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/units/order.h"
#include "source/units/organisationcommands.h"
#include "source/units/plancommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitprefetch.h"

namespace
{

constexpr int kHeadquartersClass = 0;
constexpr int kAirborneClass = 8;
constexpr int kTheatreLevel = 0;
// Upper limit on the direct subordinates DistributeUnits lets a headquarters have. A present
// parent may be at the limit and keep its units, while a new receiver must still be within it
// after taking one more.
constexpr int kMaxSubordinates = 4;
// Stands in for a distance that cannot be measured, such as when a unit has no province.
// DistributeUnits starts its minimum from this value with a strict comparison, so a receiver
// without a known place is never picked there.
constexpr TDistance kFarAway = 1000000 * kKilometres;
// Starting minimum for the area and objective searches. It lies above kFarAway, so in those
// searches even an unmeasurable distance can still win when nothing better exists.
constexpr TDistance kVeryFarAway = 10000000 * kKilometres;
constexpr TDistance kTakenPenalty = 1000 * kKilometres;
constexpr TDistance kObjectiveLoadPenalty = 20 * kKilometres;

TDistance Distance(const CProvince& from, const CProvince& to)
{
    return from.GetDistanceTo(to).GetRaw();
}

TDistance Distance(const CProvince& from, int toId)
{
    return from.GetDistanceTo(toId).GetRaw();
}

// Gives -1 for anything that is not an army, a value that equals neither of the class constants,
// so callers can compare without testing the unit type first. The const_cast is there only to
// reach AsArmy; nothing is changed through it.
int CompositionOf(const CUnit& unit)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    return army != nullptr ? army->GetCompositionType() : -1;
}

// A headquarters with no children does not count, so a lone one is sorted and given objectives
// like an ordinary formation.
bool IsHeadquartersArmy(const CUnit& unit)
{
    return unit.IsArmy() && !unit.GetChildren().IsEmpty() && CompositionOf(unit) == kHeadquartersClass;
}

// Every brigade keeps a tenth of its strength and all its organisation.
bool IsReady(const CUnit& unit)
{
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& brigade = *node->value;
        if (brigade.GetStrength() < brigade.GetMaxStrength(false) * CFixedPoint(0.1f))
            return false;
        // Integer factors express "more than 99.9 percent" without a rounded fraction. With a
        // maximum of 30, a brigade at 29.97 still fails. One failing brigade makes the whole unit
        // unready.
        if (brigade.GetOrganisation() * CFixedPoint(1000) <= brigade.GetMaxOrganisation(false) * CFixedPoint(999))
            return false;
    }
    return true;
}

bool PassesReadiness(const CUnit& unit, CFixedPoint threshold)
{
    return IsReady(unit) && unit.GetStrengthFraction() >= threshold;
}

// Subordinates one level below the unit.
int CountDirectSubordinates(const CUnit& unit)
{
    int count = 0;
    // Children that skip a level are left out: under a level 2 unit a level 3 child counts and a
    // level 4 child does not. DistributeUnits measures the free room of a headquarters with this
    // number.
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
        count += node->value->GetLevel() == unit.GetLevel() + 1 ? 1 : 0;
    return count;
}

TDistance UnitDistance(const CUnit& a, const CUnit& b)
{
    const CProvince* from = a.GetLocationProvince();
    const CProvince* to = b.GetLocationProvince();
    return from != nullptr && to != nullptr ? Distance(*from, *to) : kFarAway;
}

// Ids of zero or less mean no province, which lets callers pass an absent order target or
// adjacency straight in and test the result for null.
const CProvince* ProvinceOfId(int id)
{
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

// The hand-over check reads the army's province, seldom in the cache, from
// its owner area on, which shares a line with the province's unit list.
void PrefetchOwnerAreaLine(const CUnit& unit)
{
    if (const CProvince* province = unit.GetLocationProvince())
        Prefetch(&province->GetUnits());
}

bool AreAdjacent(const CProvince& a, const CProvince& b)
{
    const CProvinceTemplate* shape = a.GetTemplate();
    if (shape == nullptr)
        return false;
    // A negative index means the two provinces do not touch. The test reads the template of the
    // first province alone, and an impassable border counts as no border.
    const int index = shape->GetAdjacencyIndex(b.GetId());
    return index >= 0 && shape->GetAdjacency(index).kind != kAdjacencyImpassable;
}

} // namespace

// The lists hold plain pointers to units, so emptying them destroys no unit. SortUnits calls this
// before its own early return, so without a unit or country the lists stay empty rather than
// stale.
void CAIUnit::EmptyUnitLists()
{
    for (CList<CUnit*>* list : {&m_availableDivisions, &m_subCommands, &m_reserveDivisions, &m_paratroopDivisions,
                                &m_landUnits, &m_airUnits, &m_transportAirUnits, &m_fleets, &m_transportFleets})
        list->RemoveAllKeepingNodes();
}

// Turns the power ratio of the plan into the strength share a division needs to stay in the line:
// the stronger side can afford to be choosy, the weaker one must accept worn divisions. Powers of
// 8 against 5 give 1.6 and so 0.6; 3 against 5 give 0.6 and so 0.4.
CFixedPoint CAIUnit::GetReadinessThreshold(const CUnit& planUnit)
{
    const CUnitPlan& plan = planUnit.GetPlan();
    const CFixedPoint zero;
    // Without enemy power there is nothing to divide by, so our own power is used as the ratio.
    const CFixedPoint ratio =
        plan.GetTheirPower() > zero ? plan.GetOurPower() / plan.GetTheirPower() : plan.GetOurPower();
    // The outer bounds must be tested before the inner ones, since a ratio above 2 is also above
    // 1.5. The comparisons are strict, so exactly 2 falls through to 0.6 and exactly 0.75 to the
    // middle value.
    if (ratio > CFixedPoint(2))
        return CFixedPoint(0.7f);
    if (ratio > CFixedPoint(1.5f))
        return CFixedPoint(0.6f);
    if (ratio < CFixedPoint(0.5f))
        return CFixedPoint(0.3f);
    if (ratio < CFixedPoint(0.75f))
        return CFixedPoint(0.4f);
    return CFixedPoint(0.5f);
}

void CAIUnit::SortAvailableOrReserve(CUnit& army, CFixedPoint threshold)
{
    // Away from the front all armies are available, whatever their state. At the front, worn
    // divisions are held back, and airborne ones are held back even when fully ready, until
    // RecallFromReserve brings them forward.
    if (m_atFront && (!PassesReadiness(army, threshold) || CompositionOf(army) == kAirborneClass)) {
        army.SetAIReserve(true);
        m_reserveDivisions.AddTail(&army);
    } else {
        m_availableDivisions.AddTail(&army);
    }
}

// A division in a cut-off or single-province area at another theatre's
// front serves that theatre.
static bool HandsOver(const CAIUnit& agent, const CUnit& army, const CList<CProvince*>& pockets, CUnit*& receiver)
{
    // The agent first: the army's province is seldom in the cache.
    if (!agent.HasTheatre())
        return false;
    const CProvince* location = army.GetLocationProvince();
    if (location == nullptr || location->GetOwnerArea() == nullptr)
        return false;
    // An area of exactly one province counts as a pocket by itself; a larger one needs the
    // province to be in the list the caller passes in.
    if (location->GetOwnerArea()->GetSize() != 1 && !pockets.Contains(const_cast<CProvince*>(location)))
        return false;
    if (!location->IsFrontProvince(false))
        return false;
    // Theatres are compared by id first, so the lookup and cast below are spared for armies
    // already standing in the agent's own theatre.
    const CID& theirs = location->GetTheatre();
    const CTheatre* own = agent.GetTheatre();
    if (own != nullptr && own->GetID() == theirs)
        return false;
    auto* theatre = dynamic_cast<CTheatre*>(LookupPersistentObject(theirs));
    if (theatre == nullptr || theatre->GetCountry().GetIndex() != agent.GetCountryTag().GetIndex())
        return false;
    // The receiver is written only at this last step, so callers may read it only after a true
    // result. A theatre without a headquarters unit gives false, and the army stays where it is.
    receiver = dynamic_cast<CUnit*>(theatre->GetHeadquarters());
    return receiver != nullptr;
}

// Rebuilds the lists from the units the country agent assigns to this one. Land, air and naval
// lists are filled in one pass. A theatre agent also sorts its armies for duty in that pass, while
// an agent without a theatre afterwards sorts only the direct children of its unit. The reserve is
// balanced last, once both division lists are complete.
void CAIUnit::SortUnits()
{
    EmptyUnitLists();
    const CCountry* country = GetCountry();
    if (m_unit == nullptr || country == nullptr)
        return;
    const CFixedPoint threshold = GetReadinessThreshold(*m_unit);
    const std::vector<CUnit*>& controlled = m_countryAI.GetUnitsControlledBy(*country, *this);
    // Mirrors the conditions under which HandsOver gets as far as reading the province, so no
    // prefetch is spent on units whose province would not be looked at.
    const bool handsOver = HasTheatre() && IsComputerControlled();
    const auto prefetchProvince = [handsOver](const CUnit& unit) {
        if (handsOver && unit.IsArmy())
            PrefetchOwnerAreaLine(unit);
    };
    ForEachUnitPrefetched(controlled, [this, threshold](CUnit& unit) {
        if (unit.IsArmy()) {
            CUnit* receiver = nullptr;
            if (IsComputerControlled() && HandsOver(*this, unit, m_pocketProvinces, receiver)) {
                PostTransfer(unit, *receiver);
                // Leaves the lambda for this unit only. An army handed over enters none of the
                // lists, so this agent gives it no further work in this pass.
                return;
            }
            // The flag is cleared before the sorting below, which sets it again for divisions that
            // go into reserve. In the other order a fresh reserve mark would be lost.
            unit.SetAIReserve(false);
            m_landUnits.AddTail(&unit);
            if (CompositionOf(unit) == kAirborneClass)
                m_paratroopDivisions.AddTail(&unit);
        } else if (unit.IsNavy()) {
            m_fleets.AddTail(&unit);
            const auto* fleet = static_cast<const CNavy*>(&unit);
            const CFixedPoint fit(0.9f);
            // A fleet with troops aboard remains a transport however damaged it is, so its cargo
            // is not forgotten. An empty one needs at least 0.9 of both strength and organisation.
            if (unit.GetTransportCapacity() > 0 &&
                (!fleet->GetLoadedUnits().IsEmpty() ||
                 (unit.GetStrengthFraction() >= fit && unit.GetOrganisationFraction() >= fit)))
                m_transportFleets.AddTail(&unit);
        } else if (unit.IsAir()) {
            const CFixedPoint range = unit.GetStatistics().GetStatistic(kStatRange);
            // Insertion from the tail keeps the air list in ascending order of range. With ranges
            // 300 and 700 listed, a unit of 500 passes the 700 and goes in behind the 300. Equal
            // ranges keep their order of arrival, and running off the head means the new unit has
            // the shortest range.
            auto* behind = m_airUnits.GetTail();
            while (behind != nullptr && behind->value->GetStatistics().GetStatistic(kStatRange) > range)
                behind = behind->prev;
            if (behind == nullptr)
                m_airUnits.AddHead(&unit);
            else
                m_airUnits.InsertAfter(&unit, behind);
            if (unit.GetTransportCapacity() > 0)
                m_transportAirUnits.AddTail(&unit);
        }
        if (HasTheatre() && unit.IsArmy() && !IsUnitCommitted(unit)) {
            if (IsHeadquartersArmy(unit))
                m_subCommands.AddTail(&unit);
            else
                SortAvailableOrReserve(unit, threshold);
        }
    }, prefetchProvince);
    if (!HasTheatre()) {
        for (const auto* node = m_unit->GetChildren().GetHead(); node; node = node->next) {
            CUnit& child = *node->value;
            if (!child.IsArmy() || IsUnitCommitted(child))
                continue;
            // A childless unit without an agent is a division to command directly; one with both
            // children and an agent is a subordinate command. The two mixed cases go into neither
            // list.
            const bool leaf = child.GetChildren().IsEmpty();
            if (child.GetAIUnit() == nullptr && leaf)
                SortAvailableOrReserve(child, threshold);
            else if (child.GetAIUnit() != nullptr && !leaf)
                m_subCommands.AddTail(&child);
        }
        // If the agent's unit is itself a fighting formation, it is its own available division. It
        // is added directly, without the readiness test, and so cannot land in reserve here.
        if (CompositionOf(*m_unit) != kHeadquartersClass)
            m_availableDivisions.AddTail(m_unit);
    }
    RecallFromReserve(threshold);
    m_invasionTargets.RemoveAll();
    for (const auto* node = m_transportFleets.GetHead(); node; node = node->next) {
        const COrder* order = node->value->GetOrder();
        if (order != nullptr && order->GetType() == kKeywordInvasion && order->GetTargetProvince() != nullptr)
            m_invasionTargets.AddTail(order->GetTargetProvince());
    }
}

void CAIUnit::RecallFromReserve(CFixedPoint threshold)
{
    // Recall asks for half the strength share used when sorting: at a threshold of 0.6, a division
    // with 0.3 of its strength may return. IsReady still applies in full, so a shortage of
    // organisation is not excused.
    const CFixedPoint recallShare = threshold * CFixedPoint(0.5f);
    // Keeps the reserve to at most half the available count, in whole numbers. With 5 available
    // and 3 in reserve, 2 is less than 3, so one is recalled; then 6 / 2 = 3 is not less than 2
    // and the loop ends. Each turn moves one division or returns, so it cannot run forever.
    while (m_availableDivisions.GetSize() / 2 < m_reserveDivisions.GetSize()) {
        CUnit* best = nullptr;
        CFixedPoint bestScore;
        for (const auto* node = m_reserveDivisions.GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            if (!PassesReadiness(unit, recallShare))
                continue;
            // The extra point puts airborne divisions ahead of others of similar or better
            // strength: one at 0.6 scores 1.6 against 1.0 for a full-strength ordinary division.
            const CFixedPoint score =
                unit.GetStrengthFraction() + CFixedPoint(CompositionOf(unit) == kAirborneClass ? 1 : 0);
            if (score > bestScore) {
                best = &unit;
                bestScore = score;
            }
        }
        if (best == nullptr)
            return;
        m_reserveDivisions.Remove(best);
        best->SetAIReserve(false);
        m_availableDivisions.AddTail(best);
    }
}

// Lower numbers are higher commands, so a larger area asks for a smaller level: 5 provinces give
// 3, 10 give 2, 29 give 1 and 30 give 0. An active plan takes precedence over the theatre, and
// with neither the answer is the lowest command, 3.
int CAIUnit::GetWantedCommandLevel() const
{
    int provinces = 0;
    if (m_unit != nullptr && m_unit->GetPlan().IsActive()) {
        provinces = m_unit->GetPlan().GetOperationsArea().GetSize();
    } else if (const CTheatre* theatre = GetTheatre()) {
        provinces = theatre->GetProvinces().GetSize();
    } else {
        return 3;
    }
    if (provinces <= 5)
        return 3;
    if (provinces <= 10)
        return 2;
    return provinces < 30 ? 1 : 0;
}

void CAIUnit::CountUnitsAtProvince(const CProvince& province, const CList<CUnit*>& units, int& count,
                                   int& present, bool allLevels) const
{
    const CCountry* country = GetCountry();
    for (const auto* node = units.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        if (!unit.IsArmy() || (!allLevels && unit.GetLevel() != kDivisionLevel))
            continue;
        const CProvince* heading = ProvinceOfId(m_countryAI.GetOrderTargetProvince(unit));
        if (unit.GetLocationProvince() == &province) {
            // A unit under orders to a province not held by an enemy is about to leave and is not
            // counted. One ordered against an enemy-held province still counts here, since it has
            // yet to win its way in.
            if (heading != nullptr && country != nullptr && !country->IsEnemy(heading->GetController()))
                continue;
            ++count;
            ++present;
        } else if (heading == &province) {
            // Units on their way count toward the total but not toward those present, so count is
            // never raised by less than present.
            ++count;
        }
    }
}

namespace
{

// How the headquarters province candidate lies to the area.
struct CAreaRelation
{
    bool inArea = false;
    bool adjacent = false;
    TDistance average = 0;
};

CAreaRelation RelateToArea(const CProvince& candidate, const CList<CProvince*>& area)
{
    CAreaRelation relation;
    TDistance sum = 0;
    for (const auto* node = area.GetHead(); node; node = node->next) {
        relation.inArea = relation.inArea || node->value == &candidate;
        // Adjacency is asked from the candidate's side, and touching a single province of the area
        // is enough.
        relation.adjacent = relation.adjacent || AreAdjacent(candidate, *node->value);
        sum += Distance(candidate, *node->value);
    }
    // An empty area gives zero rather than a division by zero. ChooseHeadquartersProvince skips
    // candidates with an average of zero.
    relation.average = area.IsEmpty() ? 0 : sum / area.GetSize();
    return relation;
}

bool BordersForeignLand(const CProvince& province)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    for (int i = 0; shape != nullptr && i < shape->GetAdjacencyCount(); ++i) {
        const CProvince* other = ProvinceOfId(shape->GetAdjacency(i).province);
        // Compares controllers, not hostility, so land held by a friendly country counts as
        // foreign too. Sea provinces are ignored.
        if (other != nullptr && other->IsLand() && other->GetController() != province.GetController())
            return true;
    }
    return false;
}

} // namespace

// Scores each candidate by closeness to the agent's area and then scales the score down for
// drawbacks. A theatre supplies its own provinces as candidates; otherwise they come from the
// owner area of the first province in the plan's operations area. The top command of a theatre
// leaves the choice to the theatre itself.
CProvince* CAIUnit::ChooseHeadquartersProvince(int level) const
{
    const CList<CProvince*>* candidates = nullptr;
    if (const CTheatre* theatre = GetTheatre()) {
        if (level == kTheatreLevel)
            return theatre->PickHeadquartersProvince();
        candidates = &theatre->GetProvinces();
    } else {
        const CList<CProvince*>* area = m_unit != nullptr ? &m_unit->GetPlan().GetOperationsArea() : nullptr;
        if (area == nullptr || area->IsEmpty() || area->GetHeadData()->GetOwnerArea() == nullptr)
            return nullptr;
        candidates = &area->GetHeadData()->GetOwnerArea()->GetProvinces();
    }
    // The present location is the fallback, so a headquarters stays put when no candidate can be
    // scored.
    CProvince* best = m_unit != nullptr ? m_unit->GetLocationProvince() : nullptr;
    if (best == nullptr)
        best = candidates->IsEmpty() ? nullptr : candidates->GetHeadData();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return best;
    CFixedPoint bestScore(-1);
    const CFixedPoint half(0.5f);
    const CFixedPoint hundredth(0.01f);
    for (const auto* node = candidates->GetHead(); node; node = node->next) {
        CProvince& candidate = *node->value;
        int count = 0;
        int present = 0;
        CountUnitsAtProvince(candidate, country->GetUnits(), count, present, true);
        const CAreaRelation relation = RelateToArea(candidate, m_areaProvinces);
        if (relation.average <= 0)
            continue;
        // The raw average is turned back into a fixed-point number before dividing. An average of
        // 200 gives 500; with three units counted there the crowding factor 1 - 3/15 = 0.8 brings
        // it to 400, and lying inside the area would cut that to 4.
        CFixedPoint score = CFixedPoint(100000) / CFixedPoint::FromRawSaturated(relation.average);
        // Levels 2 and 3 want to sit right beside their area, while higher commands want to stand
        // off from it. The wrong position halves the score but does not rule the province out.
        if ((level >= 2 && !relation.adjacent) || (level < 2 && relation.adjacent))
            score *= half;
        if (BordersForeignLand(candidate))
            score *= half;
        if (relation.inArea)
            score *= hundredth;
        // Crowding lowers the score in equal steps, reaching zero at fifteen units counted,
        // including those on their way.
        score *= CFixedPoint(1) - CFixedPoint(count) / CFixedPoint(15);
        if (!HasInfrastructure(candidate))
            score *= hundredth;
        if (score > bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    return best;
}

bool CAITacticalUnit::UpdateCommandStructure(bool structureHour)
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !unit->IsArmy() || unit->GetChildren().IsEmpty())
        return false;
    bool changed = false;
    const int wanted = GetWantedCommandLevel();
    // Only an agent without a parent raises its own headquarters, and the change goes one way: a
    // unit already at or above the wanted command is left alone.
    if (GetParent() == nullptr && unit->GetLevel() > wanted && IsComputerControlled()) {
        GetCountryAI().Post(CSetCommandLevel(*unit, wanted));
        changed = true;
    }
    if (m_targetProvince == nullptr || m_structureResult)
        m_targetProvince = ChooseHeadquartersProvince(unit->GetLevel());
    if (HasTheatre())
        return changed;
    for (const auto* node = unit->GetChildren().GetHead(); node; node = node->next) {
        CUnit* child = node->value;
        // Children that already have an agent are passed over, so repeated calls do not create a
        // second one. Divisions and anything below get none, because this agent commands them
        // directly.
        if (child->GetAIUnit() != nullptr || child->GetLevel() >= kDivisionLevel)
            continue;
        auto* agent = new CAITacticalUnit(GetCountryAI());
        agent->SetParent(this);
        AddChild(agent);
        agent->Activate();
        agent->AttachUnit(child);
    }
    if (!structureHour || !unit->GetPlan().IsActive())
        return changed;
    // Both results are stored before they are combined. Calling the second inside the ||
    // expression would skip it whenever the first returned true.
    const bool areas = AssignOperationAreas();
    const bool objectives = AssignObjectives();
    return areas || objectives || changed;
}

// Walks the unit and all its descendants with a queue, level by level. The unit itself is always
// taken first, so the divisor is at least one.
TDistance CAIUnit::GetAverageDistance(const CUnit* unit, int provinceId)
{
    if (unit == nullptr)
        return kFarAway;
    TDistance sum = 0;
    int taken = 0;
    CList<const CUnit*> open;
    open.AddTail(unit);
    while (!open.IsEmpty()) {
        const CUnit* next = open.GetHeadData();
        open.RemoveHead();
        ++taken;
        if (next->IsArmy() && next->GetLocationProvince() != nullptr)
            sum += Distance(*next->GetLocationProvince(), provinceId);
        for (const auto* node = next->GetChildren().GetHead(); node; node = node->next)
            open.AddTail(node->value);
    }
    return sum / taken;
}

bool CAIUnit::AssignOperationAreas()
{
    // Reads m_unit without a null test; UpdateCommandStructure has already checked the unit before
    // it calls this.
    if (HasTheatre() || m_areaProvinces.IsEmpty() || m_unit->GetLevel() >= kDivisionLevel)
        return false;
    std::vector<CUnit*> children;
    std::vector<int> weights;
    int total = 0;
    for (const auto* node = m_unit->GetChildren().GetHead(); node; node = node->next) {
        if (!node->value->IsArmy())
            continue;
        children.push_back(node->value);
        weights.push_back(node->value->CountSubUnitsRecursive(true, false));
        total += weights.back();
    }
    if (children.empty())
        return false;
    const int area = m_areaProvinces.GetSize();
    std::vector<int> shares;
    // Hands the fractions on from child to child so that rounding down loses no whole province.
    // Weights 3, 3 and 2 over 4 provinces give 1.5, 1.5 and 1: the first gets 1 and leaves 0.5,
    // the second fills the carry and gets 2, the third gets 1.
    CFixedPoint carry;
    for (int weight : weights) {
        const CFixedPoint exact = total > 0 ? CFixedPoint(weight) * CFixedPoint(area) / CFixedPoint(total)
                                            : CFixedPoint();
        int share = static_cast<int>(exact.GetRaw() / CFixedPoint::GetScale());
        carry += CFixedPoint::FromRawSaturated(exact.GetRaw() % CFixedPoint::GetScale());
        if (carry >= CFixedPoint(1)) {
            carry -= CFixedPoint(1);
            ++share;
        }
        // Even a child with no weight gets one province, so the shares can add up to more than the
        // area. The penalty for taken provinces, rather than a ban, lets children overlap in that
        // case.
        shares.push_back(std::max(share, 1));
    }
    CList<CProvince*> taken;
    bool changed = false;
    // Runs from the last child to the first, and each choice makes its provinces dearer for those
    // that follow.
    for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
        CUnit& child = *children[i];
        CList<CProvince*> chosen;
        while (chosen.GetSize() < shares[i]) {
            CProvince* best = nullptr;
            TDistance bestCost = kVeryFarAway;
            for (const auto* node = m_areaProvinces.GetHead(); node; node = node->next) {
                CProvince* province = node->value;
                TDistance cost = GetAverageDistance(&child, province->GetId());
                if (taken.Contains(province) || chosen.Contains(province))
                    cost += kTakenPenalty;
                // The first province may lie anywhere in the area; later ones must touch one
                // already chosen, which keeps a child's share in one connected piece. If nothing
                // joins, the child ends with fewer than its share.
                bool joins = chosen.IsEmpty();
                for (const auto* mine = chosen.GetHead(); mine && !joins; mine = mine->next)
                    joins = AreAdjacent(*mine->value, *province);
                if (joins && cost < bestCost) {
                    best = province;
                    bestCost = cost;
                }
            }
            if (best == nullptr)
                break;
            chosen.AddTail(best);
        }
        const CList<CProvince*>& current = child.GetPlan().GetOperationsArea();
        // Equal size and containment are compared, not order, so choosing the same provinces in
        // another sequence posts no new command.
        bool same = current.GetSize() == chosen.GetSize();
        for (const auto* node = chosen.GetHead(); node && same; node = node->next)
            same = current.Contains(node->value);
        if (!same) {
            CList<int> ids;
            for (const auto* node = chosen.GetHead(); node; node = node->next)
                ids.AddTail(node->value->GetId());
            m_countryAI.Post(CSetPlanOpsAreaCommand(child, ids));
            changed = true;
            CAIAgent* own = child.GetAIUnit();
            // The child's agent receives the area directly as well, so its own province lists
            // match the plan just posted. The static_cast checks nothing at run time and depends
            // on the tactical test before it.
            if (own != nullptr && own->IsTacticalAgent())
                static_cast<CAIUnit*>(own)->TakeArea(chosen);
        }
        for (const auto* node = chosen.GetHead(); node; node = node->next)
            taken.AddTail(node->value);
    }
    return changed;
}

void CAIUnit::TakeArea(const CList<CProvince*>& provinces)
{
    // The area must be replaced first, since the facing provinces and the second line are worked
    // out from it.
    m_areaProvinces = provinces;
    UpdateFacingProvinces(m_areaProvinces);
    BuildSecondLine(m_areaProvinces);
    UpdateAtFront();
}

TDistance CAIUnit::GetObjectiveDistance(const CUnit* unit, int provinceId) const
{
    if (unit == nullptr)
        return kFarAway;
    if (!m_areaProvinces.IsEmpty()) {
        TDistance best = kFarAway;
        for (const auto* node = m_areaProvinces.GetHead(); node; node = node->next)
            best = std::min(best, Distance(*node->value, provinceId));
        return best;
    }
    const CProvince* location = unit->GetLocationProvince();
    return location != nullptr ? Distance(*location, provinceId) : kFarAway;
}

bool CAIUnit::AssignObjectives()
{
    std::vector<CUnit*> children;
    for (const auto* node = m_unit->GetChildren().GetHead(); node; node = node->next) {
        if (IsHeadquartersArmy(*node->value)) {
            children.push_back(node->value);
            // The children's objective lists serve as scratch space: emptied here, filled below,
            // and emptied again once compared with the plan.
            node->value->GetAIObjectives().clear();
        }
    }
    if (children.empty())
        return false;
    const std::vector<CObjective>& own = m_unit->GetAIObjectives();
    for (const CObjective& objective : own) {
        if (objective.GetInvasion() >= 1)
            continue;
        CUnit* best = nullptr;
        TDistance bestCost = kVeryFarAway;
        for (CUnit* child : children) {
            // Each objective a child already holds adds 20 kilometres, which spreads them out: a
            // child with two is charged 40 kilometres more than an idle one at the same distance.
            const TDistance cost = GetObjectiveDistance(child, objective.GetProvince()) +
                                   kObjectiveLoadPenalty * static_cast<TDistance>(child->GetAIObjectives().size());
            if (cost < bestCost) {
                best = child;
                bestCost = cost;
            }
        }
        if (best != nullptr)
            best->GetAIObjectives().insert(best->GetAIObjectives().begin(), objective);
    }
    bool changed = false;
    for (CUnit* child : children) {
        std::vector<CObjective>& working = child->GetAIObjectives();
        // A child left without an objective shares the nearest one, so the same objective may go
        // to several children. Invasion objectives stay excluded here as well.
        if (working.empty()) {
            const CObjective* nearest = nullptr;
            TDistance bestCost = kVeryFarAway;
            for (const CObjective& objective : own) {
                const TDistance cost = GetObjectiveDistance(child, objective.GetProvince());
                if (objective.GetInvasion() < 1 && cost < bestCost) {
                    nearest = &objective;
                    bestCost = cost;
                }
            }
            if (nearest != nullptr)
                working.push_back(*nearest);
        }
        const CList<CObjective>& planned = child->GetPlan().GetObjectives();
        bool same = planned.GetSize() == static_cast<int>(working.size());
        for (const auto* node = planned.GetHead(); node && same; node = node->next) {
            const int province = node->value.GetProvince();
            same = std::any_of(working.begin(), working.end(),
                               [province](const CObjective& o) { return o.GetProvince() == province; });
        }
        // Reached with an empty working list too, when there is no suitable objective; the command
        // then carries an empty list and replaces the old plan objectives.
        if (!same) {
            CList<CObjective> objectives;
            for (const CObjective& objective : working)
                objectives.AddTail(objective);
            m_countryAI.Post(CSetPlanObjectivesCommand(*child, objectives));
            changed = true;
        }
        working.clear();
    }
    return changed;
}

bool CAIUnit::OrganiseUnits()
{
    if (m_unit == nullptr || GetTheatre() == nullptr)
        return false;
    CList<CUnit*> levels[kDivisionLevel];
    CList<CUnit*> garrisons;
    CList<CUnit*> divisions;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        // Reset for all land units, even those skipped just below, because DistributeUnits adds
        // this number to the present subordinates when it judges room.
        unit.SetPendingSubordinates(0);
        CArmy* army = unit.AsArmy();
        // The headquarters itself, armies aboard transports and committed units keep their place
        // in the hierarchy.
        if (&unit == m_unit || (army != nullptr && army->IsOnTransport()) || IsUnitCommitted(unit))
            continue;
        if (unit.GetLevel() >= 1 && unit.GetLevel() <= 3) {
            levels[unit.GetLevel()].AddTail(&unit);
        } else {
            const CSubUnitDefinition* first = unit.GetFirstSubUnitDefinition();
            const bool garrison = first != nullptr && GetSubUnitDataBase().IsFixedType(*first, kSlotGarrison);
            (garrison ? garrisons : divisions).AddTail(&unit);
        }
    }
    bool changed = false;
    if (IsComputerControlled()) {
        // Garrisons stay out of the chain of corps and armies and are placed directly under the
        // theatre's unit.
        for (const auto* node = garrisons.GetHead(); node; node = node->next) {
            if (node->value->GetParent() != m_unit) {
                PostTransfer(*node->value, *m_unit);
                changed = true;
            }
        }
    }
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        if (node->value->GetParent() != m_unit)
            PostTransfer(*node->value, *m_unit);
    }
    // Works from the bottom up, matching each level with the one above it. The three results are
    // kept apart so that a change at one level does not prevent the calls for the next.
    const bool corps = DistributeUnits(divisions, levels[3]);
    const bool armies = DistributeUnits(levels[3], levels[2]);
    const bool groups = DistributeUnits(levels[2], levels[1]);
    return corps || armies || groups || changed;
}

bool CAIUnit::DistributeUnits(const CList<CUnit*>& lower, const CList<CUnit*>& upper)
{
    const bool computer = IsComputerControlled();
    bool changed = false;
    for (const auto* node = lower.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        const CUnit* parent = unit.GetParent();
        if (parent != nullptr) {
            // A computer-run agent insists on a parent exactly one level up, within radio range
            // and not overfull. Otherwise any parent other than a top-level one is accepted, and
            // neither distance nor crowding moves the unit.
            const bool levelFits = unit.GetLevel() == parent->GetLevel() + 1 || (!computer && parent->GetLevel() != 0);
            const bool inRange =
                !computer || UnitDistance(*parent, unit) <= static_cast<TDistance>(parent->GetRadioStrength().GetRaw());
            const bool room =
                !computer || parent->GetPendingSubordinates() + CountDirectSubordinates(*parent) <= kMaxSubordinates;
            if (levelFits && inRange && room)
                continue;
        }
        CUnit* best = nullptr;
        TDistance bestCost = kFarAway;
        for (const auto* candidate = upper.GetHead(); candidate; candidate = candidate->next) {
            CUnit& receiver = *candidate->value;
            if (receiver.GetPendingSubordinates() + CountDirectSubordinates(receiver) + 1 > kMaxSubordinates)
                continue;
            TDistance cost = UnitDistance(receiver, unit);
            const TDistance radio = receiver.GetRadioStrength().GetRaw();
            // Distance beyond radio range counts twice: 300 away with a radio range of 200 costs
            // 400. A headquarters out of range can thus still be chosen, but loses to one slightly
            // further away that is in range.
            if (cost > radio)
                cost += cost - radio;
            if (cost < bestCost) {
                best = &receiver;
                bestCost = cost;
            }
        }
        // With no receiver, the unit stays under its present parent even though that parent failed
        // the test above. Choosing the same parent again posts nothing.
        if (best != nullptr && best != parent) {
            PostTransfer(unit, *best);
            changed = true;
        }
    }
    return changed;
}

bool CAITacticalUnit::MoveToTargetProvince()
{
    CUnit* unit = GetUnit();
    if ((HasTheatre() && GetParent() != nullptr) || unit == nullptr || m_targetProvince == nullptr)
        return false;
    if (CompositionOf(*unit) != kHeadquartersClass || IsUnitCommitted(*unit) || unit->IsRetreating() ||
        unit->IsInCombat())
        return false;
    const int heading = GetCountryAI().GetOrderTargetProvince(*unit);
    // An order under way counts as the position, and a target of 0 means no order. Comparing this
    // with the wanted province keeps repeated calls from issuing the same move again.
    const int going = heading != 0 ? heading : unit->GetLocation();
    if (going == m_targetProvince->GetId() || !unit->CanReach(*m_targetProvince, true, true))
        return false;
    GetCountryAI().MoveUnit(*unit, m_targetProvince->GetId(), 0, true, true);
    return true;
}
