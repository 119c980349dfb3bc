// A unit agent's operations area: taken from its theatre's fronts and
// written into its headquarters' plan, with the provinces it faces, the
// second line behind it and the plan's axis of advance.

#include <algorithm>
#include <cmath>

#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/areapath.h"
#include "source/map/neighbours.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/plancommands.h"
#include "source/units/unit.h"

namespace
{

// The power figures of a plan attributes command that leave them as they are.
const CFixedPoint kKeepPower(-1000);
// The comparison in GetFrontCoverage is strict: an area of 5 provinces is still small, one of 6 is
// large.
constexpr int kLargeEnemyArea = 5;
constexpr int kCorridorStarts = 3;

// Walks up the chain of parents, so it finds indirect subordinates too. A unit is not below
// itself.
bool IsBelow(CUnit& unit, const CUnit& above)
{
    for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent == &above)
            return true;
    }
    return false;
}

// Goes by who controls the province now, not by who owns it.
bool IsOurSide(const CCountry& country, const CProvince& province)
{
    return country.IsMasterOrSubject(province.GetController());
}

void AddOnce(CList<CProvince*>& list, CProvince* province)
{
    if (!list.Contains(province))
        list.AddTail(province);
}

// Adds up provinces, not areas: two areas of 3 and 4 provinces give 7. A group that totals one
// province or none is passed over by CollectCandidateBorders.
int CountGroupProvinces(const CAreaGroup& group)
{
    int count = 0;
    for (const auto* node = group.GetHead(); node; node = node->next)
        count += node->value->GetSize();
    return count;
}

bool IsOtherController(const COwnerArea& area, const CCountry& country)
{
    return area.GetController().GetIndex() != country.GetCountryTag().GetIndex();
}

// The theatre's fronts, then the fronts that the other countries of its
// areas' groups (overlord, subjects) hold in the areas this theatre faces
// most, when they face someone else than the country.
CList<CAreaBorder*> CollectCandidateBorders(const CCountry& country, const CTheatre& theatre)
{
    CList<CAreaBorder*> candidates = theatre.GetFronts();
    CList<const COwnerArea*> visited;
    for (const auto* node = theatre.GetAreas().GetHead(); node; node = node->next) {
        const CAreaGroup* group = node->value->GetGroup();
        if (group == nullptr || CountGroupProvinces(*group) <= 1)
            continue;
        // One foreign area that this theatre faces most is enough to open the whole group: the
        // next loop then goes through all its foreign members, not just that one.
        bool facedMost = false;
        for (const auto* member = group->GetHead(); member && !facedMost; member = member->next)
            facedMost = IsOtherController(*member->value, country) && theatre.IsMainTheatreFacing(*member->value);
        for (const auto* member = group->GetHead(); member && facedMost; member = member->next) {
            const COwnerArea& area = *member->value;
            // Several areas of the theatre can share a group, so the same member may come up
            // again; without this list its fronts would be appended once more each time.
            if (!IsOtherController(area, country) || visited.Contains(&area))
                continue;
            visited.AddTail(&area);
            const CCountry* controller = area.GetController().GetCountry();
            if (controller == nullptr)
                continue;
            for (const auto* their = controller->GetStrategy().GetAreaTheatres().GetHead(); their;
                 their = their->next) {
                for (const auto* front = their->value->GetFronts().GetHead(); front; front = front->next) {
                    const CAreaBorder& border = *front->value;
                    // A subject country takes up only those fronts that face its own enemies.
                    if (country.IsSubject() && !country.IsEnemy(border.localEnemy))
                        continue;
                    // The border's first province decides which area the border belongs to.
                    // IsEmpty has to be tested before GetHeadData is called.
                    if (border.localEnemy.GetIndex() != country.GetCountryTag().GetIndex() && !border.IsEmpty() &&
                        area.Contains(border.GetHeadData()))
                        candidates.AddTail(front->value);
                }
            }
        }
    }
    return candidates;
}

} // namespace

// The candidate borders that the strategy wants held or taken; a player's
// country keeps to those touching its objectives' areas.
void CAIUnit::SetUpFromTheatre(CTheatre* theatre)
{
    const CCountry* country = GetCountry();
    if (m_unit == nullptr || theatre == nullptr || country == nullptr)
        return;
    m_areaProvinces.RemoveAll();
    // Stays empty for a computer-controlled agent, and also for a player whose objectives give no
    // foreign area. Empty switches off the objectives test below and lets allowPrepared come into
    // play.
    CList<COwnerArea*> objectiveAreas;
    if (!IsComputerControlled()) {
        for (const auto* node = m_unit->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
            const CProvince* province = GetCurrentGameState().GetProvince(node->value.GetProvince());
            // An objective counts by its owner, not its controller: land that belongs to another
            // country still marks its area after we have occupied it.
            if (province != nullptr && province->GetOwnerArea() != nullptr &&
                province->GetOwner().GetIndex() != GetCountryTag().GetIndex() &&
                !objectiveAreas.Contains(province->GetOwnerArea()))
                objectiveAreas.AddTail(province->GetOwnerArea());
        }
    }
    const CAIStrategy& strategy = country->GetStrategy();
    const CList<CAreaBorder*> candidates = CollectCandidateBorders(*country, *theatre);
    for (const auto* node = candidates.GetHead(); node; node = node->next) {
        const CAreaBorder& border = *node->value;
        const CCountryTag& enemy = border.localEnemy;
        bool touchesObjectives = false;
        // Without objective areas the loop ends at once and touchesObjectives stays false.
        // Otherwise a border touches them when a land neighbour is controlled by this very enemy
        // and lies in one of the areas.
        for (const auto* member = border.GetHead(); member && !objectiveAreas.IsEmpty(); member = member->next) {
            ForEachLandNeighbour(*member->value, [&](CProvince& neighbour) {
                touchesObjectives = touchesObjectives || (neighbour.GetController() == enemy &&
                                                          objectiveAreas.Contains(neighbour.GetOwnerArea()));
            });
        }
        // Targets short of hostility are considered only without objective areas, and in a hot
        // theatre only against a country we are preparing war with.
        const bool allowPrepared =
            objectiveAreas.IsEmpty() && (!theatre->IsHot() || strategy.IsPreparingWarWith(enemy));
        // One ground is enough to keep a border: it is marked as a front, its enemy is hostile,
        // the enemy may be targeted while allowPrepared holds, or it touches the objectives.
        if (!border.isFront && !strategy.IsHostile(enemy) && !(allowPrepared && strategy.MayTarget(enemy)) &&
            !touchesObjectives)
            continue;
        for (const auto* member = border.GetHead(); member; member = member->next) {
            if (HasInfrastructure(*member->value))
                m_areaProvinces.AddTail(member->value);
        }
    }
    // The steps from here on read m_areaProvinces, so the list must be complete first. An empty
    // list is posted as well, and so replaces an earlier area in the plan.
    PostAreaCommand(m_areaProvinces);
    UpdateFacingProvinces(m_areaProvinces);
    BuildSecondLine(m_areaProvinces);
    UpdateAtFront();
    RefreshWorkingObjectives();
    UpdateCommandStructure(true);
    m_firstPass = true;
    m_valuesBuilt = false;
}

// Rebuilds what the agent faces from the given provinces, then scores it and looks for pockets.
// The facing list comes from the argument, but FindPocketsAndCorridors reads m_areaProvinces, so
// callers pass that same list after filling it.
void CAIUnit::UpdateFacingProvinces(const CList<CProvince*>& provinces)
{
    const CCountry* country = GetCountry();
    // Cleared before the country check, so that without a country the three lists end up empty
    // instead of stale.
    m_facingProvinces.RemoveAll();
    m_corridorEnemyProvinces.RemoveAll();
    m_pocketProvinces.RemoveAll();
    if (country == nullptr)
        return;
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        ForEachLandNeighbour(*node->value, [&](CProvince& neighbour) {
            // The test is "not a friend", whereas UpdateAtFront asks for a declared enemy. Two
            // area provinces often share a neighbour, hence AddOnce.
            if (!country->IsFriend(neighbour.GetController(), true) && HasInfrastructure(neighbour))
                AddOnce(m_facingProvinces, &neighbour);
        });
    }
    // ScoreFacingProvinces uses m_unit unchecked; the guard belongs here.
    if (m_unit != nullptr)
        ScoreFacingProvinces();
    FindPocketsAndCorridors(*country);
}

// Scores each facing province by its mean distance to the objectives in its own area, then turns
// the scale round so that the nearest gets 100 and the farthest 0. Means of 20, 50 and 80 become
// 100, 50 and 0.
void CAIUnit::ScoreFacingProvinces()
{
    m_targetScores.clear();
    float highest = 0.0f;
    float lowest = 1000000.0f;
    for (const auto* node = m_facingProvinces.GetHead(); node; node = node->next) {
        const CProvince& facing = *node->value;
        CFixedPoint sum;
        int count = 0;
        for (const auto* objective = m_unit->GetPlan().GetObjectives().GetHead(); objective;
             objective = objective->next) {
            const CProvince* target = GetCurrentGameState().GetProvince(objective->value.GetProvince());
            if (target != nullptr && target->GetOwnerArea() != nullptr &&
                target->GetOwnerArea() == facing.GetOwnerArea()) {
                sum += facing.GetDistanceTo(*target);
                ++count;
            }
        }
        // A province whose area holds no objective gets no entry at all, which differs from a
        // score of 0, the score of the farthest one. It also avoids dividing by zero.
        if (count == 0)
            continue;
        const float mean = (sum / CFixedPoint(count)).Get();
        m_targetScores[facing.GetId()] = mean;
        highest = std::max(highest, mean);
        lowest = std::min(lowest, mean);
    }
    // Guards the division when all means are equal. With no entries the difference is 0 minus
    // 1000000, so the block is skipped too.
    if (highest - lowest > 0.0f) {
        for (auto& [province, score] : m_targetScores)
            score = (highest - score) * 100.0f / (highest - lowest);
    }
}

// A pocket is an area we hold at the front that has no naval base, is not the capital's area, and
// lies a short area path away from another of our front areas.
void CAIUnit::FindPocketsAndCorridors(const CCountry& country)
{
    CList<COwnerArea*> fronts;
    for (const auto* node = m_areaProvinces.GetHead(); node; node = node->next) {
        // Only areas in which this agent has a province under our own country's control are
        // considered, so a pocket outside the agent's area is not found here.
        COwnerArea* area = node->value->GetOwnerArea();
        if (area != nullptr && node->value->GetController() == GetCountryTag() && area->HasEnemyNeighbour() &&
            !fronts.Contains(area))
            fronts.AddTail(area);
    }
    const COwnerArea* capitalArea = country.GetCapitalArea();
    for (const auto* pocket = fronts.GetHead(); pocket; pocket = pocket->next) {
        COwnerArea* cut = pocket->value;
        if (!cut->HasNoNavalBase() || cut == capitalArea)
            continue;
        for (const auto* other = fronts.GetHead(); other; other = other->next) {
            CList<COwnerArea*> path;
            CAccessAreaCostCallback cost(GetCountryTag());
            // The order matters: the path's size means something only once FindAreaPath has
            // succeeded. A path list of more than two areas is too far to count as a link.
            if (other->value == cut || !FindAreaPath(other->value, cut, cost, path) || path.GetSize() > 2)
                continue;
            // Runs again for every front area that reaches this pocket; AddOnce keeps the
            // provinces single while each such area adds its own corridors.
            for (const auto* node = cut->GetProvinces().GetHead(); node; node = node->next)
                AddOnce(m_pocketProvinces, node->value);
            AddCorridorsBetween(*other->value, *cut);
        }
    }
}

// From up to three area provinces of the reaching area nearest the pocket.
void CAIUnit::AddCorridorsBetween(const COwnerArea& from, COwnerArea& pocket)
{
    const CCountry* country = GetCountry();
    CList<CProvince*> chosen;
    // Each round picks the province with the smallest distance to some province of the pocket,
    // leaving out those already chosen, so the starts come out nearest first.
    while (chosen.GetSize() < kCorridorStarts) {
        CProvince* best = nullptr;
        TDistance bestDistance = 100000 * kKilometres;
        for (const auto* node = m_areaProvinces.GetHead(); node; node = node->next) {
            if (!from.Contains(node->value) || chosen.Contains(node->value))
                continue;
            for (const auto* target = pocket.GetProvinces().GetHead(); target; target = target->next) {
                const TDistance distance = node->value->GetDistanceTo(*target->value).GetRaw();
                if (distance < bestDistance) {
                    best = node->value;
                    bestDistance = distance;
                }
            }
        }
        // The reaching area has no further province in the agent's area, so there may be fewer
        // than three starts, or none.
        if (best == nullptr)
            break;
        chosen.AddTail(best);
    }
    // All corridors lead to the pocket's first listed province, even though the starts were chosen
    // by distance to its nearest one.
    CProvince* goal = pocket.GetProvinces().IsEmpty() ? nullptr : pocket.GetProvinces().GetHeadData();
    for (const auto* node = chosen.GetHead(); node && goal; node = node->next) {
        CList<int> path;
        CPathFind::FindPathWithLimits(GetCountryTag(), node->value, goal, path);
        for (const auto* step = path.GetHead(); step; step = step->next) {
            CProvince* province = GetCurrentGameState().GetProvince(step->value);
            // Only the enemy-held steps are kept, as these are what stands between the two areas.
            // A path without any, or an empty one, adds nothing.
            if (province != nullptr && country->IsEnemy(province->GetController()))
                AddOnce(m_corridorEnemyProvinces, province);
        }
    }
}

// Takes our side's provinces exactly two steps behind the given ones. In a row A, B, C, D with
// only A given, B is the first ring, C goes into the second line and D is left out.
void CAIUnit::BuildSecondLine(const CList<CProvince*>& provinces)
{
    m_secondLineProvinces.RemoveAll();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    CList<CProvince*> firstRing;
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        ForEachLandNeighbour(*node->value, [&](CProvince& neighbour) {
            if (IsOurSide(*country, neighbour) && !provinces.Contains(&neighbour))
                AddOnce(firstRing, &neighbour);
        });
    }
    // Needs the finished first ring: were both rings built in one loop, a province could enter the
    // second line before it was known to be next to the area.
    for (const auto* node = firstRing.GetHead(); node; node = node->next) {
        ForEachLandNeighbour(*node->value, [&](CProvince& neighbour) {
            if (IsOurSide(*country, neighbour) && !provinces.Contains(&neighbour) && !firstRing.Contains(&neighbour))
                AddOnce(m_secondLineProvinces, &neighbour);
        });
    }
}

// One enemy-controlled land neighbour of one area province is enough. The flag is reset first, so
// an empty area or a missing country gives false.
bool CAIUnit::UpdateAtFront()
{
    const CCountry* country = GetCountry();
    m_atFront = false;
    for (const auto* node = m_areaProvinces.GetHead(); node && country && !m_atFront; node = node->next) {
        ForEachLandNeighbour(*node->value, [&](CProvince& neighbour) {
            // The visit to the neighbours is not cut short, so the old value is carried along; a
            // later friendly neighbour would otherwise wipe out a hit.
            m_atFront = m_atFront || country->IsEnemy(neighbour.GetController());
        });
    }
    return m_atFront;
}

int CAIUnit::CountHostileArmies(const CList<CProvince*>& provinces) const
{
    const CCountry* country = GetCountry();
    int count = 0;
    for (const auto* node = provinces.GetHead(); node && country; node = node->next) {
        // Provinces held by friends are left out whole, so a hostile army standing in one is not
        // counted.
        if (country->IsFriend(node->value->GetController(), true))
            continue;
        for (const auto* unit = node->value->GetUnits().GetHead(); unit; unit = unit->next)
            count += unit->value->IsArmy() && !country->IsFriend(unit->value->GetOwner(), true) ? 1 : 0;
    }
    return count;
}

// Compares the held front provinces with the number that could be held, the smaller of front
// length and divisions. With 10 front provinces, 6 divisions and 3 provinces held it gives 3 / 6 =
// 0.5, not 0.3.
float CAIUnit::GetFrontCoverage() const
{
    const CCountry* country = GetCountry();
    if (m_unit == nullptr || m_areaProvinces.IsEmpty() || country == nullptr)
        return 0.0f;
    int front = 0;
    int covered = 0;
    for (const auto* node = m_areaProvinces.GetHead(); node; node = node->next) {
        bool facesEnemy = false;
        ForEachLandNeighbour(*node->value, [&](CProvince& neighbour) {
            // Neighbours in small enemy areas do not make a province part of the front.
            facesEnemy = facesEnemy || (country->IsEnemy(neighbour.GetController()) &&
                                        neighbour.GetOwnerArea() != nullptr &&
                                        neighbour.GetOwnerArea()->GetSize() > kLargeEnemyArea);
        });
        if (!facesEnemy)
            continue;
        ++front;
        bool held = false;
        // Only an army without subordinates holds a province; a headquarters standing there alone
        // does not. Whose army it is does not matter, so the result can exceed 1.
        for (const auto* unit = node->value->GetUnits().GetHead(); unit && !held; unit = unit->next)
            held = unit->value->IsArmy() && unit->value->GetChildren().IsEmpty();
        covered += held ? 1 : 0;
    }
    // With nothing to cover the front counts as fully covered, even when there are no divisions;
    // this must come before the check on divisions.
    if (front == 0)
        return 1.0f;
    const int divisions = m_availableDivisions.GetSize();
    return divisions == 0 ? 0.0f : static_cast<float>(covered) / static_cast<float>(std::min(front, divisions));
}

// Gives the agent either a theatre of its own country or a share of an ally's front. Only the
// latter can return true; setting up a theatre returns false as well.
bool CAITacticalUnit::SetUpCommand()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr)
        return false;
    GetCountryAI().RemoveAgentsUnder(*unit);
    // Asked after the agents below have been removed. The agent goes on only if it controls the
    // unit itself and has no theatre yet.
    if (unit->GetControllingAIUnit() != this || HasTheatre())
        return false;
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    const bool headsTheatre = unit->GetLevel() == 0 && unit->GetLocationProvince() != nullptr;
    // For a unit that cannot head a theatre the loop starts at null and is skipped, which leads
    // straight to the allied front.
    for (const auto* node = headsTheatre ? country->GetStrategy().GetAreaTheatres().GetHead() : nullptr; node;
         node = node->next) {
        CTheatre& theatre = *node->value;
        // A theatre that already has an agent is passed over, so it is not set up twice.
        if (theatre.GetHeadquarters() != unit || GetCountryAI().FindTheatreAgent(theatre) != nullptr)
            continue;
        m_theatreId = theatre.GetID();
        SetUpFromTheatre(&theatre);
        GetCountryAI().Post(CSetPlanAttributesCommand(*unit, true, CUnitPlan::kStancePrepare, kKeepPower, kKeepPower));
        return false;
    }
    return TakeShareOfAlliedFront(*country);
}

// A free headquarters takes the stretch of an ally's front where its plan's
// path leaves our side, or else the front nearest its objectives.
bool CAITacticalUnit::TakeShareOfAlliedFront(const CCountry& country)
{
    CUnit& unit = *GetUnit();
    CList<const CTheatre*> theatres;
    for (const auto* ally = country.GetAllies().GetHead(); ally; ally = ally->next) {
        const CCountry* allied = ally->value.GetCountry();
        for (const auto* node = allied ? allied->GetStrategy().GetAreaTheatres().GetHead() : nullptr; node;
             node = node->next)
            theatres.AddTail(node->value);
    }
    const CAreaBorder* border = nullptr;
    CProvince* jumpOff = FindJumpOffProvince(country);
    // Both branches must settle the province and the border together: the path gives the province
    // and its border is looked up, while the search by objectives fills in both.
    if (jumpOff != nullptr)
        border = FindBorderHolding(theatres, *jumpOff);
    else
        jumpOff = FindProvinceNearObjectives(country, theatres, border);
    if (jumpOff == nullptr) {
        m_areaProvinces.RemoveAll();
        // The plan is emptied only if it still has an area, which spares a command on each later
        // call that finds nothing.
        if (!unit.GetPlan().GetOperationsArea().IsEmpty())
            PostAreaCommand(m_areaProvinces);
        RefreshWorkingObjectives();
        RefreshTree();
        return false;
    }
    // The path's jump-off province lies on no allied front; the agent's area is left as it was.
    if (border == nullptr)
        return false;
    const int wanted = CountWantedShare(country, *border);
    m_areaProvinces.RemoveAll();
    // The jump-off province goes in first whatever the share is, so the area has at least one
    // province even when wanted is 0.
    m_areaProvinces.AddTail(jumpOff);
    while (m_areaProvinces.GetSize() < wanted) {
        CProvince* nearest = nullptr;
        TDistance best = 1000000 * kKilometres;
        for (const auto* node = border->GetHead(); node; node = node->next) {
            // Distance is measured from the jump-off province each time, not from the last one
            // added, so the stretch grows around that point.
            const TDistance distance = jumpOff->GetDistanceTo(*node->value).GetRaw();
            if (!m_areaProvinces.Contains(node->value) && distance < best) {
                nearest = node->value;
                best = distance;
            }
        }
        // The border has run out of provinces before the share was filled.
        if (nearest == nullptr)
            break;
        m_areaProvinces.AddTail(nearest);
    }
    PostAreaCommand(m_areaProvinces);
    RefreshWorkingObjectives();
    RefreshTree();
    return true;
}

// The last province of the plan's path before it leaves our side.
CProvince* CAITacticalUnit::FindJumpOffProvince(const CCountry& country) const
{
    const CList<int>& path = GetUnit()->GetPlan().GetPath();
    CProvince* last = nullptr;
    for (const auto* node = path.GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        // An id without a province is skipped and does not count as leaving our side.
        if (province == nullptr)
            continue;
        if (last != nullptr && !IsOurSide(country, *province))
            return last;
        last = province;
    }
    // The path never left our side. Its last province still serves if a land neighbour is not
    // ours; otherwise, or with an empty path, there is no jump-off province.
    bool open = false;
    if (last != nullptr)
        ForEachLandNeighbour(*last, [&](CProvince& neighbour) { open = open || !IsOurSide(country, neighbour); });
    return open ? last : nullptr;
}

const CAreaBorder* CAITacticalUnit::FindBorderHolding(const CList<const CTheatre*>& theatres,
                                                       const CProvince& province)
{
    for (const auto* theatre = theatres.GetHead(); theatre; theatre = theatre->next) {
        for (const auto* front = theatre->value->GetFronts().GetHead(); front; front = front->next) {
            // The first front that contains the province wins, in the order of the theatres and
            // their fronts.
            if (front->value->Contains(const_cast<CProvince*>(&province)))
                return front->value;
        }
    }
    return nullptr;
}

// The front province cheapest to the objectives our side does not hold,
// much cheaper near the headquarters.
CProvince* CAITacticalUnit::FindProvinceNearObjectives(const CCountry& country,
                                                       const CList<const CTheatre*>& theatres,
                                                       const CAreaBorder*& border) const
{
    const CProvince* location = GetUnit()->GetLocationProvince();
    const COwnerArea* home = location != nullptr ? location->GetOwnerArea() : nullptr;
    CProvince* best = nullptr;
    // Also a ceiling: a candidate costing this much or more is not taken.
    CFixedPoint bestCost(1000000);
    for (const auto* objective = GetUnit()->GetPlan().GetObjectives().GetHead(); objective;
         objective = objective->next) {
        const CProvince* target = GetCurrentGameState().GetProvince(objective->value.GetProvince());
        if (target == nullptr || IsOurSide(country, *target))
            continue;
        const CCountryTag& holder = target->GetController();
        for (const auto* theatre = theatres.GetHead(); theatre; theatre = theatre->next) {
            const bool ownTheatre = location != nullptr && location->GetTheatre() == theatre->value->GetID();
            for (const auto* front = theatre->value->GetFronts().GetHead(); front; front = front->next) {
                for (const auto* node = front->value->GetHead(); node; node = node->next) {
                    CProvince& candidate = *node->value;
                    bool qualifies = false;
                    ForEachLandNeighbour(candidate, [&](CProvince& neighbour) {
                        // The candidate must touch land of the objective's holder. If that holder
                        // is an enemy, land of any other enemy will do.
                        qualifies = qualifies || neighbour.GetController() == holder ||
                                    (country.IsEnemy(holder) && country.IsEnemy(neighbour.GetController()));
                    });
                    if (!qualifies)
                        continue;
                    // The two discounts multiply. At distance 90 the cost is 100, about 10 in the
                    // headquarters' own theatre, and about 1 if the candidate is also in or next
                    // to its home area; a province at distance 5 without discounts costs 15 and
                    // loses. The added 10 keeps the discounts effective at distance 0.
                    CFixedPoint cost = candidate.GetDistanceTo(*target) + CFixedPoint(10);
                    if (ownTheatre)
                        cost *= CFixedPoint(0.1f);
                    const COwnerArea* area = candidate.GetOwnerArea();
                    if (home != nullptr && area != nullptr && (area == home || home->GetNeighbourCount(area) > 0))
                        cost *= CFixedPoint(0.1f);
                    // The border is written together with the best province. If nothing qualifies
                    // the caller's border stays untouched and the result is null; on equal cost
                    // the first one found stays.
                    if (cost < bestCost) {
                        best = &candidate;
                        bestCost = cost;
                        border = front->value;
                    }
                }
            }
        }
    }
    return best;
}

// The agent's divisions' share of the border among the country's divisions
// standing at or heading to it.
int CAITacticalUnit::CountWantedShare(const CCountry& country, const CAreaBorder& border) const
{
    CUnit* own = GetUnit();
    int mine = 0;
    int others = 0;
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        if (!unit.IsArmy() || unit.GetLevel() != kDivisionLevel)
            continue;
        // The agent's own divisions count wherever they stand, since they are the ones to be sent.
        if (unit.GetRoot() == own->GetRoot() && IsBelow(unit, *own)) {
            ++mine;
            continue;
        }
        // Divisions under the same root but not below this unit count on neither side.
        if (unit.GetRoot() == own->GetRoot())
            continue;
        // A division under orders is counted where it is going, not where it stands; 0 means it
        // has no target.
        const int heading = GetCountryAI().GetOrderTargetProvince(unit);
        const CProvince* place =
            heading != 0 ? GetCurrentGameState().GetProvince(heading) : unit.GetLocationProvince();
        others += place != nullptr && border.Contains(const_cast<CProvince*>(place)) ? 1 : 0;
    }
    int wanted = 1;
    // Splits the border in proportion to divisions. With 4 of ours, 8 others and 6 provinces there
    // are 2 divisions per province, so we take 4 / 2 = 2. The checks keep both divisions by zero
    // out.
    if (others + mine > 0 && border.GetSize() > 0) {
        const CFixedPoint share = CFixedPoint(others + mine) / CFixedPoint(border.GetSize());
        wanted = std::max(1, static_cast<int>(std::lround((CFixedPoint(mine) / share).Get())));
    }
    // No more provinces than divisions: 6 divisions alone on a border of 10 take 6. Without
    // divisions the result is 0, despite the minimum of 1 above.
    return std::min(wanted, mine);
}

// Passes the stance down through all tactical agents below; other kinds of child are left alone,
// and the IsTacticalAgent test is what allows the static_cast.
void CAITacticalUnit::SetStance(int stance)
{
    m_axisSet = true;
    if (GetUnit() != nullptr)
        GetCountryAI().Post(CSetPlanAttributesCommand(*GetUnit(), true, stance, kKeepPower, kKeepPower));
    for (const auto* node = GetChildren().GetHead(); node; node = node->next) {
        if (node->value->IsTacticalAgent())
            static_cast<CAITacticalUnit*>(node->value)->SetStance(stance);
    }
    // The axis is worked out from the stance stored in the plan, not from the argument given here.
    UpdatePlanAxis();
}

// Recomputes what is derived from m_areaProvinces for this agent and the tactical agents below it.
// The area itself is not changed, so it must be settled before the call, as TakeShareOfAlliedFront
// does.
void CAITacticalUnit::RefreshTree()
{
    UpdateFacingProvinces(m_areaProvinces);
    BuildSecondLine(m_areaProvinces);
    UpdateAtFront();
    UpdateCommandStructure(true);
    for (const auto* node = GetChildren().GetHead(); node; node = node->next) {
        if (node->value->IsTacticalAgent())
            static_cast<CAITacticalUnit*>(node->value)->RefreshTree();
    }
    UpdatePlanAxis();
}

// The axis runs from the area province nearest to an objective; the
// second axis stays empty.
void CAITacticalUnit::UpdatePlanAxis()
{
    CUnit* unit = GetUnit();
    // Leaves alone the plans of player-controlled units and those of theatre agents that have a
    // parent.
    if (unit == nullptr || !IsComputerControlled() || (HasTheatre() && GetParent() != nullptr))
        return;
    m_axisSet = true;
    const CUnitPlan& plan = unit->GetPlan();
    CList<int> path;
    // With another stance the path stays empty, and the comparison below then clears an axis left
    // in the plan.
    if (plan.GetStance() == CUnitPlan::kStanceAttack || plan.GetStance() == CUnitPlan::kStanceBlitz) {
        CProvince* from = nullptr;
        CProvince* to = nullptr;
        TDistance best = 10000000 * kKilometres;
        for (const auto* node = m_areaProvinces.GetHead(); node; node = node->next) {
            for (const auto* objective = plan.GetObjectives().GetHead(); objective; objective = objective->next) {
                CProvince* target = GetCurrentGameState().GetProvince(objective->value.GetProvince());
                if (target == nullptr || !target->IsLand())
                    continue;
                const TDistance distance = node->value->GetDistanceTo(*target).GetRaw();
                if (distance < best) {
                    best = distance;
                    from = node->value;
                    to = target;
                }
            }
        }
        // Without area provinces or a land objective there is no pair, and the path stays empty as
        // well.
        if (from != nullptr)
            CPathFind::FindPathWithLimits(GetCountryTag(), from, to, path);
    }
    // A command is posted only for a change. Length and membership are compared, not order; a
    // second path still in the plan also counts as a change, because the command writes it empty.
    bool same = plan.GetPath().GetSize() == path.GetSize() && plan.GetPath2().IsEmpty();
    for (const auto* node = plan.GetPath().GetHead(); node && same; node = node->next)
        same = path.Contains(node->value);
    if (!same)
        GetCountryAI().Post(CSetPlanAxisCommand(*unit, path, CList<int>()));
}
