// How a unit agent rates provinces, owner areas and armies before it plans:
// read-only, and the AI's own, so reals are fine here.

#include <algorithm>
#include <cmath>

#include "morvanelib/tokens/persistent.h"
#include "source/ai/aifixedtags.h"
#include "source/ai/aisubunittypes.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/terrain.h"
#include "source/map/theatre.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

// CountEnemyFront asks for more than this value, whereas HasInfrastructure also accepts exactly
// 0.2.
const CFixedPoint kLeastInfrastructure(0.2f);
const CFixedPoint kPoorInfrastructure(0.3f);
// Used in two ways: as the least threat that counts, and as the hundred that turns military intel
// into a percentage.
constexpr int kThreatCounted = 100;
constexpr float kSpecialPairThreat = 4000.0f;
constexpr float kThreatTermDivisor = 20.0f;
constexpr int kSmallAreaProvinces = 15;
constexpr int kWorthAreaProvinces = 20;
constexpr int kProvincesPerDivision = 4;
constexpr float kObjectiveWeightShare = 0.25f;
constexpr float kUsableStrength = 0.5f;
constexpr int kLargestGarrison = 20;
constexpr float kSuitabilityCap = 100.0f;
constexpr float kInvasionWeightBase = 22.0f;

int LevelOf(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetLevel().GetTruncated() : 0;
}

float ToReal(CFixedPoint value)
{
    return value.Get();
}

// France's old guarantee of its northern neighbours while Germany stands
// in another camp: their border counts as a huge threat.
bool IsGuardedNeighbour(const CCountry& own, const CCountryTag& controller)
{
    if (!IsFixedTag(own.GetCountryTag(), kAITagFrance))
        return false;
    if (!IsFixedTag(controller, kAITagBelgium) && !IsFixedTag(controller, kAITagLuxembourg))
        return false;
    // A neighbour whose overlord is the own country is not treated as guarded.
    const CCountry* neighbour = controller.GetCountry();
    if (neighbour == nullptr || neighbour->GetOverlord() == own.GetCountryTag())
        return false;
    const CCountry* germany = GetFixedCountry(kAITagGermany);
    if (germany == nullptr || germany->GetNumberOfControlledProvinces() == 0)
        return false;
    const CFaction* faction = germany->GetFaction();
    // A Germany without a valid faction does not count as another camp. If the own country has no
    // faction, any valid German one differs from it.
    return faction != nullptr && faction->IsValid() && faction != own.GetFaction();
}

float StrengthShare(const CSubUnit& subUnit)
{
    const CFixedPoint most = subUnit.GetMaxStrength(false);
    return most > CFixedPoint() ? ToReal(subUnit.GetStrength()) / ToReal(most) : 0.0f;
}

float GetInvasionPoints(const CSubUnitDefinition& type)
{
    if (IsFixedType(type, kSlotMarine))
        return 100.0f;
    if (IsFixedType(type, kSlotInfantry))
        return 50.0f;
    for (ESubUnitSlot slot : {kSlotPolice, kSlotGarrison, kSlotMilitia, kSlotHq}) {
        if (IsFixedType(type, slot))
            return 1.0f;
    }
    // Other types earn more the lighter they ship and the better they attack from the sea: weight
    // 12 with an adjuster of 0.2 gives 10 * 1.2 = 12. A weight above 22 turns the first factor
    // negative.
    return (kInvasionWeightBase - ToReal(type.GetStatistic(kStatTransportWeight))) *
           (ToReal(type.GetAmphibiousAdjuster().GetAttack()) + 1.0f);
}

float GetGarrisonPoints(const CSubUnitDefinition& type)
{
    if (IsFixedType(type, kSlotPolice) || IsFixedType(type, kSlotGarrison))
        return 100.0f;
    if (IsFixedType(type, kSlotMilitia))
        return 75.0f;
    if (IsFixedType(type, kSlotParatrooper) || IsFixedType(type, kSlotMarine))
        return 65.0f;
    if (IsFixedType(type, kSlotInfantry))
        return 40.0f;
    if (IsFixedType(type, kSlotBergsjaeger))
        return 20.0f;
    return 10.0f;
}

// The sub-unit count, the summed strength shares and points of a unit.
template <typename TPoints>
int SumSubUnits(const CUnit& unit, TPoints points, float& strength, float& total)
{
    // Both sums are added to what the caller passes in, so the callers start them at 0.
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        strength += StrengthShare(*node->value);
        total += points(node->value->GetDefinition());
    }
    return unit.GetSubUnitCount();
}

bool IsOurSide(const CCountry& own, const CCountryTag& tag)
{
    return own.IsMasterOrSubject(tag);
}

// A land neighbour's controller, not a friend, that the strategy fears or
// may attack.
bool IsThreatened(const CProvince& province, const CCountry& own, bool addAntagonism)
{
    // The walk over the neighbours has no early exit, so the flag makes the remaining calls return
    // at once after the first hit.
    const CAIStrategy& strategy = own.GetStrategy();
    bool threatened = false;
    ForEachLandNeighbour(province, [&](CProvince& neighbour) {
        const CCountryTag& controller = neighbour.GetController();
        if (threatened || own.IsFriend(controller, true))
            return;
        int threat = strategy.GetThreat(controller);
        if (addAntagonism)
            threat += strategy.GetAntagonism(controller);
        if (threat >= kThreatCounted || strategy.MayTarget(controller))
            threatened = true;
    });
    return threatened;
}

// The fighting power of a unit as a real number.
float GetFightingPower(const CUnit& unit)
{
    return ToReal(unit.GetCombatValue());
}

} // namespace

// The worth of holding the province plus a term for the threat across its land borders. Poor
// infrastructure makes it 0 before any neighbour is asked.
float CAIUnit::GetProvinceValue(const CProvince& province) const
{
    const CCountry* own = GetCountry();
    if (own == nullptr || !HasInfrastructure(province))
        return 0.0f;
    const CAIStrategy& strategy = own->GetStrategy();
    // Antagonism adds to the threat just in peacetime and for computer control.
    const bool addAntagonism = !own->IsAtWar() && IsComputerControlled();
    int counted = 0;
    float sum = 0.0f;
    bool worthless = false;
    ForEachLandNeighbour(province, [&](CProvince& neighbour) {
        if (worthless)
            return;
        const CCountryTag& controller = neighbour.GetController();
        // One hostile neighbour is enough to make a province without victory points worth 0,
        // whatever has been summed up so far.
        if (province.GetVictoryPoints() == 0 && strategy.IsHostile(controller)) {
            worthless = true;
            return;
        }
        if (IsGuardedNeighbour(*own, controller)) {
            ++counted;
            sum += kSpecialPairThreat;
        } else if (!own->IsFriend(controller, true)) {
            int threat = strategy.GetThreat(controller);
            if (addAntagonism)
                threat += strategy.GetAntagonism(controller);
            if (threat >= kThreatCounted) {
                ++counted;
                sum += static_cast<float>(threat);
            }
        }
    });
    if (worthless)
        return 0.0f;
    // The number of threatening neighbours plus a twentieth of their mean threat: threats of 150
    // and 250 give 2 + 200 / 20 = 12. A single guarded neighbour gives 1 + 4000 / 20 = 201.
    if (counted > 0)
        sum = static_cast<float>(counted) + sum / static_cast<float>(counted) / kThreatTermDivisor;
    return GetProvinceWorth(province, true) + sum;
}

// Rates a province either as something to hold or, with holding false, for the need of its area.
// Holding leaves out air bases and antagonism, scales industry by revolt risk and adds a bonus for
// a naval base with its ships.
float CAIUnit::GetProvinceWorth(const CProvince& province, bool holding) const
{
    const CCountry* own = GetCountry();
    if (own == nullptr || !HasInfrastructure(province))
        return 0.0f;
    // Most provinces have no forts: their neighbours, all over memory, are
    // not asked.
    const int forts = province.GetFortLevel();
    float fortTerm = 0.0f;
    // Land forts count 3 a level, but only when a land neighbour is a threat. The cheap test for
    // forts stands first to spare the walk over the neighbours.
    if (forts != 0 && IsThreatened(province, *own, !own->IsAtWar() && IsComputerControlled() && !holding))
        fortTerm = 3.0f * static_cast<float>(forts);
    // Coastal forts count without any threat, and one level more than they have: level 2 adds 15.
    if (const int coastal = province.GetCoastalFortLevel(); coastal > 0)
        fortTerm += 5.0f * static_cast<float>(coastal + 1);

    const int navalBase = LevelOf(province.GetNavalBaseBuilding());
    float base = static_cast<float>(navalBase + (holding ? 0 : LevelOf(province.GetAirBaseBuilding())));
    const COwnerArea* area = province.GetOwnerArea();
    // Bases count double in a small area away from the capital area.
    if (area != nullptr && area != own->GetCapitalArea() && area->GetSize() < kSmallAreaProvinces)
        base *= 2.0f;
    const int points = province.GetVictoryPoints();
    // Victory points count twice, with 10 on top for having any: 5 points add 20.
    float worth = base + fortTerm + 2.0f * static_cast<float>(points);
    if (points > 0)
        worth += 10.0f;
    if (own->GetTrueCapital() == province.GetId())
        worth += 100.0f;

    const float industry = ToReal(province.GetModifierTotal(kModifierIc));
    if (!holding) {
        worth += industry;
    } else {
        // Industry of 10 at a revolt risk of 0.2 adds 2 here, against the full 10 when not
        // holding.
        worth += industry * ToReal(province.GetRevoltRisk());
        // Ships of every owner in the port count: four of them make this 38.
        if (navalBase > 0)
            worth += 30.0f + 2.0f * static_cast<float>(CountShipsIn(province));
    }
    const int weight = m_unit != nullptr ? m_unit->GetPlan().GetObjectiveWeight(province) : 0;
    return worth + kObjectiveWeightShare * static_cast<float>(weight);
}

// Counts the sub-units of all navies in the province, whoever owns them.
int CAIUnit::CountShipsIn(const CProvince& province)
{
    int ships = 0;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next)
        ships += node->value->IsNavy() ? node->value->GetSubUnitCount() : 0;
    return ships;
}

// With a theatre, the province's theatre id decides; otherwise the plan's operations area does.
// That second way needs m_unit to be set, which CountAreaObjectives has checked before it calls.
bool CAIUnit::IsObjectiveOfArea(const CProvince& objective) const
{
    if (const CTheatre* theatre = GetTheatre())
        return objective.GetTheatre() == theatre->GetID();
    return m_unit->GetPlan().GetOperationsArea().Contains(const_cast<CProvince*>(&objective));
}

// The objectives of the area, and the neighbouring areas a player's
// objectives lie in.
int CAIUnit::CountAreaObjectives(const COwnerArea& area, CList<const COwnerArea*>& playerAreas) const
{
    if (m_unit == nullptr)
        return 0;
    const CGameState& state = GetCurrentGameState();
    int count = 0;
    for (const auto* node = m_unit->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value.GetProvince());
        if (province == nullptr)
            continue;
        const COwnerArea* objectiveArea = province->GetOwnerArea();
        if (objectiveArea == &area) {
            // Collected just for units the computer does not control. CountEnemyFront then lets
            // provinces in these areas count even if the strategy may not target their controller.
            count += IsObjectiveOfArea(*province) ? 1 : 0;
        } else if (!IsComputerControlled() && objectiveArea != nullptr &&
                   objectiveArea->GetNeighbourCount(&area) > 0 && !playerAreas.Contains(objectiveArea)) {
            playerAreas.AddTail(objectiveArea);
        }
    }
    return count;
}

// The divisions the facing provinces next to the area call for, with the
// enemy strength found there.
float CAIUnit::CountEnemyFront(const COwnerArea& area, const CList<const COwnerArea*>& playerAreas, bool relaxed,
                               float& strength) const
{
    // The country is dereferenced unchecked here and in GetWorthNeed; GetAreaNeed returns early
    // without one, before it calls either.
    const CCountry& own = *GetCountry();
    const CAIStrategy& strategy = own.GetStrategy();
    const COwnerArea* ownCapitalArea = own.GetCapitalArea();
    float front = 0.0f;
    for (const auto* node = m_facingProvinces.GetHead(); node; node = node->next) {
        const CProvince& facing = *node->value;
        if (facing.GetInfrastructure() <= kLeastInfrastructure)
            continue;
        bool reachesArea = false;
        // A facing province matters only if a land neighbour of it lies in this area, and both
        // must have more than the least infrastructure.
        ForEachLandNeighbour(facing, [&](CProvince& neighbour) {
            // The province's own link, not a walk of a large area's list.
            reachesArea = reachesArea || (neighbour.GetOwnerArea() == &area &&
                                          neighbour.GetInfrastructure() > kLeastInfrastructure);
        });
        const CCountryTag& controller = facing.GetController();
        if (!reachesArea || !(strategy.MayTarget(controller) || playerAreas.Contains(facing.GetOwnerArea())))
            continue;
        float weight = 1.0f;
        // Armies of a country at war with the own one count double and those of a hostile one by
        // half again. The relaxed count treats them all alike.
        if (!relaxed)
            weight = own.IsEnemy(controller) ? 2.0f : strategy.IsHostile(controller) ? 1.5f : 1.0f;
        // Even an empty facing province calls for one division, or for half of one where
        // infrastructure is poor.
        const float floor = facing.GetInfrastructure() <= kPoorInfrastructure ? 0.5f : 1.0f;
        int armies = 0;
        float power = 0.0f;
        for (const auto* unit = facing.GetUnits().GetHead(); unit; unit = unit->next) {
            if (unit->value->IsArmy() && !IsOurSide(own, unit->value->GetOwner())) {
                ++armies;
                power += GetFightingPower(*unit->value);
            }
        }
        if (armies > 0) {
            // Intel raises the armies seen by a percentage: with intel 50, three armies become
            // 4.5, which rounds to the even 4 in the default rounding mode. At weight 2 they then
            // ask for 8 divisions. The power is scaled by the same factor but not rounded.
            const float intel =
                static_cast<float>(strategy.GetMilitaryIntel(controller.GetIndex()) + kThreatCounted) / kThreatCounted;
            armies = std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(armies) * intel)));
            power *= intel;
        }
        float divisions = std::max(static_cast<float>(armies) * weight, floor);
        power *= weight;
        const CCountry* holder = controller.GetCountry();
        // The capital area of a faction leader asks for more: at weight 2, two further divisions
        // and three times the power.
        if (holder != nullptr && holder->GetCapitalArea() == facing.GetOwnerArea() && holder->IsFactionLeader()) {
            divisions += weight;
            power += weight * power;
        }
        // For an area other than the own capital area, a facing province whose area borders the
        // capital area asks for one division at most. Its power is cut to the mean: 4 divisions
        // with power 80 become 1 with 20.
        if (divisions > 1.0f && ownCapitalArea != nullptr && &area != ownCapitalArea &&
            facing.GetOwnerArea() != nullptr && facing.GetOwnerArea()->GetNeighbourCount(ownCapitalArea) > 0) {
            power /= divisions;
            divisions = 1.0f;
        }
        front += divisions;
        strength += power;
    }
    return front;
}

// What the worth of the own area's provinces asks for.
int CAIUnit::GetWorthNeed(const COwnerArea& area) const
{
    const CCountry& own = *GetCountry();
    // An area the country does not control has no worth need; its provinces are not summed.
    if (area.GetController() != own.GetCountryTag())
        return 0;
    const CTheatre* theatre = GetTheatre();
    const CList<CProvince*>* provinces = theatre != nullptr ? &theatre->GetProvinces()
                                         : m_unit != nullptr ? &m_unit->GetPlan().GetOperationsArea()
                                                             : nullptr;
    float worth = 0.0f;
    for (const auto* node = provinces != nullptr ? provinces->GetHead() : nullptr; node; node = node->next) {
        // Only the part of the area inside the theatre or the operations area adds worth, while
        // the need is worked out with the size of the whole area.
        if (node->value->GetOwnerArea() == &area)
            worth += GetProvinceWorth(*node->value, false);
    }
    return GetAreaWorthNeed(worth, area.GetSize(), area.GetNeighbours().IsEmpty() && &area != own.GetCapitalArea());
}

// Adds the area's objectives to the larger of its worth need and its front need, then adds foreign
// members of its area group by calling itself. For an enemy area the strategy's own figure is
// returned at once, and strength is left as it was.
int CAIUnit::GetAreaNeed(const COwnerArea& area, float& strength, CList<const COwnerArea*>& visited,
                         bool relaxed) const
{
    const CCountry* own = GetCountry();
    if (own == nullptr)
        return 0;
    if (own->IsEnemy(area.GetController()))
        return own->GetStrategy().GetAreaForceNeed(area);
    CList<const COwnerArea*> playerAreas;
    const int objectives = CountAreaObjectives(area, playerAreas);
    const int frontNeed =
        static_cast<int>(std::nearbyint(CountEnemyFront(area, playerAreas, relaxed, strength)));
    int need = objectives + std::max(GetWorthNeed(area), frontNeed);

    const CAreaGroup* group = area.GetGroup();
    const CTheatre* theatre = GetTheatre();
    if (group != nullptr && group->GetSize() > 1) {
        for (const auto* node = group->GetHead(); node; node = node->next) {
            const COwnerArea& member = *node->value;
            // One list of visited areas is shared by all the calls, so a foreign member of a group
            // counts once even if several areas share the group. Marking it before the call also
            // keeps the recursion from going round in circles.
            if (member.GetController() == own->GetCountryTag() || visited.Contains(&member))
                continue;
            visited.AddTail(&member);
            if (theatre != nullptr && theatre->IsMainTheatreFacing(member))
                need += GetAreaNeed(member, strength, visited, relaxed);
        }
    }
    if (objectives > 0 && need < 1)
        need = 1;
    // Away from the front in wartime the relaxed need is halved and cut down: 5 becomes 2, while a
    // need of 1 stays.
    if (relaxed && own->IsAtWar() && !m_atFront && need > 1)
        need /= 2;
    return need;
}

int CAIUnit::GetDivisionsNeeded(float& strength) const
{
    const CTheatre* theatre = GetTheatre();
    if (theatre == nullptr)
        return 0;
    // A single list for the whole theatre, so that areas of the same group do not count its
    // foreign members again.
    CList<const COwnerArea*> visited;
    int need = 0;
    for (const auto* node = theatre->GetAreas().GetHead(); node; node = node->next) {
        if (node->value != nullptr)
            need += GetAreaNeed(*node->value, strength, visited, true);
    }
    return need;
}

int CAIUnit::CountUsableDivisions(float& strength, bool anyLevel, bool anyStrength) const
{
    int count = 0;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        // Unless waived, a unit must be of division level and have at least half its strength.
        if ((anyLevel || unit.GetLevel() == kDivisionLevel) &&
            (anyStrength || unit.GetStrengthFraction() >= CFixedPoint(kUsableStrength))) {
            ++count;
            strength += GetFightingPower(unit);
        }
    }
    return count;
}

int CAIUnit::CountFleetTargetShips() const
{
    int ships = 0;
    for (const auto* node = m_fleetTargets.GetHead(); node; node = node->next) {
        // Targets are kept as ids, and one that does not lead to a unit is passed over.
        if (const auto* unit = dynamic_cast<const CUnit*>(LookupPersistentObject(node->value)))
            ships += unit->GetSubUnitCount();
    }
    return ships;
}

float CAIUnit::GetInvasionSuitability(const CUnit& army) const
{
    float strength = 0.0f;
    float points = 0.0f;
    const int count = SumSubUnits(army, GetInvasionPoints, strength, points);
    if (count <= 0)
        return 0.0f;
    const float size = static_cast<float>(count);
    // The size cancels out, leaving a quarter of the points times the mean strength: four infantry
    // at full strength give 0.25 * 200 * 1 = 50, and four marines reach the cap of 100. There is
    // no lower bound, so heavy types can bring it below 0.
    return std::min(kSuitabilityCap, size * 0.25f * (points / size) * (strength / size));
}

float CAIUnit::GetGarrisonSuitability(const CUnit& army) const
{
    float strength = 0.0f;
    float points = 0.0f;
    const int count = SumSubUnits(army, GetGarrisonPoints, strength, points);
    if (count <= 0)
        return 0.0f;
    const float size = static_cast<float>(count);
    // Small and weakened units suit a garrison best. Two militia at full strength give (0 + 75) *
    // 1 = 75, and at half strength 112.5, cut to 100. Four infantry at full strength give (-40 +
    // 40) * 1 = 0, raised to 1, so that only a unit without sub-units gets 0.
    const float score =
        (2.0f * static_cast<float>(kLargestGarrison - 10 * count) + points / size) * (2.0f - strength / size);
    return std::clamp(score, 1.0f, kSuitabilityCap);
}

float CAIUnit::GetTerrainModifier(const CProvince& province, const CUnit& unit, bool defence) const
{
    const CTerrain* terrain = province.GetTerrain();
    const CSubUnitDefinition& statistics = unit.GetStatistics();
    // The terrain index is used straight as the adjuster's index, so one out of range gives 0, the
    // same as no terrain.
    if (terrain == nullptr || terrain->GetIndex() < 0 || terrain->GetIndex() >= statistics.GetTerrainAdjusterCount())
        return 0.0f;
    const CUnitAdjuster& adjuster = statistics.GetTerrainAdjuster(terrain->GetIndex());
    return ToReal(defence ? adjuster.GetDefence() : adjuster.GetAttack());
}

int GetAreaWorthNeed(float worth, int provinces, bool isolated)
{
    // Worth per province, where more than 20 provinces count as 20: a worth of 120 gives 12 over
    // 10 provinces and 6 over 30.
    int need = static_cast<int>(worth / static_cast<float>(std::clamp(provinces, 1, kWorthAreaProvinces)));
    // At most one division for every four provinces, but at least one: the 12 for 10 provinces
    // falls to 2, the 6 for 30 stays.
    need = std::min(need, std::max(provinces / kProvincesPerDivision, 1));
    if (isolated && need > 1 && provinces < 3)
        return 1;
    if (!isolated && need > 2 && provinces < kSmallAreaProvinces)
        return 2;
    // A worth above 2 asks for one division even when the division came out as 0.
    return need == 0 && worth > 2.0f ? 1 : need;
}

// Defending asks for the highest figure and blitz for the lowest; any other stance gets the one in
// between. The three functions below follow the same order.
float GetStanceAttackRatio(int stance)
{
    return stance == CUnitPlan::kStanceDefend ? 3.0f : stance == CUnitPlan::kStanceBlitz ? 1.1f : 1.5f;
}

float GetStanceSecondRatio(int stance)
{
    return stance == CUnitPlan::kStanceDefend ? 5.0f : stance == CUnitPlan::kStanceBlitz ? 3.0f : 4.0f;
}

float GetStanceOrganisationNeeded(int stance)
{
    return stance == CUnitPlan::kStanceDefend ? 0.7f : stance == CUnitPlan::kStanceBlitz ? 0.5f : 0.6f;
}

float GetStanceStrengthNeeded(int stance)
{
    return stance == CUnitPlan::kStanceDefend ? 0.75f : stance == CUnitPlan::kStanceBlitz ? 0.5f : 0.6f;
}

// Refreshes the four figures that GetBalanceRatio reads, so it has to run before that. The
// strengths are set to 0 first because the counting functions add to them.
void CAIUnit::CountDivisionFigures()
{
    m_availableStrength = 0.0f;
    // Away from the front, divisions of any strength count as available; at the front only those
    // with at least half.
    m_divisionsAvailable = CountUsableDivisions(m_availableStrength, false, !m_atFront);
    m_neededStrength = 0.0f;
    m_divisionsNeeded = GetDivisionsNeeded(m_neededStrength);
}

// The weaker of two ratios decides: 6 divisions for 4 needed give 1.5, but a strength of 50
// against 100 brings the result to 0.5. If no divisions are needed it is 1, which also avoids
// dividing by 0.
float CAIUnit::GetBalanceRatio() const
{
    if (m_divisionsNeeded <= 0)
        return 1.0f;
    const float byCount = static_cast<float>(m_divisionsAvailable) / m_divisionsNeeded;
    // Without a needed strength there is nothing to compare with, so the number of divisions
    // decides alone.
    return m_neededStrength > 0.0f ? std::min(byCount, m_availableStrength / m_neededStrength) : byCount;
}
