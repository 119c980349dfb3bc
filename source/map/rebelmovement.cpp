/*
 * Steers the armies of a rebel faction, both out of battles and on the march. One pass looks at
 * each fight an army is in, may widen the list of its own side with units still marching in, and
 * hands that same list to the retreat. The other pass scores the provinces around an idle army and
 * sends it along the found path only as far as the first place it may stand. Both passes test
 * provinces with CanEnter and order marches through the same path helpers.
 */
#include <vector>

#include "morvanelib/core/random.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/script/eventscope.h"
#include "source/units/unit.h"

namespace
{

// Seeds the scope in which an army judges where to march.
constexpr int kMarchScopeSeedSite = 0;

// The neighbours a land army may step to, in adjacency order.
std::vector<CProvince*> LandNeighbours(const CProvince& province)
{
    std::vector<CProvince*> neighbours;
    const CProvinceTemplate* shape = province.GetTemplate();
    if (!shape)
        return neighbours;
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        CProvince* neighbour =
            adjacency.kind == kAdjacencyImpassable ? nullptr : GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour && neighbour->IsLand())
            neighbours.push_back(neighbour);
    }
    return neighbours;
}

int LandRegiments(const std::vector<CUnit*>& units)
{
    int regiments = 0;
    for (const CUnit* unit : units) {
        if (unit->IsArmy())
            regiments += unit->GetSubUnitCount();
    }
    return regiments;
}

CFixedPoint CombatValueOf(const std::vector<CUnit*>& units)
{
    CFixedPoint sum;
    for (const CUnit* unit : units)
        sum += unit->GetCombatValue();
    return sum;
}

bool Contains(const std::vector<CUnit*>& units, const CUnit* unit)
{
    for (const CUnit* listed : units) {
        if (listed == unit)
            return true;
    }
    return false;
}

// The path from the province to the target as the unit walks it, the
// province itself first.
std::vector<CProvince*> WalkedPath(CUnit& unit, CProvince& from, CProvince& target)
{
    std::vector<CProvince*> walked;
    CList<int> path;
    if (!CPathFind::FindPath(CPathFind(), &unit, &from, &target, path))
        return walked;
    walked.push_back(&from);
    for (const auto* node = path.GetHead(); node; node = node->next)
        walked.push_back(GetCurrentGameState().GetProvince(node->value));
    return walked;
}

// walked[0] is where the unit stands, so the steps begin at index 1. A last of 0 therefore gives
// no order, and a last past the end is cut to the path's length.
void GiveSteps(CUnit& unit, const std::vector<CProvince*>& walked, std::size_t last)
{
    CList<int> steps;
    for (std::size_t index = 1; index <= last && index < walked.size(); ++index)
        steps.AddTail(walked[index]->GetId());
    if (!steps.IsEmpty())
        unit.AddMovementProgress(steps, true);
}

} // namespace

// Pulls out of battles against a country at war with the target, and, for a
// smart type, out of battles whose odds are worse than five to one.
void CRebelFaction::WithdrawFromBattles()
{
    if (!m_type || !m_type->IsResilient())
        return;
    std::vector<CArmy*> armies;
    CollectArmyUnits(armies);
    std::vector<CUnit*> handled;
    for (CArmy* army : armies) {
        // handled holds the units already weighed with an earlier army, so their battle is not
        // judged again for each army in it.
        if (!army->IsInCombat() || !army->GetLocationProvince() || Contains(handled, army))
            continue;
        const CList<CCombat*> combats = army->GetCombats();
        for (const auto* node = combats.GetHead(); node; node = node->next) {
            const CCombat& combat = *node->value;
            const bool defending = combat.GetDefender()->GetCountries().Contains(m_rebelTag);
            const CCombatant& ourSide = defending ? *combat.GetDefender() : *combat.GetAttacker();
            const CCombatant& theirSide = defending ? *combat.GetAttacker() : *combat.GetDefender();
            std::vector<CUnit*> ours;
            std::vector<CUnit*> theirs;
            for (const auto* unit = ourSide.GetUnits().GetHead(); unit; unit = unit->next)
                ours.push_back(unit->value);
            for (const auto* unit = theirSide.GetUnits().GetHead(); unit; unit = unit->next)
                theirs.push_back(unit->value);
            bool enemyOfTarget = false;
            for (const auto* tag = theirSide.GetCountries().GetHead(); tag; tag = tag->next) {
                const CCountry* country = CountryOf(tag->value);
                enemyOfTarget = enemyOfTarget || (country && country->IsEnemy(m_target));
            }
            // The order matters: when an enemy of the target is on the other side, JudgesLost is
            // not run, so ours keeps only the units in the battle and handled stays unchanged.
            const bool withdraw = enemyOfTarget || (m_type->IsSmart() && JudgesLost(*army, ours, theirs, handled,
                                                                                     ourSide.GetDice(), theirSide.GetDice()));
            if (withdraw && WithdrawFrom(*army, ours))
                break;
        }
    }
}

// Adds the units marching in from the neighbours, then weighs the sides.
bool CRebelFaction::JudgesLost(CArmy& army, std::vector<CUnit*>& ours, std::vector<CUnit*>& theirs,
                               std::vector<CUnit*>& handled, int ourDice, int theirDice) const
{
    const int here = army.GetLocation();
    for (CProvince* neighbour : LandNeighbours(*army.GetLocationProvince())) {
        for (const auto* node = neighbour->GetUnits().GetHead(); node; node = node->next) {
            CUnit* unit = node->value;
            // The tail of a path is its destination, so a unit that would only pass through does
            // not count. Units of the rebel tag join ours whichever faction they belong to; all
            // others join theirs.
            if (!unit->GetPath().IsEmpty() && unit->GetPath().GetTail()->value == here)
                (unit->GetOwner().IsRebelTag() ? ours : theirs).push_back(unit);
        }
    }
    const int ourRegiments = std::max(1, LandRegiments(ours));
    const CFixedPoint ratio = CFixedPoint(LandRegiments(theirs)) / CFixedPoint(ourRegiments);
    // With fewer than three enemy regiments to four of ours the battle is kept, whatever the
    // combat values: 2 against 4 gives 0.5 and stays, 3 against 4 gives 0.75 and is weighed
    // further. Units that leave here are not marked as handled.
    if (ratio < CFixedPoint(0.75f))
        return false;
    for (CUnit* unit : ours) {
        if (!Contains(handled, unit))
            handled.push_back(unit);
    }
    CFixedPoint ourPower = CombatValueOf(ours);
    CFixedPoint theirPower = CombatValueOf(theirs);
    if (ourPower == CFixedPoint())
        ourPower = CFixedPoint(0.01f);
    // A lead in dice counts unevenly: three points ahead for them raise their power by 3/18, about
    // 17 percent, while three points ahead for us raise ours by 3/4.5, about 67 percent.
    const int difference = theirDice - ourDice;
    if (difference > 0)
        theirPower = theirPower * (CFixedPoint(1) + CFixedPoint(difference) / CFixedPoint(18));
    else if (difference < 0)
        ourPower = ourPower * (CFixedPoint(1) + CFixedPoint(-difference) / CFixedPoint(4.5f));
    // The power ratio is multiplied by the regiment ratio: 12 regiments against 4 with twice the
    // power give 2 * 3 = 6, and the battle is given up. Exactly 5 is still fought.
    return theirPower / ourPower * ratio > CFixedPoint(5);
}

// Towards the neighbour with the most rebels and the fewest enemies.
bool CRebelFaction::WithdrawFrom(CArmy& army, const std::vector<CUnit*>& ours)
{
    CProvince& battlefield = *army.GetLocationProvince();
    // A neighbour has to score above -1. An empty one scores 0 and will do; one holding a single
    // enemy regiment and nothing else scores -1 and will not. On a tie the first in adjacency
    // order stays chosen.
    CFixedPoint best(-1);
    CProvince* chosen = nullptr;
    for (CProvince* neighbour : LandNeighbours(battlefield)) {
        if (!CanEnter(*neighbour))
            continue;
        CFixedPoint score;
        for (const auto* node = neighbour->GetUnits().GetHead(); node; node = node->next) {
            const CFixedPoint regiments(node->value->GetSubUnitCount());
            score += node->value->GetOwner().IsRebelTag() ? regiments : regiments.Negate();
        }
        if (neighbour->GetController().IsRebelTag())
            score += CFixedPoint(4);
        if (IsHostileTo(neighbour->GetController().GetIndex()))
            score -= CFixedPoint(10);
        if (score > best) {
            best = score;
            chosen = neighbour;
        }
    }
    if (!chosen)
        return false;
    bool moved = false;
    for (CUnit* unit : ours) {
        // ours can include armies of other rebel factions; they get no orders here and do not
        // count as moved.
        if (!HasArmy(unit->GetID()))
            continue;
        if (unit->GetLocationProvince() == &battlefield) {
            GiveSteps(*unit, WalkedPath(*unit, battlefield, *chosen), 1);
            moved = true;
        } else if (!unit->IsRetreating()) {
            unit->EnterProvince(true);
            moved = true;
        }
    }
    return moved;
}

CProvince* CRebelFaction::ChooseMarchTarget(CArmy& army)
{
    // Worn-down armies get no target: 4 regiments with a strength of 2.4 average 0.6, which is
    // under 0.66. An army without regiments is given -1 and so gets none either.
    if (m_type->IsReinforcing() && m_type->IsSmart()) {
        const CFixedPoint share =
            army.GetSubUnitCount() > 0 ? army.GetStrength() / CFixedPoint(army.GetSubUnitCount()) : CFixedPoint(-1);
        if (share < CFixedPoint(0.66f))
            return nullptr;
    }
    CEventScope scope(GetRandomInteger(kMarchScopeSeedSite));
    // Starting from 0 means a province must score above 0 to be marched to; otherwise the result
    // is null.
    CFixedPoint best;
    CProvince* target = nullptr;
    CProvince* location = army.GetLocationProvince();
    const COwnerArea* area = location ? location->GetOwnerArea() : nullptr;
    if (!area)
        return nullptr;
    const auto judge = [&](CProvince* candidate) {
        if (!CanEnter(*candidate))
            return;
        scope.SetProvince(candidate->GetId());
        CFixedPoint score = m_type->EvaluateMovement(scope);
        // Provinces not next to the army count half, so a distant score of 3 becomes 1.5 and loses
        // to a neighbour's 2.
        if (!location->GetTemplate() || !location->GetTemplate()->IsAdjacentTo(candidate->GetId()))
            score = score * CFixedPoint(0.5f);
        if (score > best) {
            best = score;
            target = candidate;
        }
    };
    for (const auto* node = area->GetProvinces().GetHead(); node; node = node->next)
        judge(node->value);
    for (const auto* neighbour = area->GetNeighbours().GetHead(); neighbour; neighbour = neighbour->next) {
        for (const auto* node = neighbour->value.area->GetProvinces().GetHead(); node; node = node->next)
            judge(node->value);
    }
    return target;
}

// Idle armies march towards their best target, stopping in the first
// province on the way where they may stand; an army that may stand nowhere
// it can go turns home, or is disbanded where home is held against it.
void CRebelFaction::MoveArmies()
{
    CCurrentGameState& state = GetCurrentGameState();
    // Nodes removed during the walk are only marked, which keeps node->next usable; RemoveMarked
    // takes them out once the loop is over.
    m_armies.BeginWalk();
    for (auto* node = m_armies.GetHead(); node; node = node->next) {
        CArmy* army = node->deleted ? nullptr : ResolveArmy(node->value);
        if (!army || army->IsMoving() || army->IsRetreating() || army->IsInCombat() || !army->GetLocationProvince())
            continue;
        CProvince& location = *army->GetLocationProvince();
        const bool stay = CanEnter(location);
        CProvince* target = ChooseMarchTarget(*army);
        if (!target && stay)
            continue;
        if (!target && m_home && CanEnter(*m_home)) {
            target = m_home;
        } else if (!target) {
            // Only a hostile controller of the home province leads to disbanding. Without a home,
            // or with one closed for another reason, the army waits where it is.
            if (m_home && IsHostileTo(m_home->GetController().GetIndex())) {
                m_armies.RemoveNode(node);
                state.DeleteUnit(army);
            }
            continue;
        }
        const std::vector<CProvince*> walked = WalkedPath(*army, location, *target);
        // The first province on the way, not the one the army stands in.
        std::size_t last = 1;
        // For a path A, B, C, D with the army in A, where B may not be entered but C may, last
        // ends at 2 and the steps are B and C. When no province qualifies, or no path was found, 0
        // is passed and the army stays.
        while (last < walked.size() && !(walked[last] && CanEnter(*walked[last])))
            ++last;
        GiveSteps(*army, walked, last < walked.size() ? last : 0);
    }
    m_armies.RemoveMarked();
}
