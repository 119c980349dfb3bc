/*
 * Divides a country's land into theatres for its AI and keeps that division current. PlanTheatres
 * either has a CTheatrePlanner build a new set from the owner areas and their borders, or calls
 * MaintainTheatres to patch the existing set. A new set is merged down, then matched against the
 * old theatres so that old objects survive where they can, and priorities are computed last.
 * Provinces name their theatre by id, and most lookups compare that link with theatre ids, so
 * links and lists have to change together. The remaining functions find headquarters, map units to
 * theatres and estimate the force an area needs.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"

namespace
{

// Start value for the distance searches. In FindNearestTheatre a front has to be closer than this
// to count.
constexpr int kNoDistance = 1000000;
// Passed to Merge as the cap when the number of theatres is not meant to force any merging.
constexpr int kMaxTheatres = 100000;
// Serves twice: a theatre with fewer provinces may merge with any other, and each full 30
// provinces add one point to a theatre's priority.
constexpr int kMergeFloor = 30;
// An enemy side of at least this many provinces earns its own theatre outright; a smaller one has
// to pass the kSmallRatio test against the size of the own area.
constexpr int kSmallEnemy = 8;
const CFixedPoint kSmallRatio = CFixedPoint(0.25f);
// At exactly half the old theatre's provinces the old one is already kept, because MatchTheatres
// compares with >=.
const CFixedPoint kKeepOverlap = CFixedPoint(0.5f);

// Raw fixed-point values count thousandths, so the division drops the fraction: a raw 12750
// becomes 12.
int WholeDistance(const CProvince& a, const CProvince& b)
{
    return a.GetDistanceTo(b).GetRaw() / 1000;
}

// The theatre of the list the province's link names.
int IndexOf(const std::vector<CTheatre*>& theatres, const CID& id)
{
    for (size_t index = 0; index < theatres.size(); ++index) {
        if (theatres[index]->GetID() == id)
            return static_cast<int>(index);
    }
    // Callers rely on -1 for a province whose link names no theatre of the list, such as one still
    // linked to a theatre of an earlier plan.
    return -1;
}

// Reads the neighbours' theatre links, not the theatre's own lists, so the answer for a province
// can change as soon as one of its neighbours is given out.
bool IsAdjacentTo(const CTheatre& theatre, const CProvince& province)
{
    bool adjacent = false;
    ForEachNeighbour(province, true,
                     [&](CProvince& neighbour) { adjacent = adjacent || neighbour.GetTheatre() == theatre.GetID(); });
    return adjacent;
}

void QueueHeadquartersForDeletion(const CTheatre& theatre)
{
    // The cast yields null both for a theatre without headquarters and for a headquarters that is
    // not a CUnit, and then nothing is queued.
    if (auto* unit = dynamic_cast<CUnit*>(theatre.GetHeadquarters()))
        GetCurrentGameState().QueueUnitForDeletion(*unit);
}

// One re-planning of a country's theatres: the answers of the target test
// are asked once per country.
class CTheatrePlanner
{
public:
    CTheatrePlanner(CAIStrategy& strategy, CCountry& own) : m_strategy(strategy), m_own(own) {}

    void PlanArea(COwnerArea& area);
    void Merge(int cap);
    std::vector<CTheatre*>& GetPlanned() { return m_planned; }

private:
    bool MayTarget(const CCountryTag& tag);
    int CountEnemySide(const CAreaBorder& border) const;
    CTheatre* NewTheatre();
    void AssignRest(std::vector<CProvince*>& unassigned);
    CTheatre* FindNearestTheatre(const CProvince& province);
    void SplitBorders(CList<CAreaBorder*>& borders);
    bool IsMergeCandidate(CTheatre& small, CTheatre& other, int cap);

    CAIStrategy& m_strategy;
    CCountry& m_own;
    // Raw pointers owned by the planning run. Merge deletes the ones it absorbs, and MatchTheatres
    // stores or deletes the survivors; the planner itself frees nothing.
    std::vector<CTheatre*> m_planned;
    // Answers of MayTarget by country tag index, valid for the life of this planner only.
    std::map<int, bool> m_targets;
};

// Looks in the cache first and asks the strategy only on a miss. The same enemy comes up for many
// borders and again for each front in FindNearestTheatre.
bool CTheatrePlanner::MayTarget(const CCountryTag& tag)
{
    const auto found = m_targets.find(tag.GetIndex());
    if (found != m_targets.end())
        return found->second;
    const bool may = m_strategy.MayTarget(tag);
    m_targets.emplace(tag.GetIndex(), may);
    return may;
}

// The provinces of the distinct areas that the enemy holds next to the
// border.
int CTheatrePlanner::CountEnemySide(const CAreaBorder& border) const
{
    std::vector<const COwnerArea*> areas;
    int size = 0;
    for (const auto* node = border.GetHead(); node; node = node->next) {
        ForEachNeighbour(*node->value, true, [&](CProvince& neighbour) {
            const COwnerArea* area = neighbour.GetOwnerArea();
            // An area counts with its full size but only once, however many border provinces touch
            // it. Contact with areas of 12 and 3 provinces gives 15.
            if (area && neighbour.GetController() == border.localEnemy &&
                std::find(areas.begin(), areas.end(), area) == areas.end()) {
                areas.push_back(area);
                size += area->GetSize();
            }
        });
    }
    return size;
}

// The fresh id matters as much as the object: provinces still linked to theatres of the previous
// plan do not match it, so adjacency tests see only what this plan has given out.
CTheatre* CTheatrePlanner::NewTheatre()
{
    auto* theatre = new CTheatre(m_own.GetCountryTag());
    theatre->SetID(NewTheatreId());
    m_planned.push_back(theatre);
    return theatre;
}

// Gives each significant enemy border its own theatre, hands the remaining provinces to those
// theatres, and finally distributes the borders nobody took. The area must not be empty, because
// its size is a divisor below; PlanTheatres checks this.
void CTheatrePlanner::PlanArea(COwnerArea& area)
{
    std::vector<CProvince*> unassigned;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next)
        unassigned.push_back(node->value);
    CList<CAreaBorder*> borders = area.BuildFronts(m_own.GetCountryTag().GetIndex());
    const int ownSize = area.GetSize();
    for (auto* node = borders.GetHead(); node;) {
        // Fetched before the body runs, since RemoveNode may take the current node out of the
        // list.
        auto* next = node->next;
        CAreaBorder* border = node->value;
        const CCountryTag& enemy = border->localEnemy;
        if (!enemy.IsNull() && !enemy.IsRebelTag() && MayTarget(enemy)) {
            const int enemySize = CountEnemySide(*border);
            // With 20 own provinces an enemy side of 5 gives 0.25 and passes; with 40 own
            // provinces a side of 7 gives 0.175 and fails, while 8 passes at any size.
            if (enemySize >= kSmallEnemy || CFixedPoint(enemySize) / CFixedPoint(ownSize) >= kSmallRatio) {
                CTheatre* theatre = NewTheatre();
                // The theatre takes over this border object, so it has to leave the list before
                // SplitBorders deletes what is left there.
                borders.RemoveNode(node);
                // These provinces enter the theatre through its front. Erasing one that an earlier
                // border already took does nothing.
                for (const auto* each = border->GetHead(); each; each = each->next)
                    std::erase(unassigned, each->value);
                theatre->AddFront(border, false);
                theatre->SetHot(border->isFront);
            }
        }
        node = next;
    }
    // No border claimed a province, so the whole area becomes a single theatre and its borders are
    // attached to it by SplitBorders.
    if (static_cast<int>(unassigned.size()) == ownSize) {
        CTheatre* theatre = NewTheatre();
        for (CProvince* province : unassigned)
            theatre->AddProvince(province);
    } else {
        AssignRest(unassigned);
    }
    // Has to come last, because it finds the receiving theatre through the links of the provinces
    // given out above.
    SplitBorders(borders);
}

// The theatre whose fronts, those facing an enemy or a target, come nearest
// to the province; the first of equals.
CTheatre* CTheatrePlanner::FindNearestTheatre(const CProvince& province)
{
    CTheatre* nearest = nullptr;
    int best = kNoDistance;
    for (CTheatre* theatre : m_planned) {
        for (const auto* front = theatre->GetFronts().GetHead(); front; front = front->next) {
            if (!front->value->isFront && !MayTarget(front->value->localEnemy))
                continue;
            for (const auto* node = front->value->GetHead(); node; node = node->next) {
                const int distance = WholeDistance(*node->value, province);
                // The strict comparison keeps the earlier theatre on a tie, which makes the result
                // depend on planning order. Null is returned when no planned theatre has a
                // matching front.
                if (distance < best) {
                    best = distance;
                    nearest = theatre;
                }
            }
        }
    }
    return nearest;
}

// The fronts stay as they are while the rest is given out, so each
// province's nearest theatre is found once.
void CTheatrePlanner::AssignRest(std::vector<CProvince*>& unassigned)
{
    std::map<CProvince*, CTheatre*> nearest;
    for (CProvince* province : unassigned)
        nearest[province] = FindNearestTheatre(*province);
    // First round: a province joins its nearest theatre only once it touches it. Theatres
    // therefore grow outwards in connected steps, and passes repeat until one places nothing.
    bool progress = true;
    while (!unassigned.empty() && progress) {
        progress = false;
        for (auto it = unassigned.begin(); it != unassigned.end();) {
            CTheatre* theatre = nearest[*it];
            if (theatre && IsAdjacentTo(*theatre, **it)) {
                theatre->AddProvince(*it);
                // erase returns the next element, so the iterator is advanced only in the other
                // branch.
                it = unassigned.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    // Second round for provinces cut off from their nearest theatre: the first adjacent theatre in
    // planning order takes them. Provinces that touch no theatre stay in the list when a pass
    // makes no progress.
    progress = true;
    while (!unassigned.empty() && progress) {
        progress = false;
        for (auto it = unassigned.begin(); it != unassigned.end();) {
            const auto first = std::find_if(m_planned.begin(), m_planned.end(),
                                            [&](const CTheatre* theatre) { return IsAdjacentTo(*theatre, **it); });
            if (first != m_planned.end()) {
                (*first)->AddProvince(*it);
                it = unassigned.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
}

// A border that no theatre took goes to the theatres holding its
// provinces, one piece each.
void CTheatrePlanner::SplitBorders(CList<CAreaBorder*>& borders)
{
    for (const auto* node = borders.GetHead(); node; node = node->next) {
        CAreaBorder* border = node->value;
        // Pieces are collected completely before any theatre is changed, so the grouping works on
        // unchanged links. A border with three provinces in one theatre and two in another yields
        // two pieces with the same enemy and facing area.
        std::vector<std::pair<CTheatre*, CAreaBorder*>> pieces;
        for (const auto* each = border->GetHead(); each; each = each->next) {
            const int index = IndexOf(m_planned, each->value->GetTheatre());
            if (index < 0)
                continue;
            CTheatre* theatre = m_planned[index];
            auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const auto& entry) { return entry.first == theatre; });
            if (piece == pieces.end()) {
                auto* part = new CAreaBorder();
                part->localEnemy = border->localEnemy;
                part->isFront = border->isFront;
                part->facingArea = border->facingArea;
                pieces.emplace_back(theatre, part);
                // emplace_back may reallocate the vector, so the iterator has to be taken again.
                piece = pieces.end() - 1;
            }
            piece->second->AddTail(each->value);
        }
        for (const auto& [theatre, part] : pieces) {
            // The provinces were given out singly before; they are taken out here because the
            // piece brings them back as part of a front.
            for (const auto* each = part->GetHead(); each; each = each->next)
                theatre->RemoveProvince(each->value);
            theatre->AddFront(part, false);
        }
    }
    // The theatres now hold the newly made pieces, so the original borders are no longer needed.
    borders.DeleteAll();
}

// Decides whether the smallest theatre may join the other. Being under 30 provinces or over the
// cap lifts all conditions; otherwise both need the same largest area, the small one needs a
// target front, and the two must face the same enemies or be connected.
bool CTheatrePlanner::IsMergeCandidate(CTheatre& small, CTheatre& other, int cap)
{
    if (small.GetAllProvinces().GetSize() < kMergeFloor || static_cast<int>(m_planned.size()) > cap)
        return true;
    if (other.GetLargestArea() != small.GetLargestArea())
        return false;
    const CList<CAreaBorder*> ours = small.GetTargetFronts();
    if (ours.IsEmpty())
        return false;
    const CList<CAreaBorder*> theirs = other.GetTargetFronts();
    // Equal front counts are required first, then each enemy of the small theatre has to appear
    // among the other's.
    bool same = ours.GetSize() == theirs.GetSize();
    for (const auto* node = ours.GetHead(); node && same; node = node->next) {
        bool found = false;
        for (const auto* each = theirs.GetHead(); each; each = each->next)
            found = found || each->value->localEnemy == node->value->localEnemy;
        same = found;
    }
    return same || small.IsConnectedTo(other);
}

// Repeatedly folds the smallest theatre into its cheapest candidate. It stops as soon as the
// smallest has no candidate, even if larger ones could still merge; each round removes one
// theatre, so the loop ends.
void CTheatrePlanner::Merge(int cap)
{
    while (!m_planned.empty()) {
        const auto smallest = std::min_element(m_planned.begin(), m_planned.end(), [](const CTheatre* a, const CTheatre* b) {
            return a->GetAllProvinces().GetSize() < b->GetAllProvinces().GetSize();
        });
        CTheatre* small = *smallest;
        CTheatre* best = nullptr;
        std::int64_t bestCost = 0;
        for (CTheatre* other : m_planned) {
            if (other == small || !IsMergeCandidate(*small, *other, cap))
                continue;
            // One province weighs as much as two units of distance. For a small theatre of 20, a
            // partner of 40 at distance 10 costs 130000 and beats a partner of 10 at distance 100,
            // which costs 160000.
            const std::int64_t cost = 1000LL * small->GetMinDistanceTo(*other) +
                                      2000LL * (small->GetAllProvinces().GetSize() + other->GetAllProvinces().GetSize());
            if (!best || cost < bestCost) {
                best = other;
                bestCost = cost;
            }
        }
        if (!best)
            return;
        small->MoveInto(*best);
        // The next round compares largest areas again, so the enlarged theatre needs its area list
        // brought up to date.
        best->RebuildAreas();
        m_planned.erase(smallest);
        delete small;
    }
}

// How much of the old theatre the new one holds, over the old one's size.
CFixedPoint Overlap(const CTheatre& planned, const std::vector<int>& old)
{
    // Avoids a division by zero; an old theatre without provinces then scores 0 and is never kept.
    if (old.empty())
        return CFixedPoint();
    int shared = 0;
    // The binary search needs the old ids in ascending order, which SortedProvinceIds provides.
    for (const auto* node = planned.GetAllProvinces().GetHead(); node; node = node->next)
        shared += std::binary_search(old.begin(), old.end(), node->value->GetId()) ? 1 : 0;
    return CFixedPoint(shared) / CFixedPoint(static_cast<int>(old.size()));
}

std::vector<int> SortedProvinceIds(const CTheatre& theatre)
{
    std::vector<int> ids;
    for (const auto* node = theatre.GetAllProvinces().GetHead(); node; node = node->next)
        ids.push_back(node->value->GetId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

CTheatre* CAIStrategy::FindOwnTheatre(const CID& id) const
{
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        if (node->value->GetID() == id)
            return node->value;
    }
    return nullptr;
}

// Entry point for planning. A computer country is planned anew on each call; a human one only when
// forced or when it has no theatres yet, and otherwise just has its theatres maintained.
void CAIStrategy::PlanTheatres(bool forced)
{
    // A save being read brings its own theatres.
    if (IsReadingSaveGame())
        return;
    CCountry* own = GetCountry();
    if (!own || m_tag.IsRebelTag()) {
        // Rebels and missing countries have nothing to plan, so the flag is cleared here too. The
        // return during save reading leaves it as it was.
        m_theatresDirty = false;
        return;
    }
    const bool computer = GetCurrentGameState().IsAIControlled(m_tag);
    if (!forced && !computer && !m_areaTheatres.IsEmpty()) {
        MaintainTheatres();
        return;
    }
    CTheatrePlanner planner(*this, *own);
    for (const auto* node = own->GetOwnerAreas().GetHead(); node; node = node->next) {
        if (node->value->GetSize() > 0)
            planner.PlanArea(*node->value);
    }
    // Merge reads each theatre's largest area, so the area lists are built before it runs.
    for (CTheatre* theatre : planner.GetPlanned())
        theatre->RebuildAreas();
    // A human player at war should not end up with more theatres than before where merging can
    // prevent it, so the current count becomes the cap. In other cases only the normal merge rules
    // apply.
    const bool playerAtWar = !computer && own->IsAtWar() && !m_areaTheatres.IsEmpty();
    planner.Merge(playerAtWar ? m_areaTheatres.GetSize() : kMaxTheatres);
    CList<CTheatre*> planned;
    for (CTheatre* theatre : planner.GetPlanned())
        planned.AddTail(theatre);
    MatchTheatres(planned);
    UpdateTheatrePriorities(true);
    ResetNeighbourAgents();
    m_theatresDirty = false;
}

// A new theatre much like an old one takes the old one's place and id, so
// that the agents commanding it stay bound.
void CAIStrategy::MatchTheatres(CList<CTheatre*>& planned)
{
    // The vector keeps the old theatres reachable while the member list is emptied and refilled.
    // It shares its indices with oldIds, so both must be erased from together.
    std::vector<CTheatre*> old;
    std::vector<std::vector<int>> oldIds;
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        old.push_back(node->value);
        oldIds.push_back(SortedProvinceIds(*node->value));
    }
    m_areaTheatres.RemoveAll();
    CCountry* own = GetCountry();
    CKovAI* ai = own->GetAI();
    const bool computer = GetCurrentGameState().IsAIControlled(m_tag);
    for (const auto* node = planned.GetHead(); node; node = node->next) {
        CTheatre* fresh = node->value;
        int best = -1;
        CFixedPoint bestOverlap;
        for (size_t index = 0; index < old.size(); ++index) {
            const CFixedPoint overlap = Overlap(*fresh, oldIds[index]);
            // The first old theatre to reach one half wins, even if a later one overlaps more.
            // Holding 25 of 40 old provinces gives 0.625 and keeps the old theatre; 20 of 50 gives
            // 0.4 and does not.
            if (overlap >= kKeepOverlap) {
                best = static_cast<int>(index);
                bestOverlap = overlap;
                break;
            }
            if (overlap > bestOverlap || best < 0) {
                best = static_cast<int>(index);
                bestOverlap = overlap;
            }
        }
        // Nothing similar enough is left, so the new object itself joins the list and a computer
        // country sets up its agents anew.
        if (best < 0 || bestOverlap < kKeepOverlap) {
            m_areaTheatres.AddTail(fresh);
            fresh->AssignToControlledProvinces(m_tag);
            if (ai && computer)
                ai->RequestInitialSetUp();
            continue;
        }
        CTheatre* kept = old[best];
        // Each old theatre can be claimed once only; what remains after the loop is dropped.
        old.erase(old.begin() + best);
        oldIds.erase(oldIds.begin() + best);
        kept->Assign(*fresh);
        m_areaTheatres.AddTail(kept);
        kept->AssignToControlledProvinces(m_tag);
        // The kept theatre has taken over the contents. The planned list still holds this pointer
        // afterwards, so callers must not follow its entries.
        delete fresh;
        if (ai)
            ai->OnTheatreChanged(*kept, false);
    }
    for (CTheatre* theatre : old)
        DropTheatre(theatre);
}

// Removes a theatre for good. The AI is told first, while the object still exists, and the delete
// comes last; callers must not hold on to the pointer.
void CAIStrategy::DropTheatre(CTheatre* theatre)
{
    CKovAI* ai = GetCountry()->GetAI();
    if (ai) {
        ai->OnTheatreChanged(*theatre, true);
        if (GetCurrentGameState().IsAIControlled(m_tag))
            ai->RequestInitialSetUp();
    }
    QueueHeadquartersForDeletion(*theatre);
    m_areaTheatres.Remove(theatre);
    delete theatre;
}

// The overlord's and the subjects' agents facing this country's land set
// themselves up again.
void CAIStrategy::ResetNeighbourAgents() const
{
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        CCountry* other = countries.GetCountry(index);
        if (!other || !other->GetAI() || other->GetCountryTag() == m_tag)
            continue;
        const CCountry* own = GetCountry();
        const bool related = (own->IsSubject() && own->GetOverlord() == other->GetCountryTag()) ||
                             (other->IsSubject() && other->GetOverlord() == m_tag);
        if (!related)
            continue;
        for (const auto* node = other->GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
            bool faces = false;
            // One area bordering land controlled by this country is enough, so the search stops at
            // the first.
            for (const auto* area = node->value->GetAreas().GetHead(); area && !faces; area = area->next)
                faces = area->value->BordersAreaControlledBy(m_tag);
            if (faces)
                other->GetAI()->OnTheatreChanged(*node->value, false);
        }
    }
}

// Keeps the existing theatres and only corrects them: adopts controlled provinces without an own
// theatre, removes those no longer controlled, refreshes each theatre and drops the empty ones.
void CAIStrategy::MaintainTheatres()
{
    CCountry* own = GetCountry();
    for (const auto* node = own->GetControlledProvinces().GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province && !m_areaTheatres.IsEmpty() && !FindOwnTheatre(province->GetTheatre()))
            AssignProvinceToTheatre(*province);
    }
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        CTheatre* theatre = node->value;
        // Collected first and removed afterwards, since removal changes the list being walked.
        std::vector<CProvince*> lost;
        for (const auto* each = theatre->GetAllProvinces().GetHead(); each; each = each->next) {
            if (!(each->value->GetController() == m_tag))
                lost.push_back(each->value);
        }
        for (CProvince* province : lost)
            theatre->RemoveProvinceEverywhere(province);
    }
    CKovAI* ai = own->GetAI();
    // DropTheatre takes entries out of m_areaTheatres, so empty theatres are only noted during
    // this walk.
    std::vector<CTheatre*> emptied;
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        CTheatre* theatre = node->value;
        theatre->AssignToControlledProvinces(m_tag);
        theatre->RebuildAreas();
        theatre->Reset();
        if (theatre->GetAllProvinces().IsEmpty())
            emptied.push_back(theatre);
        else if (ai)
            ai->OnTheatreChanged(*theatre, false);
    }
    for (CTheatre* theatre : emptied)
        DropTheatre(theatre);
    UpdateTheatrePriorities(true);
    m_theatresDirty = false;
}

// Tries three rules in order: for a one-province area, the theatre of an own army standing there;
// then the theatre holding most neighbouring provinces; then the nearest theatre.
void CAIStrategy::AssignProvinceToTheatre(CProvince& province)
{
    if (m_areaTheatres.IsEmpty())
        return;
    const COwnerArea* area = province.GetOwnerArea();
    if (area && area->GetSize() == 1) {
        for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
            CUnit* unit = node->value;
            // Only a non-retreating own army whose top formation is at level 0 counts, as
            // GetAreaTheatreOfUnit matches that top formation against the headquarters.
            if (!unit->IsArmy() || !(unit->GetOwner() == m_tag) || unit->IsRetreating() || unit->GetRoot()->GetLevel() != 0)
                continue;
            if (CTheatre* theatre = GetAreaTheatreOfUnit(*unit)) {
                theatre->AddProvince(&province);
                return;
            }
        }
    }
    std::vector<int> counts(m_areaTheatres.GetSize(), 0);
    std::vector<CTheatre*> theatres;
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next)
        theatres.push_back(node->value);
    ForEachNeighbour(province, true, [&](CProvince& neighbour) {
        const int index = neighbour.GetController() == m_tag ? IndexOf(theatres, neighbour.GetTheatre()) : -1;
        if (index >= 0)
            ++counts[index];
    });
    // max_element returns the first of equal counts, so ties go to the earlier theatre. The vector
    // is not empty because of the check at the top.
    const auto most = std::max_element(counts.begin(), counts.end());
    if (*most > 0) {
        theatres[most - counts.begin()]->AddProvince(&province);
        return;
    }
    CTheatre* nearest = theatres.front();
    // One above kNoDistance, so that even a province at that distance is accepted. If no theatre
    // has provinces, the first one is used.
    int best = kNoDistance + 1;
    for (CTheatre* theatre : theatres) {
        for (const auto* node = theatre->GetAllProvinces().GetHead(); node; node = node->next) {
            const int distance = WholeDistance(*node->value, province);
            if (distance < best) {
                best = distance;
                nearest = theatre;
            }
        }
    }
    nearest->AddProvince(&province);
}

// A theatre without headquarters takes a theatre-level army standing in it
// that heads no other theatre; without one, the country AI asks for a new
// one in its own hour.
void CAIStrategy::FindHeadquarters(CTheatre& theatre)
{
    // An existing headquarters is left alone, so calling this on each priority update is harmless.
    if (theatre.GetHeadquarters())
        return;
    for (const auto* node = GetCountry()->GetUnits().GetHead(); node; node = node->next) {
        const CUnit* unit = node->value;
        const CProvince* location = unit->GetLocationProvince();
        if (!unit->IsArmy() || unit->GetLevel() != 0 || !location || !(location->GetTheatre() == theatre.GetID()))
            continue;
        bool commands = false;
        // A unit already heading another theatre is passed over, so one army does not get two
        // commands.
        for (const auto* other = m_areaTheatres.GetHead(); other && !commands; other = other->next)
            commands = other->value != &theatre && other->value->GetHeadquartersId() == unit->GetID();
        if (!commands) {
            theatre.SetHeadquartersId(unit->GetID());
            return;
        }
    }
}

// Works in two passes: the first gives each theatre an absolute weight and adds them up, the
// second turns the weights into shares. With daily set, weights of 3 and 1 end as 0.75 and 0.25.
void CAIStrategy::UpdateTheatrePriorities(bool daily)
{
    CCountry* own = GetCountry();
    if (!own)
        return;
    // The smallest positive fixed-point value, one thousandth.
    const CFixedPoint floor = CFixedPoint::FromRawSaturated(1);
    const COwnerArea* capitalArea = own->GetCapitalArea();
    CFixedPoint sum;
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        CTheatre& theatre = *node->value;
        // The owner areas are rebuilt whenever a province changes hands,
        // and a loaded game builds them after its theatres are read.
        theatre.RebuildAreas();
        FindHeadquarters(theatre);
        if (!daily && theatre.GetPriority() >= floor)
            continue;
        // Several fronts may face the same enemy; this list makes its industry count once per
        // theatre.
        std::vector<int> enemies;
        bool atWar = false;
        std::int64_t priority = 0;
        for (const auto* front = theatre.GetFronts().GetHead(); front; front = front->next) {
            const CCountryTag& enemy = front->value->localEnemy;
            if (enemy.IsNull() || !MayTarget(enemy) ||
                std::find(enemies.begin(), enemies.end(), enemy.GetIndex()) != enemies.end())
                continue;
            enemies.push_back(enemy.GetIndex());
            if (const CCountry* country = CountryOf(enemy))
                priority += country->GetTotalIC();
            atWar = atWar || own->IsEnemy(enemy);
        }
        const bool holdsCapital = capitalArea && theatre.GetAreas().Contains(const_cast<COwnerArea*>(capitalArea));
        if (holdsCapital)
            priority += 10;
        // Integer division: 65 provinces add 2, and fewer than 30 add nothing.
        priority += theatre.GetAllProvinces().GetSize() / kMergeFloor;
        if (const auto* headquarters = dynamic_cast<const CUnit*>(theatre.GetHeadquarters())) {
            std::int64_t types = 0;
            for (int count : headquarters->GetFirstShortfall())
                types += count;
            if (types > 0)
                priority += types;
        }
        // The factor 1000 converts whole points to raw units. A target with 40 industry, the
        // capital and 65 provinces give 40 + 10 + 2 = 52, which doubles to 104 if the country is
        // at war with that target.
        CFixedPoint value = CFixedPoint::FromRawSaturated(priority * 1000);
        if (atWar)
            value *= holdsCapital ? CFixedPoint(2) : CFixedPoint(1.5f);
        theatre.SetPriority(value);
        sum += value;
    }
    const int count = m_areaTheatres.GetSize();
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        CTheatre& theatre = *node->value;
        // Without any weight all theatres share equally, which also avoids dividing by zero.
        theatre.SetPriority(sum > CFixedPoint() ? theatre.GetPriority() / sum : CFixedPoint(1) / CFixedPoint(count));
    }
}

// Climbs to the unit's top formation and looks for the theatre it heads. Null means that formation
// commands none of this country's theatres.
CTheatre* CAIStrategy::GetAreaTheatreOfUnit(const CUnit& unit) const
{
    const CUnit* root = &unit;
    while (root->GetParent())
        root = root->GetParent();
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next) {
        // The second test keeps a root with a default id from matching a theatre whose
        // headquarters id is unset.
        if (node->value->GetHeadquartersId() == root->GetID() && !(root->GetID() == CID()))
            return node->value;
    }
    return nullptr;
}

namespace
{

// Counts the sub-units of armies at war with the given side, so the same area can give different
// numbers for different sides.
int CountEnemySubUnits(const COwnerArea& area, const CCountry& side)
{
    int count = 0;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        for (const auto* unit = node->value->GetUnits().GetHead(); unit; unit = unit->next) {
            if (unit->value->IsArmy() && side.IsEnemy(unit->value->GetOwner()))
                count += unit->value->GetSubUnitCount();
        }
    }
    return count;
}

} // namespace

// Result lies between 1 and 10, or is 0 without a country. With 30 enemy sub-units inside and 24
// around, it is 30 / 3 - 24 / 6 = 6.
int CAIStrategy::GetAreaForceNeed(const COwnerArea& area) const
{
    const CCountry* own = GetCountry();
    const CCountry* holder = CountryOf(area.GetController());
    if (!own)
        return 0;
    const int inside = CountEnemySubUnits(area, *own) / 3;
    // The holder's capital area never asks for less than 5 once the inside figure exceeds 4, which
    // takes at least 15 enemy sub-units there.
    const int lower = holder && holder->GetCapitalArea() == &area && inside > 4 ? 5 : 1;
    int around = 0;
    if (holder) {
        for (const auto* node = area.GetNeighbours().GetHead(); node; node = node->next) {
            const COwnerArea* neighbour = node->value.area;
            // Seen from the holder's side: forces hostile to it in neighbouring areas run by its
            // enemies already press on the area and lower the need.
            if (neighbour && holder->IsEnemy(neighbour->GetController()))
                around += CountEnemySubUnits(*neighbour, *holder);
        }
    }
    return std::min(std::max(inside - around / 6, lower), 10);
}
