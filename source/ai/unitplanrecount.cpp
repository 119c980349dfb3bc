// A unit plan's force recount: what the unit and its enemies around its
// operations area field, and the brigades and wings it lacks. It runs in
// every machine's day, so it keeps to integers and fixed point.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "source/ai/aistrategy.h"
#include "source/ai/aisubunittypes.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/economy/technologystatus.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

// Levels count downwards: the theatre is 0 and each step down the chain of command adds one, so a
// larger number means a smaller command.
constexpr int kTheatreLevel = 0;
constexpr int kArmyGroupLevel = 1;
constexpr int kArmyLevel = 2;
constexpr int kCorpsLevel = 3;
constexpr int kLevelWeightStep = 3;
// A theatre with little or nothing under it still weighs this much, as much as the level just
// above a division.
constexpr int kLeastTheatreWeight = 9;
// Above this own total the ratio's product no longer fits 32 bits.
constexpr int kLargestPlainProduct = 2147482;

constexpr int kClassHeadquarters = 0;
constexpr int kClassArmour = 3;
constexpr int kClassFast = 4;
constexpr int kClassMountain = 6;

const CFixedPoint kPeaceReadiness(0.2f);
const CFixedPoint kLeastReadiness(0.1f);
const CFixedPoint kFullReadiness(1);
// A threat or antagonism of 200 means full readiness, one of 50 means 0.25.
constexpr int kReadinessScale = 200;
constexpr int kLeastPeaceMinimum = 3;
constexpr int kLeaderICFactor = 10;
constexpr int kMemberICFactor = 4;
constexpr int kAutocracyICFactor = 4;

const CFixedPoint kOptimalFactor(1.5f);
// The shares are divisors: of 60 brigades wanted, 60 / 5 = 12 are armour and 60 / 4 = 15 are
// mobile; mountain and infantry brigades make up the rest.
constexpr int kArmourShare = 5;
constexpr int kMobileShare = 4;
constexpr int kMountainPerProvince = 3;
constexpr int kTheatreAirSize = 9;
constexpr int kArmyAirSize = 3;
constexpr int kInterceptorShare = 3;
constexpr int kLeastTheatreAir = 3;

// Strength share × organisation share × combat value, in thousandths.
std::int64_t GetForceProduct(const CSubUnit& subUnit)
{
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    return (FractionOf(subUnit.GetStrength(), type.GetDefaultStrength()) *
            FractionOf(subUnit.GetOrganisation(), type.GetStatistic(kStatDefaultOrganisation)) *
            type.GetCombatValue())
        .GetRaw();
}

int Saturated(std::int64_t value)
{
    // A total out of range stops at the limit of int; a bare cast could turn a huge force into a
    // negative one.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

bool IsMountainOnly(const CProvince& province)
{
    const CTerrain* terrain = province.GetTerrain();
    // Terrain that is both mountain and plains does not count, nor does a province without
    // terrain.
    return terrain != nullptr && terrain->IsMountain() && !terrain->IsPlains();
}

int HighestValue(const CList<CCountryValue*>& values)
{
    // Starting at 0 makes an empty list, or one of negative values only, read as no threat at all.
    int highest = 0;
    for (const auto* node = values.GetHead(); node; node = node->next)
        highest = std::max(highest, node->value->GetValue());
    return highest;
}

} // namespace

// War gives full readiness at once. In peace a threat replaces the default of 0.2 even when it
// comes out lower, while antagonism can only raise the result: a threat of 30 gives 0.15, and an
// antagonism of 80 beside it lifts that to 0.4.
CFixedPoint GetPlanReadiness(const CCountry& country)
{
    if (country.IsAtWar())
        return kFullReadiness;
    CFixedPoint readiness = kPeaceReadiness;
    const CAIStrategy& strategy = country.GetStrategy();
    if (const int threat = HighestValue(strategy.GetThreats()); threat > 0)
        readiness = CFixedPoint(threat) / CFixedPoint(kReadinessScale);
    if (const int antagonism = HighestValue(strategy.GetAntagonizeList()); antagonism > 0)
        readiness = std::max(readiness, CFixedPoint(antagonism) / CFixedPoint(kReadinessScale));
    // The bounds catch both ends: a threat of 10 gives 0.05 and is lifted to 0.1, one of 300 gives
    // 1.5 and is cut to 1.
    return std::clamp(readiness, kLeastReadiness, kFullReadiness);
}

namespace
{

// Recount applies the multiplier twice, to the enemy counts and again to the optimal factor, so
// the optimal force grows with its square: 10 enemy brigades call for 15 in the default stance,
// but for 10 × 2 × (1.5 × 2) = 60 in attack.
CFixedPoint GetStanceMultiplier(int stance)
{
    switch (stance) {
    case CUnitPlan::kStanceDefend:
        return CFixedPoint(1.5f);
    case CUnitPlan::kStanceAttack:
        return CFixedPoint(2);
    case CUnitPlan::kStanceBlitz:
        return CFixedPoint(2.5f);
    default:
        return CFixedPoint(1);
    }
}

// The peace-time cap of the minimum: industry scaled by the country's place
// in its faction and once more for a country that is no democracy.
std::int64_t GetPeaceCap(const CCountry& country)
{
    // Kept in 64 bits because two factors may multiply the industry: a faction leader with 20 IC
    // that is no democracy gets 20 × 10 × 4 = 800.
    std::int64_t cap = country.GetTotalIC();
    const CFaction* faction = country.GetFaction();
    // Leadership is asked first, so a leader gets ten and not four. A country outside any valid
    // faction keeps its plain industry here.
    if (country.IsFactionLeader())
        cap *= kLeaderICFactor;
    else if (faction != nullptr && faction->IsValid())
        cap *= kMemberICFactor;
    const CIdeology* ideology = country.GetRulingIdeology();
    // A country without a ruling ideology, or whose ideology has no group, is scaled like one that
    // is no democracy.
    const CIdeologyGroup* group = ideology != nullptr ? ideology->GetGroup() : nullptr;
    if (group == nullptr || group->GetKey() != "democracy")
        cap *= kAutocracyICFactor;
    return cap;
}

int Truncated(CFixedPoint value)
{
    return value.GetTruncated();
}

// What CountOwn gathers over a unit and everything beneath it. A mountain brigade is counted in
// both mountain and regiments; headquarters, armour and fast brigades stay out of regiments.
struct COwnCount
{
    int armour = 0;
    int fast = 0;
    int mountain = 0;
    int regiments = 0;
    int tacticalBombers = 0;
    int interceptors = 0;
    std::int64_t force = 0;
};

// Here armour and fast are parts of land, not additions to it, and headquarters count as land too.
struct CEnemyCount
{
    int air = 0;
    int land = 0;
    int armour = 0;
    int fast = 0;
    int mountainProvinces = 0;
    std::int64_t force = 0;
};

// Plain pointers to type definitions. CountOwn dereferences tacticalBomber and interceptor, so
// both must be set before it runs.
struct CChosenTypes
{
    const CSubUnitDefinition* armour;
    const CSubUnitDefinition* mobile;
    const CSubUnitDefinition* mountain;
    const CSubUnitDefinition* infantry;
    const CSubUnitDefinition* tacticalBomber;
    const CSubUnitDefinition* interceptor;
    bool armourAvailable;
};

// Sub-units hold their country's rebuilt copy of a type: the index tells.
bool IsSameType(const CSubUnitDefinition& type, const CSubUnitDefinition& fixed)
{
    // An index of 0 or below marks no usable type, here as in AddLacking and AddOne, so two such
    // types never match.
    return fixed.GetIndex() > 0 && type.GetIndex() == fixed.GetIndex();
}

// Adds to the count without clearing it, which lets the recursion over the children sum a whole
// command into one record. Brigades are sorted by composition class, wings by type index.
void CountOwn(const CUnit& unit, const CChosenTypes& types, COwnCount& count)
{
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnitDefinition& type = node->value->GetDefinition();
        if (type.IsRegiment()) {
            const int composition = GetTypeCompositionClass(type);
            count.armour += composition == kClassArmour ? 1 : 0;
            count.fast += composition == kClassFast ? 1 : 0;
            count.mountain += composition == kClassMountain ? 1 : 0;
            const bool other =
                composition != kClassHeadquarters && composition != kClassArmour && composition != kClassFast;
            count.regiments += other ? 1 : 0;
        }
        count.tacticalBombers += IsSameType(type, *types.tacticalBomber) ? 1 : 0;
        count.interceptors += IsSameType(type, *types.interceptor) ? 1 : 0;
        count.force += GetForceProduct(*node->value);
    }
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
        CountOwn(*node->value, types, count);
}

void CountEnemiesIn(const CProvince& province, const CCountry& owner, CEnemyCount& count)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        if (owner.IsFriend(unit.GetOwner(), true))
            continue;
        for (const auto* sub = unit.GetSubUnitList().GetHead(); sub; sub = sub->next) {
            const CSubUnitDefinition& type = sub->value->GetDefinition();
            if (type.IsShip())
                continue;
            if (type.IsAir()) {
                ++count.air;
            } else {
                ++count.land;
                const int composition = GetTypeCompositionClass(type);
                count.armour += composition == kClassArmour ? 1 : 0;
                count.fast += composition == kClassFast ? 1 : 0;
            }
            count.force += GetForceProduct(*sub->value);
        }
    }
}

// The operations area and, once each, the land neighbours of it that no
// friend holds; the mountain count is the larger of the two groups'.
CEnemyCount CountEnemies(const CList<CProvince*>& area, const CCountry& owner)
{
    CEnemyCount count;
    CList<const CProvince*> neighbours;
    int areaMountains = 0;
    for (const auto* node = area.GetHead(); node; node = node->next) {
        CountEnemiesIn(*node->value, owner, count);
        areaMountains += IsMountainOnly(*node->value) ? 1 : 0;
    }
    // Each neighbour is counted when first met: one that borders two area provinces is already in
    // the list the second time, and one inside the area was counted by the loop above.
    for (const auto* node = area.GetHead(); node; node = node->next) {
        ForEachNeighbour(*node->value, true, [&](CProvince& neighbour) {
            if (!neighbour.IsLand() || owner.IsFriend(neighbour.GetController(), true) ||
                neighbours.Contains(&neighbour) || area.Contains(&neighbour))
                return;
            neighbours.AddTail(&neighbour);
            CountEnemiesIn(neighbour, owner, count);
        });
    }
    int neighbourMountains = 0;
    for (const auto* node = neighbours.GetHead(); node; node = node->next)
        neighbourMountains += IsMountainOnly(*node->value) ? 1 : 0;
    // Two mountain provinces in the area and five around it give 5, not 7.
    count.mountainProvinces = std::max(areaMountains, neighbourMountains);
    return count;
}

// Adds the lacking optimal count, and the minimum while the minimum still
// lacks, one addition at a time.
void AddLacking(CArray<int>& minimum, CArray<int>& optimal, const CSubUnitDefinition* type, int have, int wantOptimal,
                int wantMinimum)
{
    // Once the optimal count is met nothing is added, not even to the minimum.
    if (type == nullptr || type->GetIndex() <= 0 || have >= wantOptimal)
        return;
    const int index = type->GetIndex();
    // With 2 present, 5 optimal and 3 minimum, the optimal entry rises by 3 and the minimum entry
    // by 1, as 2 < 3 - 0 holds and 2 < 3 - 1 does not. The minimum never gains more than the
    // optimal count does.
    for (int k = 0; k < wantOptimal - have; ++k) {
        optimal.SetAt(index, optimal.GetAt(index) + 1);
        if (have < wantMinimum - k)
            minimum.SetAt(index, minimum.GetAt(index) + 1);
    }
}

void AddOne(CArray<int>& counts, const CSubUnitDefinition* type)
{
    if (type != nullptr && type->GetIndex() > 0)
        counts.SetAt(type->GetIndex(), counts.GetAt(type->GetIndex()) + 1);
}

} // namespace

int CUnitPlan::GetObjectiveWeight(const CProvince& province) const
{
    const CObjective* objective = FindObjective(province.GetId());
    // A province that is no objective of this plan weighs nothing.
    return objective != nullptr ? objective->GetPriority() : 0;
}

CFixedPoint CUnitPlan::GetForceRatio() const
{
    // Keeps the division off zero. The own force then stands as the ratio itself, just as it would
    // against an enemy force of exactly 1.000.
    if (m_enemyForce <= 0)
        return CFixedPoint::FromRawSaturated(m_ownForce);
    // Both forces are in thousandths, and the factor of 1000 keeps the quotient in thousandths as
    // well: 3000 against 2000 gives 1500, that is 1.5. The two branches differ only in the width
    // of the product.
    if (m_ownForce > kLargestPlainProduct)
        return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(m_ownForce) * 1000 / m_enemyForce);
    return CFixedPoint::FromRawSaturated(m_ownForce * 1000 / m_enemyForce);
}

// A division weighs 3, the level above it 9 and the next 27, whatever the unit really holds. A
// theatre instead sums the weights of its direct children, and a level outside the known range
// weighs 0.
int GetCommandSizeWeight(const CUnit& unit)
{
    const int level = unit.GetLevel();
    if (level >= kTheatreLevel + 1 && level <= kDivisionLevel) {
        int weight = kLevelWeightStep;
        for (int above = level; above < kDivisionLevel; ++above)
            weight *= kLevelWeightStep;
        return weight;
    }
    if (level != kTheatreLevel)
        return 0;
    int weight = 0;
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
        weight += GetCommandSizeWeight(*node->value);
    return std::max(weight, kLeastTheatreWeight);
}

void CUnitPlan::Recount(const CUnit& unit)
{
    // Cleared ahead of the owner check, so that a unit without a country does not keep the forces
    // of an earlier count.
    ZeroForces();
    m_ownForce = m_enemyForce = 0;
    const CCountry* country = unit.GetOwnerCountry();
    if (country == nullptr)
        return;
    const CTechnologyStatus& technology = country->GetTechnologyStatus();
    CChosenTypes types{};
    // Each of the three lists ends in infantry, so several choices may be the same type; what they
    // lack then adds up under one index.
    types.mobile = &ChooseBuildableType(technology, {kSlotMechanized, kSlotMotorized, kSlotCavalry, kSlotInfantry});
    types.armour =
        &ChooseBuildableType(technology, {kSlotArmor, kSlotLightArmor, kSlotMechanized, kSlotMotorized, kSlotInfantry});
    types.mountain = &ChooseBuildableType(technology, {kSlotBergsjaeger, kSlotInfantry});
    types.infantry = GetSubUnitDataBase().GetFixedType(kSlotInfantry);
    types.tacticalBomber = GetSubUnitDataBase().GetFixedType(kSlotTacticalBomber);
    types.interceptor = GetSubUnitDataBase().GetFixedType(kSlotInterceptor);
    types.armourAvailable = technology.IsUnitAvailable(*types.armour);

    COwnCount own;
    CountOwn(unit, types, own);
    const CEnemyCount enemy = CountEnemies(m_operationsArea, *country);
    m_ownForce = Saturated(own.force);
    m_enemyForce = Saturated(enemy.force);

    const CFixedPoint readiness = GetPlanReadiness(*country);
    const CFixedPoint stance = GetStanceMultiplier(m_stance);
    // Truncation comes before the optimal factor: 5 enemy brigades in defence make 7, and 7 × 2.25
    // = 15.75 then gives 15.
    const int land = Truncated(CFixedPoint(enemy.land) * stance);
    const int armour = Truncated(CFixedPoint(enemy.armour) * stance);
    const int fast = Truncated(CFixedPoint(enemy.fast) * stance);
    const CFixedPoint optimalFactor = kOptimalFactor * stance;
    std::int64_t optimal = Truncated(optimalFactor * CFixedPoint(land));
    std::int64_t minimum = Truncated(CFixedPoint(GetCommandSizeWeight(unit)) * readiness);
    // The cap comes first and the floor last, so a country without industry, whose cap is 0, still
    // asks for three.
    if (!country->IsAtWar())
        minimum = std::max<std::int64_t>(std::min(minimum, GetPeaceCap(*country)), kLeastPeaceMinimum);
    // The optimal count takes the whole minimum before that is halved: a weight of 27 at war
    // without enemies gives 27 optimal and 13 minimum, while the other order would give 13 for
    // both. As the optimal factor is at least 1.5, land never lifts the minimum above the optimal
    // count.
    optimal = std::max(optimal, minimum);
    minimum = std::max<std::int64_t>(minimum / 2, land);

    // Without an available armour type the fifth is dropped, but enemy armour is still answered.
    const int armourOptimal = std::max(types.armourAvailable ? Saturated(optimal / kArmourShare) : 0,
                                       Truncated(optimalFactor * CFixedPoint(armour)));
    const int armourMinimum = std::max(types.armourAvailable ? Saturated(minimum / kArmourShare) : 0, armour);
    const int mobileOptimal = std::max(Saturated(optimal / kMobileShare), Truncated(optimalFactor * CFixedPoint(fast)));
    const int mobileMinimum = std::max(Saturated(minimum / kMobileShare), fast);
    // May fall below zero: 10 enemy brigades, all armour, in the default stance give 15 - 3 - 15 =
    // -3. The comparison with own.regiments then fails and no other brigade is added.
    const int otherOptimal = Saturated(optimal - mobileOptimal - armourOptimal);
    const int otherMinimum = Saturated(minimum - mobileMinimum - armourMinimum);

    AddLacking(m_minForce, m_optForce, types.armour, own.armour, armourOptimal, armourMinimum);
    AddLacking(m_minForce, m_optForce, types.mobile, own.fast, mobileOptimal, mobileMinimum);
    if (own.regiments < otherOptimal) {
        const int mountainWanted = kMountainPerProvince * enemy.mountainProvinces;
        // As k only grows, once one addition goes to infantry all later ones do. The minimum takes
        // the first additions of the run, so it gets its mountain brigades before its infantry.
        for (int k = 0; k < otherOptimal - own.regiments; ++k) {
            const CSubUnitDefinition* type = mountainWanted - k >= own.mountain ? types.mountain : types.infantry;
            AddOne(m_optForce, type);
            if (own.regiments < otherMinimum - k)
                AddOne(m_minForce, type);
        }
    }

    const int level = unit.GetLevel();
    // A corps starts from no wings, so it gets only as many as the enemy has in the air.
    const int airSize = level == kArmyLevel ? kArmyAirSize : level == kCorpsLevel ? 0 : kTheatreAirSize;
    int most = Truncated(CFixedPoint(airSize) * readiness);
    int least = Truncated(CFixedPoint(airSize) * readiness / CFixedPoint(2));
    // Low readiness truncates these numbers away: at 0.2 an army's 3 wings become 0.6 and so 0, a
    // theatre's 9 become 1.8 and so 1. The floors lift them to 1 and 3.
    if (level == kArmyLevel)
        most = std::max(most, 1);
    if (level == kTheatreLevel || level == kArmyGroupLevel) {
        most = std::max(most, kLeastTheatreAir);
        least = std::max(least, 1);
    }
    most = std::max(most, enemy.air);
    least = std::max(least, enemy.air);
    // Bombers take what the division leaves over, so the two parts always make up the total: 10
    // wings split into 3 interceptors and 7 bombers.
    const int leastInterceptors = least / kInterceptorShare;
    const int mostInterceptors = most / kInterceptorShare;
    AddLacking(m_minForce, m_optForce, types.tacticalBomber, own.tacticalBombers, most - mostInterceptors,
               least - leastInterceptors);
    AddLacking(m_minForce, m_optForce, types.interceptor, own.interceptors, mostInterceptors, leastInterceptors);
}
