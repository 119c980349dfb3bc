// A tactical agent's guess at a land battle before it attacks, with the
// same kinds of terms the battle applies each hour, and the armies about
// to join one.

#include <algorithm>

#include "source/ai/aiunit.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"

namespace
{

constexpr int kTraitKindFortDefence = 24;
// A side may bring this many sub-units for each direction it attacks from, plus one, before
// GetStackingFactor starts to shrink its factor.
constexpr int kUnitsPerDirection = 3;
constexpr int kMostStackingSteps = 99;
// EstimateBattleRatio returns these three fixed results where a quotient would mean nothing. The
// attackers are tested first, so two empty sides give 0 and not 100.
constexpr float kNoAttackers = 0.0f;
constexpr float kNoDefenders = 100.0f;
constexpr float kNoDefenderFire = 50.0f;
// WeighDefender turns the estimate of a defender's own attack elsewhere into its base weight with
// these three. The share times the cap is 1, so such a unit starts at the normal base of 1 at
// best.
constexpr float kElsewhereShare = 0.25f;
constexpr float kElsewhereCap = 4.0f;
constexpr float kElsewhereLost = 0.01f;
constexpr int kLeastCollectedIntel = 2;
// Both ends of the band belong to it: SharedTerms grants the bonus at exactly the low and exactly
// the high value too.
const CFixedPoint kCombinedArmsLow = CFixedPoint::FromRawSaturated(330);
const CFixedPoint kCombinedArmsHigh = CFixedPoint::FromRawSaturated(670);

float Real(CFixedPoint value)
{
    return value.Get();
}

float Define(EUnitMilitaryDefine index)
{
    return Real(MilitaryDefine(index));
}

float Trait(const CUnit& unit, int kind)
{
    return Real(unit.GetLeaderTraitValue(kind));
}

// A unit without an owner country gets 0, so the term drops out of the sums of the callers.
float OwnerTechnology(const CCountry* owner, ETechStatistic statistic)
{
    return owner != nullptr ? Real(owner->GetTechnologyStatus().GetValue(statistic)) : 0.0f;
}

float Statistic(const CUnit& unit, ESubUnitStatistic statistic)
{
    return Real(unit.GetStatistics().GetStatistic(statistic));
}

int CountSubUnits(const CList<CUnit*>& units)
{
    int count = 0;
    for (const auto* node = units.GetHead(); node; node = node->next)
        count += node->value->GetSubUnitCount();
    return count;
}

// The number of distinct provinces stands for the number of directions of the attack. Three units
// in two provinces give 2, which allows more sub-units before stacking and, above 2, brings the
// envelopment penalty on the defender.
int CountDistinctLocations(const CList<CUnit*>& units)
{
    CList<const CProvince*> seen;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        const CProvince* location = node->value->GetLocationProvince();
        if (!seen.Contains(location))
            seen.AddTail(location);
    }
    return seen.GetSize();
}

// The adjacency kind from the province towards the target; -1 for none.
int CrossingKind(const CProvince* from, const CProvince& target)
{
    // The lookup goes through the template of the starting province, so a unit without a location,
    // or one that does not border the target, ends up with -1 and matches neither the river nor
    // the sea case.
    const CProvinceTemplate* shape = from != nullptr ? from->GetTemplate() : nullptr;
    const int index = shape != nullptr ? shape->GetAdjacencyIndex(target.GetId()) : -1;
    return index >= 0 ? shape->GetAdjacency(index).kind : -1;
}

// What is left of the loss by crowding after unit cooperation technology and the skill of the
// theatre's leader. A factor of 0.9, technology of 0.02 and skill 5 leave 1 - 0.9 - 0.02 - 0.05 =
// 0.03. The result can be negative, so both callers subtract it only when it is above zero;
// otherwise good leadership would turn into a bonus.
float StackingTerm(const CUnit& unit, int subUnits, int directions)
{
    const float factor = GetStackingFactor(subUnits, directions);
    float skill = 0.0f;
    if (const CUnit* theatre = const_cast<CUnit&>(unit).GetTheatreUnit(); theatre != nullptr) {
        const CLeader* leader = theatre->GetLeader();
        skill = leader != nullptr ? static_cast<float>(leader->GetSkill()) : 0.0f;
    }
    return 1.0f - factor - OwnerTechnology(unit.GetOwnerCountry(), kTechUnitCooperation) - skill / 100.0f;
}

// Combined arms and experience, which both sides get alike.
float SharedTerms(const CUnit& unit)
{
    float weight = 0.0f;
    const CFixedPoint toughness = unit.GetStatistics().GetToughness();
    if (toughness >= kCombinedArmsLow && toughness <= kCombinedArmsHigh)
        weight += Define(kMilitaryCombinedArmsBonus) + OwnerTechnology(unit.GetOwnerCountry(), kTechCombinedArmsBonus) +
                  Trait(unit, kTraitKindCombinedArmsBonus);
    // Experience is a percentage and the trait scales it: 20 with a trait value of 0.1 adds 0.2 *
    // 1.1 = 0.22.
    if (const float experience = Real(unit.GetAverageExperience()) / 100.0f; experience > 0.0f)
        weight += experience * (1.0f + Trait(unit, kTraitKindExperienceBonus));
    return weight;
}

// Dissent at home and lacking supply.
float HardshipTerms(const CUnit& unit)
{
    float weight = 0.0f;
    const CCountry* owner = unit.GetOwnerCountry();
    if (const float dissent = owner != nullptr ? Real(owner->GetDissent()) : 0.0f; dissent != 0.0f)
        weight -= dissent / 100.0f * Define(kMilitaryCombatDissentImpact) * (1.0f + Trait(unit, kTraitKindDissentImpact));
    // Supply is a fraction with 1 as fully supplied. At 0.75 a quarter of the define, scaled by
    // the trait, is taken off.
    if (const float supply = Real(unit.GetSupplies()); supply != 1.0f)
        weight -= (1.0f - supply) * Define(kMilitaryCombatSupplyLackImpact) *
                  (1.0f + Trait(unit, kTraitKindOutOfSupplyModifier));
    return weight;
}

// A leader who is not qualified for the unit counts as none, with skill 0.
float LeaderSkill(const CUnit& unit)
{
    const CLeader* leader = unit.HasQualifiedLeader() ? unit.GetLeader() : nullptr;
    return leader != nullptr ? static_cast<float>(leader->GetSkill()) : 0.0f;
}

float DifficultyBonus(const CUnit& unit)
{
    const CCountry* owner = unit.GetOwnerCountry();
    return owner != nullptr ? Real(owner->GetDifficultyBonus()) : 0.0f;
}

// Strength and organisation are percentages and multiply: 80 and 50 give 0.8 * 0.5 = 0.4. Both
// weighing methods apply this last, so it scales the whole sum of terms and a unit with no
// organisation left adds no fire.
float Readiness(const CUnit& unit)
{
    return Real(unit.GetAverageStrength()) / 100.0f * Real(unit.GetAverageOrganisation()) / 100.0f;
}

float TerrainValue(const CUnit& unit, const CProvince& province, bool defence)
{
    const CTerrain* terrain = province.GetTerrain();
    if (terrain == nullptr)
        return 0.0f;
    float value = Real(defence ? terrain->GetDefence() : terrain->GetAttack());
    const CSubUnitDefinition& statistics = unit.GetStatistics();
    // The adjusters are indexed by terrain, so an index outside the definition's table leaves the
    // plain terrain value instead of reading past it.
    if (terrain->GetIndex() >= 0 && terrain->GetIndex() < statistics.GetTerrainAdjusterCount()) {
        const CUnitAdjuster& adjuster = statistics.GetTerrainAdjuster(terrain->GetIndex());
        value += Real(defence ? adjuster.GetDefence() : adjuster.GetAttack());
    }
    return value;
}

// Running sums for one side. The two attack values are weighted by the unit's battle weight, while
// softness and protection are not; EstimateBattleRatio later divides those two by the number of
// units to get averages.
struct CFire
{
    float soft = 0.0f;
    float hard = 0.0f;
    float softness = 0.0f;
    float protection = 0.0f;

    void Add(const CUnit& unit, float weight, float protectionValue)
    {
        soft += Statistic(unit, kStatSoftAttack) * weight;
        hard += Statistic(unit, kStatHardAttack) * weight;
        softness += Real(unit.GetStatistics().GetSoftness());
        protection += protectionValue * Real(unit.GetDefenceFactor());
    }
};

bool IsOnSide(const CCombatant* side, const CUnit& unit)
{
    return side != nullptr && side->GetUnits().Contains(const_cast<CUnit*>(&unit));
}

} // namespace

// The factor is one plus the penalty define, multiplied once for each sub-unit beyond the free
// ones. With 2 directions 7 sub-units are free, so 12 give 5 steps. The clamp keeps a small force
// at a factor of 1 and bounds the loop for a huge one.
float GetStackingFactor(int subUnits, int directions)
{
    const int steps = std::clamp(subUnits - kUnitsPerDirection * directions - 1, 0, kMostStackingSteps);
    const float step = 1.0f + Define(kMilitaryBaseStackingPenalty);
    float factor = 1.0f;
    for (int count = 0; count < steps; ++count)
        factor *= step;
    return factor;
}

// The terms add up around a base of 1 and are scaled by readiness at the end. A negative sum is
// kept, which is why EstimateBattleRatio has to cope with fire of zero or less.
float CAITacticalUnit::WeighAttacker(const CUnit& unit, const CProvince& target, int subUnits, int directions,
                                     bool withBattles) const
{
    float base = 1.0f;
    if (withBattles) {
        for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next) {
            if (!IsOnSide(node->value->GetDefender(), unit))
                continue;
            const float share = Real(node->value->GetAttackerShare());
            // A unit that is itself being attacked has less to spare. The attacker's share there
            // is taken off, and twice once it is above half: a share of 0.3 leaves 0.7, one of 0.6
            // leaves 0.4 * 0.4 = 0.16. Several battles multiply.
            base *= 1.0f - share;
            if (share > 0.5f)
                base *= 1.0f - share;
        }
    }
    const CSubUnitDefinition& statistics = unit.GetStatistics();
    const int crossing = CrossingKind(unit.GetLocationProvince(), target);
    float weight = base;
    if (crossing == kAdjacencyRiver)
        weight = base - (Define(kMilitaryRiverCrossingPenalty) + Real(statistics.GetRiverAdjuster().GetAttack()) -
                         Trait(unit, kTraitKindRiverAttack));
    else if (crossing == kAdjacencySea)
        weight = base - (Define(kMilitaryAmphibiousLandingPenalty) +
                         Real(statistics.GetAmphibiousAdjuster().GetAttack()) + Trait(unit, kTraitKindAmphibiousAttack));
    weight += TerrainValue(unit, target, false);
    // A landing from the sea meets the coastal fort, any other approach the land fort. Whether the
    // level lowers the weight is decided by the sign of the define, as the product is added.
    const int forts = crossing == kAdjacencySea ? target.GetCoastalFortLevel() : target.GetFortLevel();
    weight += Define(kMilitaryBaseFortPenalty) * static_cast<float>(forts);
    weight += SharedTerms(unit);
    // The offence trait counts only together with a skill above zero; WeighDefender adds its
    // defence trait without that condition.
    if (const float skill = LeaderSkill(unit); skill > 0.0f)
        weight += skill * Define(kMilitaryCombatLeaderImpact) + Trait(unit, kTraitKindOffenceModifier);
    weight += HardshipTerms(unit);
    if (const float stacking = StackingTerm(unit, subUnits, directions); stacking > 0.0f)
        weight -= stacking;
    weight -= Real(target.GetWeather().GetLandCombatModifier());
    weight += DifficultyBonus(unit);
    return weight * Readiness(unit);
}

// Works like WeighAttacker, but terrain comes from where the unit stands, and dig-in, envelopment
// and encirclement join the sum. The directions are those of the attackers, while the sub-units
// are those of the defending side.
float CAITacticalUnit::WeighDefender(const CUnit& unit, const CProvince& target, int subUnits, int directions,
                                     const CProvince* excluded, bool withBattles) const
{
    float base = 1.0f;
    for (const auto* node = withBattles ? unit.GetCombats().GetHead() : nullptr; node; node = node->next) {
        const CCombat& combat = *node->value;
        // Only battles in which this unit attacks matter here, and the one in the excluded
        // province is left out. The side test comes first because it also rules out a null
        // attacker, which is used below.
        if (!IsOnSide(combat.GetAttacker(), unit) || combat.GetProvince() == nullptr || combat.GetProvince() == excluded)
            continue;
        // The nested estimate is made without battles. This stops the recursion after one level;
        // otherwise two battles sharing units could call each other without end.
        const float estimate = EstimateBattleRatio(combat.GetAttacker()->GetUnits(), combat.GetDefender()->GetUnits(),
                                                   *combat.GetProvince(), &target, false);
        // An estimate of 2 gives a base of 0.5, one of 4 or more gives 1, and one of 0 gives 0.25
        // * 0.01 = 0.0025. The first battle that qualifies decides, and later ones are ignored.
        base = kElsewhereShare * (estimate == 0.0f ? kElsewhereLost : std::min(estimate, kElsewhereCap));
        break;
    }
    float weight = base + Trait(unit, kTraitKindFortDefence);
    weight += SharedTerms(unit);
    weight += LeaderSkill(unit) * Define(kMilitaryCombatLeaderImpact) + Trait(unit, kTraitKindDefenceModifier);
    weight += Real(unit.GetDigIn()) * Define(kMilitaryDigInFactor) * (1.0f + Trait(unit, kTraitKindDigInBonus));
    const CProvince* location = unit.GetLocationProvince();
    if (location != nullptr)
        weight += TerrainValue(unit, *location, true);
    weight += HardshipTerms(unit);
    if (const float stacking = StackingTerm(unit, subUnits, directions); stacking > 0.0f)
        weight -= stacking;
    weight += DifficultyBonus(unit);
    const CMap* map = GetMap();
    // Two directions cost nothing; four cost twice the define, scaled by the trait. The floor of
    // zero keeps a strong trait from turning the penalty into a bonus.
    if (directions > 2 && location != nullptr && location->GetTemplate() != nullptr && map != nullptr &&
        !location->GetTemplate()->IsIsland(*map))
        weight -= std::max(0.0f, Define(kMilitaryEnvelopmentPenalty) * static_cast<float>(directions - 2) *
                                     (1.0f + Trait(unit, kTraitKindEnvelopmentBonus)));
    if (location != nullptr && location->GetOwnerArea() != nullptr && location->IsEncircledFor(unit.GetOwner()))
        weight -= std::max(0.0f, Define(kMilitaryEncircledPenalty) * (1.0f + Trait(unit, kTraitKindEncirclementBonus)));
    return weight * Readiness(unit);
}

// The result is attacker fire divided by defender fire, so above 1 favours the attackers.
// Sub-units and directions are counted over a whole side first, because each unit's stacking term
// depends on them.
float CAITacticalUnit::EstimateBattleRatio(const CList<CUnit*>& attackers, const CList<CUnit*>& defenders,
                                           const CProvince& target, const CProvince* excluded, bool withBattles) const
{
    if (attackers.IsEmpty())
        return kNoAttackers;
    if (defenders.IsEmpty())
        return kNoDefenders;
    const int attacking = CountSubUnits(attackers);
    const int directions = CountDistinctLocations(attackers);
    const int defending = CountSubUnits(defenders);
    CFire attack;
    for (const auto* node = attackers.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        attack.Add(unit, WeighAttacker(unit, target, attacking, directions, withBattles),
                   Real(unit.GetStatistics().GetToughness()));
    }
    CFire defence;
    for (const auto* node = defenders.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        defence.Add(unit, WeighDefender(unit, target, defending, directions, excluded, withBattles),
                    Real(unit.GetStatistics().GetDefensivness()));
    }
    const float attackSoftness = attack.softness / static_cast<float>(attackers.GetSize());
    const float attackToughness = attack.protection / static_cast<float>(attackers.GetSize());
    const float defenceSoftness = defence.softness / static_cast<float>(defenders.GetSize());
    const float defensiveness = defence.protection / static_cast<float>(defenders.GetSize());
    // Each side's hard and soft attack are mixed by the other side's average softness, then cut by
    // its average protection. With hard 10, soft 20, softness 0.7 and toughness 40 this is 0.6 *
    // (10 * 0.3 + 20 * 0.7) = 10.2.
    const float defenderFire =
        (1.0f - attackToughness / 100.0f) * (defence.hard * (1.0f - attackSoftness) + defence.soft * attackSoftness);
    // Negative weights can bring the sum to zero or below. Leaving here avoids a division by zero
    // and a ratio with its sign turned.
    if (defenderFire <= 0.0f)
        return kNoDefenderFire;
    const float attackerFire =
        (1.0f - defensiveness / 100.0f) * (attack.hard * (1.0f - defenceSoftness) + attack.soft * defenceSoftness);
    return attackerFire / defenderFire;
}

// Appends to the list without clearing it, so a caller can gather several groups into one.
// Neighbours that are not land, or on which the agent's country has too little intelligence, are
// passed over.
void CAITacticalUnit::CollectArmiesMovingInto(const CProvince& province, CList<CUnit*>& out, const CCountry& country,
                                              bool enemies) const
{
    ForEachNeighbour(province, true, [&](CProvince& neighbour) {
        if (!neighbour.IsLand() || neighbour.GetIntelLevel(GetCountryTag()) < kLeastCollectedIntel)
            return;
        for (const auto* node = neighbour.GetUnits().GetHead(); node; node = node->next) {
            CUnit* unit = node->value;
            if (!unit->IsArmy())
                continue;
            const bool qualifies =
                enemies ? country.IsEnemy(unit->GetOwner()) : country.IsFriend(unit->GetOwner(), true);
            // Only the very next step of the path counts. An army whose route leads through the
            // province later on is not about to join and is left out.
            if (qualifies && !unit->GetPath().IsEmpty() && unit->GetPath().GetHeadData() == province.GetId())
                out.AddTail(unit);
        }
    });
}
