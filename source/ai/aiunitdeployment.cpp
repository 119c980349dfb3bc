// How a unit agent spreads its land divisions over the front, the garrisons
// behind it and the reserves of the second line, keeps them from wandering
// through enemy land and gathers its sub-commands.

#include <algorithm>
#include <cmath>
#include <map>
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
#include "source/map/theatre.h"
#include "source/units/order.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

constexpr int kLandBattle = 1;
constexpr int kLeastGarrisonValue = 20;
constexpr int kMostGarrisonsPerProvince = 4;
constexpr int kThreatForFront = 100;
constexpr int kFortifiedComposition = 3;
constexpr int kMobileComposition = 4;
// The two area limits are compared differently, one with "greater than" and one with "less than",
// so for whole sizes both separate three provinces from four.
constexpr int kLargeEnemyArea = 3;
constexpr int kLongPathEnemyArea = 4;
constexpr float kPoorInfrastructure = 0.3f;
constexpr float kWideCoverage = 0.66f;
constexpr float kFarForFilling = 600.0f;
constexpr float kWeakReserve = 0.2f;
// Starting value for searches of the lowest score; a province has to score below it to be chosen
// at all.
constexpr float kNoScore = 1000000.0f;

using CProvinces = std::vector<CProvince*>;
using CUnits = std::vector<CUnit*>;

// Compares pointers, not contents. A null item is simply not found unless the list holds a null,
// so callers may pass a missing province.
template <typename T>
bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The copy lets a loop give orders and change units while the agent's own list is free to change
// under it.
CUnits ToVector(const CList<CUnit*>& list)
{
    CUnits units;
    for (const auto* node = list.GetHead(); node; node = node->next)
        units.push_back(node->value);
    return units;
}

CList<CUnit*> ToList(const CUnits& units)
{
    CList<CUnit*> list;
    for (CUnit* unit : units)
        list.AddTail(unit);
    return list;
}

float Kilometres(const CProvince& from, const CProvince& to)
{
    return from.GetDistanceTo(to).Get();
}

bool HasPoorRoads(const CProvince& province)
{
    return province.GetInfrastructure() < CFixedPoint(kPoorInfrastructure);
}

int BuildingLevel(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetLevel().GetTruncated() : 0;
}

// Counts are indexed by sub-unit type. The vector is checked for length before the index is used,
// and a missing garrison type or an index of 0 or less means no unit qualifies.
bool HasGarrisonBrigade(const CUnit& unit)
{
    const CSubUnitDefinition* garrison = GetSubUnitDataBase().GetFixedType(kSlotGarrison);
    if (garrison == nullptr || garrison->GetIndex() <= 0)
        return false;
    std::vector<int> counts;
    unit.CountSubUnitsByType(counts);
    return garrison->GetIndex() < static_cast<int>(counts.size()) && counts[garrison->GetIndex()] > 0;
}

// Anything that is not an army yields -1, which equals neither of the compositions that
// AddGarrisons keeps out of garrisons.
int CompositionOf(CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr ? army->GetCompositionType() : -1;
}

// ScoreFiller unpacks this by position, so swapping the two fields would silently swap their
// meaning there.
struct CEnemyContact
{
    bool enemyNear = false;
    bool pocketOnly = false;
};

} // namespace

// Holds the state of a single deployment pass. The lists are appended to and the counters and
// enemy contacts are kept for the length of the run, so each pass needs a fresh object;
// PlanDeployment makes one on the stack. The agent is held by reference and must outlive it.
class CAITacticalUnit::CDeploymentRun
{
public:
    CDeploymentRun(CAITacticalUnit& agent, const CCountry& country) : m_agent(agent), m_country(country) {}

    // The order matters: the line and the candidates feed Split, Split sets how many garrisons are
    // wanted, and only then are garrison flags taken away or given, since the front steps skip
    // flagged units. Returns whether any move was posted.
    bool Run(bool planning)
    {
        BuildFrontProvinces();
        CollectGarrisonUnits();
        CollectGarrisonProvinces(false);
        Split();
        // Too few valuable provinces are first topped up with lesser ones, then the wanted number
        // is lowered to what was found. Afterwards a wanted number above zero implies at least one
        // garrison province, which PlaceGarrisons needs as it divides by their count.
        if (static_cast<int>(m_garrisonProvinces.size()) < m_wanted) {
            CollectGarrisonProvinces(true);
            m_wanted = std::min<int>(m_wanted, static_cast<int>(m_garrisonProvinces.size()));
        }
        ReleaseGarrisons();
        AddGarrisons();
        // HoldFront divides by the length of the line and by the number of front divisions, so
        // neither may be zero.
        if (m_front > 0 && !m_line.empty())
            HoldFront();
        if (m_wanted > 0)
            PlaceGarrisons();
        if (!m_agent.m_reserveDivisions.IsEmpty() && !m_agent.m_secondLineProvinces.IsEmpty())
            PlaceReserves();
        CheckPathsAndHolding();
        if (planning && m_agent.HasTheatre())
            RallySubCommands();
        return m_moved;
    }

private:
    // The working front: the operations area, for a free headquarters the
    // part its sub-commands leave it, for a theatre without one the fronts
    // of threatening countries.
    void BuildFrontProvinces()
    {
        const CList<CProvince*>& area = m_agent.m_areaProvinces;
        for (const auto* node = area.GetHead(); node; node = node->next)
            m_line.push_back(node->value);
        const int divisions = m_agent.m_availableDivisions.GetSize();
        // A headquarters with no theatre and no parent rebuilds the line with at most as many
        // provinces as it has divisions. Provinces outside its sub-commands' areas come first;
        // what room is left goes to area provinces with a land battle, even when a sub-command
        // covers them.
        if (!m_agent.HasTheatre() && m_agent.GetParent() == nullptr && !m_agent.m_subCommands.IsEmpty() &&
            divisions > 0) {
            m_line.clear();
            for (const auto* node = area.GetHead(); node && static_cast<int>(m_line.size()) < divisions;
                 node = node->next) {
                if (!IsInSubCommandArea(*node->value))
                    m_line.push_back(node->value);
            }
            for (const auto* node = area.GetHead(); node && static_cast<int>(m_line.size()) < divisions;
                 node = node->next) {
                if (node->value->HasCombatOfKind(kLandBattle) && !Holds(m_line, node->value))
                    m_line.push_back(node->value);
            }
        }
        const CTheatre* theatre = m_agent.GetTheatre();
        // The fronts are used only when the agent has a theatre and no operations area; otherwise
        // the line built so far stands.
        if (theatre == nullptr || !area.IsEmpty())
            return;
        const CAIStrategy& strategy = m_country.GetStrategy();
        for (const auto* front = theatre->GetFronts().GetHead(); front; front = front->next) {
            const CCountryTag& enemy = front->value->localEnemy;
            // Antagonism is added only when the computer controls the agent, so a player's theatre
            // goes by threat alone. A total of exactly 100 is still not enough.
            int threat = strategy.GetThreat(enemy);
            if (m_agent.IsComputerControlled())
                threat += strategy.GetAntagonism(enemy);
            if (threat <= kThreatForFront)
                continue;
            for (const auto* node = front->value->GetHead(); node; node = node->next)
                m_line.push_back(node->value);
        }
    }

    bool IsInSubCommandArea(const CProvince& province) const
    {
        for (const auto* node = m_agent.m_subCommands.GetHead(); node; node = node->next) {
            if (node->value->GetPlan().GetOperationsArea().Contains(const_cast<CProvince*>(&province)))
                return true;
        }
        return false;
    }

    // Available divisions come before reserves among the candidates. Units flagged as garrisons by
    // an earlier run are kept, and units with a garrison brigade are flagged regardless.
    void CollectGarrisonUnits()
    {
        m_candidates = ToVector(m_agent.m_availableDivisions);
        for (CUnit* unit : ToVector(m_agent.m_reserveDivisions))
            m_candidates.push_back(unit);
        for (CUnit* unit : m_candidates) {
            if (unit->IsAIGarrison())
                m_garrisons.push_back(unit);
            if (!HasGarrisonBrigade(*unit))
                continue;
            unit->SetAIGarrison(true);
            m_brigadeGarrisons.push_back(unit);
            // A brigade unit flagged in an earlier run was already added above; a second entry
            // would make the garrison count too high.
            if (!Holds(m_garrisons, unit))
                m_garrisons.push_back(unit);
        }
    }

    // A province another agent's armies of our side stand in is left to
    // them, unless the computer leads the country.
    bool MayGarrison(const CProvince& province) const
    {
        if (m_agent.IsComputerControlled())
            return true;
        for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
            const CUnit& unit = *node->value;
            if (unit.IsArmy() && m_country.IsMasterOrSubject(unit.GetOwner()) &&
                unit.GetControllingAIUnit() != &m_agent)
                return false;
        }
        return true;
    }

    // Extending takes provinces of any value until there are as many as
    // garrisons are wanted.
    void CollectGarrisonProvinces(bool extend)
    {
        for (const auto* node = m_agent.m_provinceValues.GetHead(); node; node = node->next) {
            if (extend && static_cast<int>(m_garrisonProvinces.size()) >= m_wanted)
                break;
            // The first pass takes provinces worth at least 20. The extending pass drops this test
            // and goes over the list from the start again, so the check for provinces already held
            // is what prevents duplicates.
            if (!extend && node->value->GetValue() < kLeastGarrisonValue)
                continue;
            CProvince* province = GetCurrentGameState().GetProvince(node->value->GetId());
            if (province != nullptr && !Holds(m_garrisonProvinces, province) && MayGarrison(*province))
                m_garrisonProvinces.push_back(province);
        }
    }

    // Divides the candidates between garrisons and front. Without a line everyone is a garrison;
    // without valued provinces everyone but the brigade units goes to the front; otherwise the
    // front's needs are weighed against the provinces to guard.
    void Split()
    {
        const int units = static_cast<int>(m_candidates.size());
        const int brigadeUnits = static_cast<int>(m_brigadeGarrisons.size());
        if (m_line.empty()) {
            m_wanted = units;
        } else if (m_agent.m_provinceValues.IsEmpty()) {
            m_wanted = 0;
            m_front = units - brigadeUnits;
            return;
        } else {
            const int least = std::min(std::max(static_cast<int>(m_garrisonProvinces.size()), brigadeUnits), units);
            const int factor = m_agent.m_atFront ? 2 : 1;
            // At the front each hostile army and each facing province asks for two units instead
            // of one.
            const int enemies = factor * m_agent.CountHostileArmies(m_agent.m_facingProvinces);
            const int facing = factor * m_agent.m_facingProvinces.GetSize();
            // With 10 units, 6 valued provinces, 8 wanted for enemies and 6 for facing provinces,
            // this gives min(6, 10 - 8) = 2 garrisons.
            m_wanted = std::min(std::min(m_agent.m_provinceValues.GetSize(), units), units - std::max(enemies, facing));
            // If that falls below the least number, the enemy count is set aside but the facing
            // provinces are not. In the same example with a least of 3, the result is min(3, 10 -
            // 6) = 3. More facing provinces than units would make it negative, hence the floor of
            // zero below.
            if (m_wanted < least)
                m_wanted = std::min(least, units - facing);
            m_wanted = std::max(m_wanted, 0);
        }
        m_front = units - m_wanted;
    }

    // A unit without a location, or an agent without an area, gives 0, so distance then plays no
    // part in the scores.
    float MeanAreaDistance(const CUnit& unit) const
    {
        const CProvince* location = unit.GetLocationProvince();
        const CList<CProvince*>& area = m_agent.m_areaProvinces;
        if (location == nullptr || area.IsEmpty())
            return 0.0f;
        float sum = 0.0f;
        for (const auto* node = area.GetHead(); node; node = node->next)
            sum += Kilometres(*location, *node->value);
        return sum / static_cast<float>(area.GetSize());
    }

    // Takes the flag from surplus garrisons, those with the lowest score first. Nothing is
    // released when the agent has no operations area. Units with a garrison brigade are never
    // picked, so more garrisons than wanted can remain.
    void ReleaseGarrisons()
    {
        if (m_agent.m_areaProvinces.IsEmpty())
            return;
        while (static_cast<int>(m_garrisons.size()) > m_wanted) {
            auto best = m_garrisons.end();
            float bestScore = 10000000.0f;
            for (auto it = m_garrisons.begin(); it != m_garrisons.end(); ++it) {
                if (Holds(m_brigadeGarrisons, *it))
                    continue;
                // Poor suitability and a short way to the area both speak for release. Suitability
                // 20 at 150 km scores 350, suitability 30 at 40 km scores 340, so the second goes.
                const float score = 10.0f * m_agent.GetGarrisonSuitability(**it) + MeanAreaDistance(**it);
                if (score < bestScore) {
                    best = it;
                    bestScore = score;
                }
            }
            if (best == m_garrisons.end())
                return;
            (*best)->SetAIGarrison(false);
            // Erasing ends the use of the iterators into the vector, which is why the next round
            // searches again from the beginning.
            m_garrisons.erase(best);
        }
    }

    // The mirror of ReleaseGarrisons: the highest score wins, so suitable units far from the area
    // are taken first. The loop ends early when no candidate is left.
    void AddGarrisons()
    {
        while (static_cast<int>(m_garrisons.size()) < m_wanted) {
            CUnit* best = nullptr;
            float bestScore = -1000000.0f;
            for (CUnit* unit : m_candidates) {
                const int composition = CompositionOf(*unit);
                if (unit->IsAIGarrison() || composition == kFortifiedComposition || composition == kMobileComposition)
                    continue;
                float score = m_agent.m_areaProvinces.IsEmpty() ? 0.0f : MeanAreaDistance(*unit) + 10.0f;
                score += 10.0f * m_agent.GetGarrisonSuitability(*unit);
                const CProvince* location = unit->GetLocationProvince();
                // Standing on the front halves a positive score, so units in the rear are
                // preferred.
                if (location != nullptr && location->IsFrontProvince(false))
                    score *= 0.5f;
                // Weak units make the better garrisons: full strength multiplies by 0.5, a
                // strength of 0.4 by 1.1.
                score *= 1.5f - unit->GetStrengthFraction().Get();
                if (score > bestScore) {
                    best = unit;
                    bestScore = score;
                }
            }
            if (best == nullptr)
                return;
            // The flag also keeps the unit from being chosen in the next round, as flagged
            // candidates are skipped.
            best->SetAIGarrison(true);
            m_garrisons.push_back(best);
        }
    }

    bool IsEnemyHeld(const CProvince* province) const
    {
        return province != nullptr && m_country.IsEnemy(province->GetController());
    }

    bool IsOurs(const CProvince* province) const
    {
        return province != nullptr && m_country.IsMasterOrSubject(province->GetController());
    }

    // A pocket is an enemy-held area of one or two provinces without a naval base. A province with
    // no area at all does not count as one.
    bool IsMinorPocket(const CProvince& province) const
    {
        const COwnerArea* area = province.GetOwnerArea();
        return IsEnemyHeld(&province) && area != nullptr && area->GetSize() <= 2 && area->HasNoNavalBase();
    }

    bool TouchesCorridor(const CProvince& province) const
    {
        for (const auto* node = m_agent.m_corridorEnemyProvinces.GetHead(); node; node = node->next) {
            if (IsLandNeighbour(province, *node->value))
                return true;
        }
        return false;
    }

    // Null for none: the map has a province of id 0.
    CProvince* ObjectiveOf(const CUnit& unit) const
    {
        const int id = m_agent.GetCountryAI().GetOrderTargetProvince(unit);
        return id != 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
    }

    // Where the unit will be, as far as is known: its order's target, or else where it stands. The
    // result can still be null for a unit without a location.
    CProvince* ObjectiveOrLocation(const CUnit& unit) const
    {
        CProvince* objective = ObjectiveOf(unit);
        return objective != nullptr ? objective : unit.GetLocationProvince();
    }

    // Once a move has been posted, m_moved stays set for the rest of the run, and a later failure
    // does not clear it.
    bool Move(CUnit& unit, const CProvince& target, bool flags)
    {
        const bool posted = m_agent.GetCountryAI().MoveUnit(unit, target.GetId(), 0, flags, flags);
        m_moved = m_moved || posted;
        return posted;
    }

    // Ranks provinces for the spare divisions. Fort level 3 with a land battle next to the capital
    // gives 3 + 20 + 10 = 33. Each bordering corridor province adds 500 and so outweighs nearly
    // everything else, while armies of possible targets add 100 once, however many there are. Zero
    // means nothing sets the province apart.
    int FrontPriority(const CProvince& province) const
    {
        int priority = province.GetFortLevel();
        if (province.HasCombatOfKind(kLandBattle))
            priority += 20;
        const CProvince* capital = GetCurrentGameState().GetProvince(m_country.GetTrueCapital());
        if (capital == &province)
            priority += 20;
        else if (capital != nullptr && IsLandNeighbour(province, *capital))
            priority += 10;
        priority += BuildingLevel(province.GetNavalBaseBuilding()) + BuildingLevel(province.GetAirBaseBuilding());
        for (const auto* node = m_agent.m_corridorEnemyProvinces.GetHead(); node; node = node->next)
            priority += IsLandNeighbour(province, *node->value) ? 500 : 0;
        bool targetArmies = false;
        ForEachLandNeighbour(province, [&](const CProvince& neighbour) {
            targetArmies = targetArmies || (m_country.GetStrategy().MayTarget(neighbour.GetController()) &&
                                            CountArmies(neighbour) > 0);
        });
        return priority + (targetArmies ? 100 : 0);
    }

    static int CountArmies(const CProvince& province)
    {
        int armies = 0;
        for (const auto* node = province.GetUnits().GetHead(); node; node = node->next)
            armies += node->value->IsArmy() ? 1 : 0;
        return armies;
    }

    // The remainder of the even share goes to the provinces that matter
    // most, or spread along the line when none matters.
    void MarkExtraProvinces()
    {
        const int lineSize = static_cast<int>(m_line.size());
        // With 17 front divisions for 5 provinces everyone gets 3 and 2 are left over to be marked
        // here.
        int extra = m_front % lineSize;
        while (extra > 0) {
            CProvince* best = nullptr;
            int bestPriority = 0;
            for (CProvince* province : m_line) {
                // A province already marked is rated 0 and cannot win a second extra. Of equal
                // priorities the one earlier in the line is taken.
                const int priority = m_marked[province->GetId()] == 0 ? FrontPriority(*province) : 0;
                if (priority > bestPriority) {
                    best = province;
                    bestPriority = priority;
                }
            }
            if (best == nullptr)
                break;
            m_marked[best->GetId()] = 1;
            --extra;
        }
        float share = 0.0f;
        // Spreads what remains evenly by carrying fractions along the line. With 2 extra for 4
        // unmarked provinces the share runs 0.5, 1.0, 0.5, 1.0, which marks the second and the
        // fourth.
        for (CProvince* province : m_line) {
            if (extra <= 0 || m_marked[province->GetId()] != 0)
                continue;
            share += static_cast<float>(extra) / static_cast<float>(lineSize);
            if (share >= 1.0f) {
                share -= 1.0f;
                m_marked[province->GetId()] = 1;
            }
        }
    }

    // Looking up a province creates its counters at zero. References to map entries stay valid as
    // others are added, so both can be handed over in one call.
    void Count(const CList<CUnit*>& units, const CProvinces& provinces, bool allLevels)
    {
        for (CProvince* province : provinces)
            m_agent.CountUnitsAtProvince(*province, units, m_assigned[province->GetId()],
                                         m_present[province->GetId()], allLevels);
    }

    // First the spare divisions are marked and the present state is counted, then divisions
    // heading to the wrong place are redirected, and last the gaps are filled. Filling relies on
    // the counts that the redirecting has updated.
    void HoldFront()
    {
        MarkExtraProvinces();
        Count(m_agent.m_availableDivisions, m_line, true);
        m_share = static_cast<float>(m_front) / static_cast<float>(m_line.size());
        for (CUnit* unit : ToVector(m_agent.m_availableDivisions)) {
            if (!unit->IsRetreating() && !unit->IsInCombat() && !unit->IsAIGarrison())
                RetargetDivision(*unit);
        }
        for (CProvince* province : m_line)
            FillProvince(*province);
    }

    void RetargetDivision(CUnit& unit)
    {
        CProvince* objective = ObjectiveOf(unit);
        // An order against an enemy province is left alone, unless the path has two or more steps
        // and the enemy area is large; then the division may be recalled to the line.
        if (IsEnemyHeld(objective)) {
            const COwnerArea* area = objective->GetOwnerArea();
            if (unit.GetPath().GetSize() < 2 || area == nullptr || area->GetSize() < kLongPathEnemyArea)
                return;
        }
        if (objective == nullptr)
            objective = unit.GetLocationProvince();
        if (objective == nullptr)
            return;
        // A pocket province that does not touch the corridor has to be left even if it lies on the
        // line, so that its divisions gather where a breakout can happen.
        const bool mustMove = m_agent.m_pocketProvinces.Contains(objective) && !TouchesCorridor(*objective);
        if (!mustMove && (Holds(m_line, objective) || objective->IsFrontProvince(false)))
            return;
        // A null or unchanged target means no better place was found, and the present order
        // stands.
        CProvince* target = ChooseFrontProvince(unit, *objective, mustMove);
        if (target == nullptr || target == objective)
            return;
        ++m_assigned[target->GetId()];
        // A division sent back to where it already stands counts as present too, not just as
        // assigned.
        if (target == unit.GetLocationProvince())
            ++m_present[target->GetId()];
        Move(unit, *target, true);
    }

    // A division standing on the line stays there unless it must leave the pocket. Otherwise the
    // reachable province with the lowest score wins.
    CProvince* ChooseFrontProvince(CUnit& unit, const CProvince& objective, bool mustMove)
    {
        CProvince* location = unit.GetLocationProvince();
        if (!mustMove && Holds(m_line, location))
            return location;
        CProvince* best = nullptr;
        float bestScore = kNoScore;
        for (CProvince* province : m_line) {
            // Provinces of the line that are not on the front itself are skipped when their roads
            // are poor.
            if (!province->IsFrontProvince(false) && HasPoorRoads(*province))
                continue;
            if (mustMove && !TouchesCorridor(*province))
                continue;
            const float score = FrontScore(unit, objective, *province);
            // The way is asked for only when the score already beats the best, which saves path
            // checks for the others.
            if (score < bestScore && unit.CanReach(*province, true, true)) {
                best = province;
                bestScore = score;
            }
        }
        return best;
    }

    // Lower is better. Away from the front only the fill level counts: 1 assigned at a share of 2
    // gives 50, and distance is ignored.
    float FrontScore(const CUnit& unit, const CProvince& objective, const CProvince& province)
    {
        const float assigned = static_cast<float>(m_assigned[province.GetId()]);
        if (!m_agent.m_atFront)
            return m_share > 0.0f ? 100.0f * (assigned / m_share) : 100.0f;
        // At the front distance is scaled by the fill level. 200 km with 1 assigned at a share of
        // 2 gives 200 * 0.6 = 120, and an empty province gives 20. The added 0.1 keeps distance
        // relevant among empty provinces, which would otherwise all score 0.
        float score = Kilometres(objective, province) * ((m_share > 0.0f ? assigned / m_share : 0.0f) + 0.1f);
        // A marked province is wanted more, and most of all while empty: the 20 above becomes 5.
        if (m_marked[province.GetId()] != 0)
            score *= assigned > 0.0f ? 0.75f : 0.25f;
        if (province.HasCombatOfKind(kLandBattle))
            score *= 0.66f;
        // Good terrain lowers the score, but not for reserves, which are sent by need and distance
        // alone.
        if (!unit.IsAIReserve())
            score -= m_agent.GetTerrainModifier(province, unit, true);
        return score;
    }

    // Every enemy neighbour is a small cut-off pocket, and there is one.
    bool FacesOnlyMinorPockets(const CProvince& province) const
    {
        int pockets = 0;
        bool other = false;
        ForEachLandNeighbour(province, [&](const CProvince& neighbour) {
            if (!IsEnemyHeld(&neighbour))
                return;
            if (IsMinorPocket(neighbour))
                ++pockets;
            else
                other = true;
        });
        return pockets > 0 && !other;
    }

    void FillProvince(CProvince& province)
    {
        if (!province.IsFrontProvince(false) && HasPoorRoads(province))
            return;
        // One division is enough to watch small cut-off pockets, so no more are drawn in.
        if (m_assigned[province.GetId()] > 0 && FacesOnlyMinorPockets(province))
            return;
        // Every transfer raises the target's assigned count and with it the need a giver has to
        // exceed, until no candidate is left.
        while (CUnit* division = ChooseFiller(province))
            Reassign(*division, m_line, province);
    }

    // The unit's counts leave where it heads or stands among the provinces
    // and go to the target it is sent to.
    void Reassign(CUnit& unit, const CProvinces& provinces, CProvince& target)
    {
        CProvince* objective = ObjectiveOf(unit);
        CProvince* location = unit.GetLocationProvince();
        // Only one of the two is reduced: the heading if it is among these provinces, otherwise
        // the place where the unit stands. The target gains an assigned unit but no present one,
        // since the unit still has to march there.
        if (objective != nullptr && Holds(provinces, objective)) {
            --m_assigned[objective->GetId()];
        } else if (Holds(provinces, location)) {
            --m_assigned[location->GetId()];
            --m_present[location->GetId()];
        }
        Move(unit, target, true);
        ++m_assigned[target.GetId()];
    }

    CUnit* ChooseFiller(const CProvince& target)
    {
        // The share the target would hold after one more arrival, less its marked extra. With 10
        // front divisions and 1 assigned this is 0.2, or 0.1 when marked; a marked province
        // therefore attracts a unit sooner.
        const float need = static_cast<float>(m_assigned[target.GetId()] - m_marked[target.GetId()] + 1) /
                           static_cast<float>(m_front);
        const bool blitz = m_agent.GetUnit() != nullptr &&
                           m_agent.GetUnit()->GetPlan().GetStance() == CUnitPlan::kStanceBlitz;
        const bool wide = m_agent.GetFrontCoverage() > kWideCoverage;
        CUnit* best = nullptr;
        float bestScore = -100000.0f;
        for (const auto* node = m_agent.m_availableDivisions.GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            CProvince* from = unit.GetLocationProvince();
            // Givers are idle divisions standing on the line: one with an order, in battle or on
            // garrison duty is not pulled away.
            if (unit.IsInCombat() || ObjectiveOf(unit) != nullptr || unit.IsAIGarrison() || from == &target ||
                !Holds(m_line, from))
                continue;
            float score = 0.0f;
            if (!ScoreFiller(unit, *from, target, need, wide || blitz, score))
                continue;
            // Reachability is tested last, for a candidate that would win.
            if (score > bestScore && unit.CanReach(target, false, true)) {
                best = &unit;
                bestScore = score;
            }
        }
        return best;
    }

    // Most candidates have no surplus to give: that is asked before the
    // dearer way to the target.
    bool ScoreFiller(const CUnit& unit, const CProvince& from, const CProvince& target, float need, bool tight,
                     float& score)
    {
        // Poor roads with no enemy near, or a lone pocket watched by more than one unit, make a
        // province give freely: its surplus is set to 1 and the comparison with the need is
        // skipped.
        const auto [enemyNear, pocketOnly] = EnemyContactOf(from);
        const bool givesSurplus =
            (enemyNear || !HasPoorRoads(from)) && !(enemyNear && pocketOnly && m_present[from.GetId()] > 1);
        const float surplus =
            givesSurplus ? static_cast<float>(m_present[from.GetId()] - m_marked[from.GetId()]) /
                               static_cast<float>(m_front)
                         : 1.0f;
        // The surplus must be strictly larger. With 10 front divisions, 3 present give 0.3 and may
        // feed a need of 0.2; 2 present may not, or units would be swapped between equal
        // provinces.
        if (givesSurplus && surplus <= need)
            return false;
        // With wide coverage or a blitz a giver must be at most two land steps away; otherwise 600
        // km is allowed as well.
        if (!IsNear(from, target) && (tight || Kilometres(target, from) > kFarForFilling))
            return false;
        float value = m_agent.GetTerrainModifier(target, unit, true);
        if (givesSurplus)
            value -= m_agent.GetTerrainModifier(from, unit, true);
        // A surplus of 0.3, a terrain gain of 0.1 and a dig-in of 4 score 30 + 5 - 12 = 23, so
        // well dug-in divisions tend to stay.
        score = 100.0f * surplus + 50.0f * value - 3.0f * unit.GetDigIn().Get();
        // Units suited as garrisons are better left to watch the pocket.
        if (enemyNear && pocketOnly)
            score -= m_agent.GetGarrisonSuitability(unit);
        return true;
    }

    // Whether an enemy holds a land neighbour, and whether every such one is
    // a small cut-off pocket. Asked of a division's province for each target
    // it might fill: the controllers stay as they are through a run.
    CEnemyContact EnemyContactOf(const CProvince& province)
    {
        // The first question fills the entry and later ones read it. The reference stays valid
        // because map entries do not move.
        const auto [entry, added] = m_enemyContacts.try_emplace(province.GetId());
        CEnemyContact& contact = entry->second;
        if (!added)
            return contact;
        contact.pocketOnly = true;
        ForEachLandNeighbour(province, [&](const CProvince& neighbour) {
            if (IsEnemyHeld(&neighbour)) {
                contact.enemyNear = true;
                contact.pocketOnly = contact.pocketOnly && IsMinorPocket(neighbour);
            }
        });
        // The flag starts true and is cleared by the first larger enemy area, so it has to be
        // cleared here too when there was no enemy at all.
        contact.pocketOnly = contact.pocketOnly && contact.enemyNear;
        return contact;
    }

    // The target is a land neighbour of the province or of one of its land
    // neighbours.
    static bool IsNear(const CProvince& from, const CProvince& target)
    {
        bool near = false;
        ForEachLandNeighbour(from, [&](const CProvince& neighbour) {
            near = near || &neighbour == &target || IsLandNeighbour(neighbour, target);
        });
        return near;
    }

    // A province missing from the agent's list is worth 0 and so ranks below any with a positive
    // value.
    float ValueOf(const CProvince& province) const
    {
        for (const auto* node = m_agent.m_provinceValues.GetHead(); node; node = node->next) {
            if (node->value->GetId() == province.GetId())
                return static_cast<float>(node->value->GetValue());
        }
        return 0.0f;
    }

    // The counters still hold the figures of the front, so they are cleared and taken anew for the
    // garrisons. The limit per province comes from a whole division: 3 garrisons for 5 provinces
    // give 0, which is raised to 1.
    void PlaceGarrisons()
    {
        const CList<CUnit*> garrisons = ToList(m_garrisons);
        m_assigned.clear();
        m_present.clear();
        Count(garrisons, m_garrisonProvinces, false);
        // At least one each, so that more valued provinces than garrisons
        // still get theirs, the most valuable first.
        const int limit = std::clamp(m_wanted / static_cast<int>(m_garrisonProvinces.size()), 1,
                                     kMostGarrisonsPerProvince);
        m_placedGarrisons.clear();
        for (CProvince* province : m_garrisonProvinces) {
            while (m_assigned[province->GetId()] < limit) {
                CUnit* unit = ChooseGarrison(*province);
                // No unit can be spared for this province; the next one may still find one, as
                // distance and reach differ.
                if (unit == nullptr)
                    break;
                Reassign(*unit, m_garrisonProvinces, *province);
                m_placedGarrisons.push_back(unit);
            }
        }
    }

    // The lowest score wins. Units that are fighting, retreating, not allowed to leave or already
    // placed in this run are passed over, as are those in or bound for a province not held by our
    // side.
    CUnit* ChooseGarrison(const CProvince& target)
    {
        CUnit* best = nullptr;
        float bestScore = 10000000.0f;
        const float wanted = static_cast<float>(m_wanted);
        for (CUnit* unit : m_garrisons) {
            if (unit->IsInCombat() || unit->IsRetreating() || !m_agent.MayLeave(*unit, nullptr) ||
                Holds(m_placedGarrisons, unit))
                continue;
            CProvince* from = ObjectiveOrLocation(*unit);
            if (from == nullptr || from == &target || !IsOurs(from))
                continue;
            if (Holds(m_garrisonProvinces, from)) {
                const int present = m_present[from->GetId()];
                // A more valuable target may draw on the full number present, any other only on
                // what would remain after the move. For an empty target the result must exceed 1,
                // so a less valuable province needs 2 present and any other needs 3.
                const int staying = ValueOf(*from) < ValueOf(target) ? present : present - 1;
                if (static_cast<float>(staying) / wanted <= static_cast<float>(m_assigned[target.GetId()] + 1) / wanted)
                    continue;
            }
            // One point of suitability weighs as much as 10 km. Suitability 80 at 300 km scores
            // 510, suitability 60 at 50 km scores 460, so the nearer unit goes.
            const float score = 10.0f * (101.0f - m_agent.GetGarrisonSuitability(*unit)) + Kilometres(*from, target);
            if (score < bestScore && unit->CanReach(target, true, true)) {
                best = unit;
                bestScore = score;
            }
        }
        return best;
    }

    // Both the neighbour's controller and the army's owner have to be hostile. Hostile armies in
    // the province itself are not counted.
    int CountHostileArmiesNear(const CProvince& province) const
    {
        const CAIStrategy& strategy = m_country.GetStrategy();
        int hostile = 0;
        ForEachLandNeighbour(province, [&](const CProvince& neighbour) {
            if (!strategy.IsHostile(neighbour.GetController()))
                return;
            for (const auto* node = neighbour.GetUnits().GetHead(); node; node = node->next)
                hostile += node->value->IsArmy() && strategy.IsHostile(node->value->GetOwner()) ? 1 : 0;
        });
        return hostile;
    }

    // A weak division, or one that enough idle armies cover, goes back to
    // the second line.
    bool MustStayAgainstThreat(const CUnit& unit) const
    {
        const CProvince* location = unit.GetLocationProvince();
        const int threat = location != nullptr ? CountHostileArmiesNear(*location) : 0;
        // With no hostile army next door, or with strength at 0.2 or below, the division is free
        // to go. A missing location gives no threat, so the location is not null further down.
        if (threat <= 0 || unit.GetStrengthFraction().Get() <= kWeakReserve)
            return false;
        int support = 0;
        for (const auto* node = location->GetUnits().GetHead(); node; node = node->next) {
            const CUnit* other = node->value;
            support += other != &unit && other->IsArmy() && !m_agent.GetCountryAI().IsUnitBusy(*other) ? 1 : 0;
        }
        // Half the threat is rounded down: against 5 armies one idle companion is too few and two
        // are enough. Against a single army one companion does, but without any the division
        // stays.
        return support == 0 || support < threat / 2;
    }

    void PlaceReserves()
    {
        CProvinces secondLine;
        for (const auto* node = m_agent.m_secondLineProvinces.GetHead(); node; node = node->next)
            secondLine.push_back(node->value);
        // The garrison figures would distort the crowding below, so the counts start over for the
        // reserves.
        m_assigned.clear();
        m_present.clear();
        Count(m_agent.m_reserveDivisions, secondLine, false);
        for (CUnit* unit : ToVector(m_agent.m_reserveDivisions)) {
            const COrder* order = unit->GetOrder();
            const bool ordered = order != nullptr && order->IsActive() && order->GetTargetProvince() != nullptr;
            if (unit->IsRetreating() || unit->IsInCombat() || ordered || unit->IsAIGarrison())
                continue;
            CProvince* from = ObjectiveOrLocation(*unit);
            if (from == nullptr)
                continue;
            // Infrastructure sets how many units a province takes: 0.6 gives 6. Rounding keeps a
            // value stored slightly low from losing a whole unit.
            const int capacity = static_cast<int>(std::lround(from->GetInfrastructure().Get() * 10.0f));
            // A reserve stays in a second-line province that is not overcrowded, and stays
            // anywhere if the threat next door requires it.
            if ((Holds(secondLine, from) && capacity >= m_assigned[from->GetId()]) || MustStayAgainstThreat(*unit))
                continue;
            CProvince* target = nullptr;
            float bestScore = kNoScore;
            for (CProvince* province : secondLine) {
                // Each unit already assigned counts like 20 km more. A province 100 km away with 3
                // units scores 160 and loses to an empty one at 150 km.
                const float score =
                    Kilometres(*province, *from) + 20.0f * static_cast<float>(m_assigned[province->GetId()]);
                if (province != from && score < bestScore) {
                    target = province;
                    bestScore = score;
                }
            }
            if (target == nullptr)
                continue;
            // The counts follow each move at once, so the next reserve sees the relieved and the
            // newly filled province. Present is lowered only if the unit really stood there and
            // was not just heading there.
            if (Holds(secondLine, from)) {
                --m_assigned[from->GetId()];
                if (from == unit->GetLocationProvince())
                    --m_present[from->GetId()];
            }
            Move(*unit, *target, true);
            ++m_assigned[target->GetId()];
        }
    }

    // Looks over all land units of the agent, not only the divisions placed above, but only those
    // with an order target. Either check may stop a unit.
    void CheckPathsAndHolding()
    {
        for (CUnit* unit : ToVector(m_agent.m_landUnits)) {
            if (unit->IsRetreating() || ObjectiveOf(*unit) == nullptr)
                continue;
            AvoidEnemyPaths(*unit);
            HoldThreatenedProvince(*unit);
        }
    }

    // A headquarters does not march through enemy land; a division crossing
    // a large enemy area only takes its first step.
    void AvoidEnemyPaths(CUnit& unit)
    {
        const CList<int>& path = unit.GetPath();
        const CProvince* destination = m_agent.GetCountryAI().GetDestination(unit);
        // A single step needs no check, and a path that does not end at the current destination
        // belongs to another order and is not judged.
        if (path.GetSize() <= 1 || destination == nullptr || path.GetTailData() != destination->GetId())
            return;
        // The path is a reference into the unit, and the orders given in the loop may change it,
        // so the loop walks a copy.
        const CList<int> steps = path;
        CProvince* first = GetCurrentGameState().GetProvince(steps.GetHeadData());
        // The last step is left out, so an enemy-held destination alone does not stop an attack.
        for (const auto* node = steps.GetHead(); node && node->next; node = node->next) {
            const CProvince* step = GetCurrentGameState().GetProvince(node->value);
            if (!IsEnemyHeld(step))
                continue;
            if (unit.GetLevel() < kDivisionLevel) {
                m_agent.GetCountryAI().StopUnit(unit);
            } else if (step->GetOwnerArea() != nullptr && step->GetOwnerArea()->GetSize() > kLargeEnemyArea &&
                       first != nullptr) {
                Move(unit, *first, false);
            }
        }
    }

    // Keeps a division from leaving a threatened province for another one in the rear. Reserves,
    // headquarters, attacks on enemy provinces and moves to the line are not held back.
    void HoldThreatenedProvince(CUnit& unit)
    {
        CProvince* location = unit.GetLocationProvince();
        const CTheatre* theatre = m_agent.GetTheatre();
        if (location == nullptr || (theatre != nullptr && location->GetTheatre() != CID() &&
                                    location->GetTheatre() != theatre->GetID()))
            return;
        CProvince* objective = ObjectiveOf(unit);
        if (objective == nullptr || unit.IsAIReserve() || unit.GetLevel() != kDivisionLevel || IsEnemyHeld(objective) ||
            !IsOurs(location) || Holds(m_line, objective))
            return;
        const bool blitz = m_agent.GetUnit() != nullptr &&
                           m_agent.GetUnit()->GetPlan().GetStance() == CUnitPlan::kStanceBlitz;
        // The division may go if no hostile army is next door. It may also go when coverage is not
        // wide, there is no blitz and the way is at most 600 km.
        if (CountHostileArmiesNear(*location) == 0 ||
            (m_agent.GetFrontCoverage() <= kWideCoverage && !blitz &&
             Kilometres(*objective, *location) <= kFarForFilling))
            return;
        for (const auto* node = location->GetUnits().GetHead(); node; node = node->next) {
            const CUnit& other = *node->value;
            if (&other == &unit || !other.IsArmy() || other.GetLevel() != kDivisionLevel ||
                !m_country.IsMasterOrSubject(other.GetOwner()))
                continue;
            // Another division here that is idle, or ordered against an enemy province, lets this
            // one go. One that is leaving for other land does not count as cover.
            const CProvince* heading = ObjectiveOf(other);
            if (heading == nullptr || IsEnemyHeld(heading))
                return;
        }
        m_agent.GetCountryAI().StopUnit(unit);
    }

    // Sends each sub-command to its rally province, unless it is there or bound there already, is
    // retreating or cannot reach it. The agent's own unit is skipped in case it is in the list.
    void RallySubCommands()
    {
        for (CUnit* command : ToVector(m_agent.m_subCommands)) {
            if (command == m_agent.GetUnit() || command->IsRetreating())
                continue;
            CProvince* rally = m_agent.ChooseRallyProvince(command);
            if (rally != nullptr && rally != ObjectiveOrLocation(*command) && command->CanReach(*rally, true, true))
                Move(*command, *rally, true);
        }
    }

    CAITacticalUnit& m_agent;
    const CCountry& m_country;
    // Front provinces in the order they are filled; on equal scores the earlier one wins.
    CProvinces m_line;
    CUnits m_candidates;
    CUnits m_garrisons;
    CUnits m_brigadeGarrisons;
    CProvinces m_garrisonProvinces;
    // A garrison stopped where it stands still shows its old order until the
    // stop is carried out: placed once, it is not chosen again this run.
    CUnits m_placedGarrisons;
    // Set by Split. The wanted number may be lowered afterwards when there are not enough
    // provinces to guard.
    int m_wanted = 0;
    int m_front = 0;
    // Front divisions per province of the line, not rounded; HoldFront sets it before any front
    // score is taken.
    float m_share = 0.0f;
    // By province id, so that no address decides an order.
    std::map<int, int> m_marked;
    // Units heading to or standing in a province, against those standing there below. Front,
    // garrisons and reserves use the two maps in turn, and the latter two clear them first.
    std::map<int, int> m_assigned;
    std::map<int, int> m_present;
    std::map<int, CEnemyContact> m_enemyContacts;
    bool m_moved = false;
};

// An agent that has both a theatre and a parent does not deploy on its own and returns before the
// first-pass flag is touched. In the other cases the flag is cleared, even when there is no
// country and nothing was planned.
bool CAITacticalUnit::PlanDeployment(bool planning)
{
    if (HasTheatre() && GetParent() != nullptr)
        return false;
    const CCountry* country = GetCountry();
    bool moved = false;
    if (country != nullptr) {
        CDeploymentRun run(*this, *country);
        moved = run.Run(planning);
    }
    m_firstPass = false;
    return moved;
}
