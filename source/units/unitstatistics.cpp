/*
 * Works out a unit's figures from its sub-units and uses them for ratings, hits, damage,
 * organisation and movement. RecalculateStatistics fills the combined block that ratings,
 * transport values and the organisation maximum read, so it has to run again when the sub-units or
 * their types change. Strength, organisation and experience are instead added up from the
 * sub-units at each call. In battle ShareDamage spreads damage as counters, and ApplyPendingDamage
 * then applies it and tests whether the unit shatters. Values are fixed-point numbers in
 * thousandths.
 */
#include <algorithm>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/techstatistics.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/militarydefines.h"
#include "source/units/subunitdatabase.h"
#include "source/units/strengthshare.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// The draw site of the unit's combat rolls.
constexpr int kUnitDrawSite = 0;
constexpr int kHighestRating = 9;
constexpr int kLowestAttackDelayHours = 12;
// A land unit changing between land and sea spends this on the step.
constexpr int kLandSeaStepCost = 12;
// Below this intel level the counter shows no ratings.
constexpr int kRatingIntelLevel = 7;

// The argument is the raw count of thousandths: 100 gives 0.1 and 500 gives 0.5.
CFixedPoint Thousandths(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

const CFixedPoint kOne(1);

// A unit without an owner gets 0, so a factor of the form 1 + modifier leaves its base value
// unchanged.
CFixedPoint OwnerModifier(const CCountry* owner, int type)
{
    return owner ? owner->GetGlobalModifier().GetValue(type) : CFixedPoint();
}

CFixedPoint OwnerTechnology(const CCountry* owner, ETechStatistic value)
{
    return owner ? owner->GetTechnologyStatus().GetValue(value) : CFixedPoint();
}

// The part of a value of its maximum; -0.001 for a maximum of 0.

// The same province or a neighbour.
bool IsWithinReach(const CProvince& from, const CProvince& to)
{
    // A province without a template has no known neighbours and reaches only itself.
    return &from == &to || (from.GetTemplate() && from.GetTemplate()->IsAdjacentTo(to.GetId()));
}

// Both bounds count as fit: strength 0.1 with organisation 1 is just enough.
bool IsFit(const CSubUnit& subUnit)
{
    return subUnit.GetStrength() >= Thousandths(100) && subUnit.GetOrganisation() >= kOne;
}

} // namespace

// A maximum of 0 gives -0.001 and avoids a division by zero; otherwise 30 of 40 gives 0.75.
CFixedPoint FractionOf(CFixedPoint value, CFixedPoint maximum)
{
    return maximum == CFixedPoint() ? Thousandths(-1) : value / maximum;
}

void CUnit::RecalculateStatistics()
{
    // The block starts afresh from the database entry for its key, or from an empty definition, so
    // that repeated calls do not pile up on the last result.
    if (const CSubUnitDefinition* null = GetSubUnitDataBase().GetSubUnit(m_statistics->GetKey()))
        *m_statistics = *null;
    else
        *m_statistics = CSubUnitDefinition(m_statistics->GetKey(), 0);
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        CSubUnit& subUnit = *node->value;
        // A sub-unit just read built its type from the same technologies.
        if (m_loading)
            subUnit.LimitToType();
        else
            subUnit.RebuildDefinition();
        // A unit moves and reaches only as far as its weakest sub-unit, so the lowest value is
        // kept. A 0 means that nothing is remembered yet: from there, speeds of 5, 3 and 4 leave
        // 5, 3 and 3.
        for (ESubUnitStatistic statistic : {kStatMaximumSpeed, kStatRange}) {
            const CFixedPoint remembered = m_statistics->GetStatistic(statistic);
            const CFixedPoint own = subUnit.GetDefinition().GetStatistic(statistic);
            m_statistics->SetStatistic(statistic, remembered == CFixedPoint() || own < remembered ? own : remembered);
        }
        // The addition below would sum speed and range like the rest, so the lowest values are
        // saved before it and put back after it.
        const CFixedPoint speed = m_statistics->GetStatistic(kStatMaximumSpeed);
        const CFixedPoint range = m_statistics->GetStatistic(kStatRange);
        *m_statistics += subUnit.GetDefinition();
        m_statistics->SetStatistic(kStatMaximumSpeed, speed);
        m_statistics->SetStatistic(kStatRange, range);
    }
    // The averaged statistics hold sums until here. An empty unit must skip this, as its count of
    // 0 would be the divisor.
    if (!m_subUnits.IsEmpty())
        m_statistics->DivideAveragedStatistics(CFixedPoint(GetSubUnitCount()));
}

// The parameter is a plain function pointer, so a lambda passed here cannot capture anything. An
// empty unit gives 0.
CFixedPoint CUnit::SumOverSubUnits(CFixedPoint (*value)(const CSubUnit&)) const
{
    CFixedPoint sum;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next)
        sum += value(*node->value);
    return sum;
}

CFixedPoint CUnit::AverageOverSubUnits(CFixedPoint (*value)(const CSubUnit&)) const
{
    if (m_subUnits.IsEmpty())
        return CFixedPoint();
    return SumOverSubUnits(value) / CFixedPoint(GetSubUnitCount());
}

CFixedPoint CUnit::GetAverageOrganisation() const
{
    return AverageOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetOrganisation(); });
}

CFixedPoint CUnit::GetAverageStrength() const
{
    return AverageOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetStrength(); });
}

CFixedPoint CUnit::GetAverageExperience() const
{
    return AverageOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetExperience(); });
}

// Adds the default strengths of the types, whereas GetHighestStrength asks each sub-unit for its
// own limit.
CFixedPoint CUnit::GetMaxStrength() const
{
    return SumOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetDefinition().GetDefaultStrength(); });
}

CFixedPoint CUnit::GetHighestStrength() const
{
    return SumOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetHighestStrength(); });
}

// This is the mean of the fractions, not the fraction of the sums. Sub-units at 10 of 10 and 15 of
// 30 give (1 + 0.5) / 2 = 0.75, while the sums would give 25 / 40 = 0.625.
CFixedPoint CUnit::GetStrengthFraction() const
{
    return AverageOverSubUnits([](const CSubUnit& subUnit) {
        return FractionOf(subUnit.GetStrength(), subUnit.GetDefinition().GetDefaultStrength());
    });
}

// The fraction is taken of the type's default organisation, without the owner's modifier that
// GetMaxOrganisation applies.
CFixedPoint CUnit::GetOrganisationFraction() const
{
    return AverageOverSubUnits([](const CSubUnit& subUnit) {
        return FractionOf(subUnit.GetOrganisation(), subUnit.GetDefinition().GetStatistic(kStatDefaultOrganisation));
    });
}

// Strength and organisation both count in hundredths and multiply: a type worth 8 at strength 50
// and organisation 50 adds 8 * 0.5 * 0.5 = 2.
CFixedPoint CUnit::GetCombatValue() const
{
    return SumOverSubUnits([](const CSubUnit& subUnit) {
        return subUnit.GetDefinition().GetCombatValue() * (subUnit.GetStrength() / CFixedPoint(100)) *
               (subUnit.GetOrganisation() / CFixedPoint(100));
    });
}

// One fit sub-unit is enough here, and a unit without sub-units cannot fight. CArmy has a stricter
// rule.
bool CUnit::CanFight() const
{
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (IsFit(*node->value))
            return true;
    }
    return false;
}

// A single unfit sub-unit keeps the whole army from fighting. With no sub-units nothing fails the
// test and the answer is true.
bool CArmy::CanFight() const
{
    for (const auto* node = GetSubUnitList().GetHead(); node; node = node->next) {
        if (!IsFit(*node->value))
            return false;
    }
    return true;
}

CFixedPoint CUnit::GetMaxOrganisation() const
{
    if (m_subUnits.IsEmpty())
        return CFixedPoint();
    // The derived class names the modifier that applies. A default organisation of 40 with a
    // modifier of 0.25 gives 50.
    const CFixedPoint modifier = OwnerModifier(GetOwnerCountry(), GetOrganisationModifier());
    return m_statistics->GetStatistic(kStatDefaultOrganisation) * (kOne + modifier);
}

int CArmy::GetOrganisationModifier() const
{
    return kModifierLandOrganisation;
}

int CNavy::GetOrganisationModifier() const
{
    return kModifierNavalOrganisation;
}

int CAir::GetOrganisationModifier() const
{
    return kModifierAirOrganisation;
}

CFixedPoint CUnit::GetStrength() const
{
    return SumOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetStrength(); });
}

CFixedPoint CUnit::GetMinOrganisation() const
{
    CFixedPoint lowest(100);
    // The first sub-unit replaces the starting 100, which is therefore the answer only for an
    // empty unit. A lone sub-unit at 120 gives 120.
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next)
        lowest = node == m_subUnits.GetHead() ? node->value->GetOrganisation()
                                              : std::min(lowest, node->value->GetOrganisation());
    return lowest;
}

CFixedPoint CUnit::GetMinStrength() const
{
    CFixedPoint lowest(100000);
    // As with organisation, the first sub-unit replaces the starting value, so 100000 is returned
    // only for an empty unit.
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next)
        lowest = node == m_subUnits.GetHead() ? node->value->GetStrength()
                                              : std::min(lowest, node->value->GetStrength());
    return lowest;
}

// A sub-unit holds its own copy of its type: types match by the index it
// keeps at hand.
CFixedPoint CUnit::GetStrengthOfType(const CSubUnitDefinition& type) const
{
    CFixedPoint sum;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (node->value->GetTypeIndex() == type.GetIndex())
            sum += node->value->GetStrength();
    }
    return sum;
}

int CUnit::CountSubUnitsOfType(const CSubUnitDefinition& type) const
{
    int count = 0;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next)
        count += node->value->GetTypeIndex() == type.GetIndex() ? 1 : 0;
    return count;
}

int CUnit::CountSubUnitsRecursive(bool landOnly, bool ownHeadquarters) const
{
    // A unit above division level counts as a headquarters, and its own sub-units are left out
    // unless asked for. The units below it are counted all the same, always with false, so
    // ownHeadquarters applies to the top unit alone.
    const bool leftOut = (landOnly && !IsArmy()) || (m_level < kDivisionLevel && !ownHeadquarters);
    int count = leftOut ? 0 : GetSubUnitCount();
    for (const auto* node = m_children.GetHead(); node; node = node->next)
        count += node->value->CountSubUnitsRecursive(landOnly, false);
    return count;
}

CFixedPoint CUnit::GetStrengthRatio() const
{
    const CFixedPoint maximum = GetMaxStrength();
    if (maximum == CFixedPoint())
        return Thousandths(100);
    // The ratio is cut down to whole tenths and never falls below 0.1. A strength of 67 of 100 is
    // raw 670, which becomes 6 and then 0.6; a ratio of 0.04 becomes 0.1.
    const int tenths = (GetStrength() / maximum).GetRaw() / 100;
    return std::max(Thousandths(tenths * 100), Thousandths(100));
}

// The answer is also true for a unit without sub-units.
bool CUnit::AllSubUnitsBelowThreshold() const
{
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (!node->value->IsBelowStrengthThreshold())
            return false;
    }
    return true;
}

int CUnit::GetTransportWeight() const
{
    return m_statistics->GetStatistic(kStatTransportWeight).GetTruncated();
}

int CUnit::GetTransportCapacity() const
{
    return m_statistics->GetStatistic(kStatTransportCapability).GetTruncated();
}

CFixedPoint CUnit::GetSoftness() const
{
    return m_statistics->GetSoftness();
}

CFixedPoint CUnit::GetSuppression() const
{
    return m_statistics->GetStatistic(kStatSuppression);
}

void CUnit::FitSubUnitsToMaxima()
{
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        CSubUnit& subUnit = *node->value;
        // The excess has to be taken before the strength is set again. With 2 over the limit and a
        // manpower cost of 500, the owner gets back 2 * 500 / 1000 = 1.
        const CFixedPoint excess = subUnit.GetStrength() - subUnit.GetMaxStrength(false);
        CCountry* owner = GetOwnerCountry();
        if (owner && excess > CFixedPoint()) {
            const CFixedPoint men = excess * subUnit.GetDefinition().GetBuildCostMP() / CFixedPoint(1000);
            owner->SetManpower(std::max(owner->GetManpower() + men, CFixedPoint()));
        }
        subUnit.SetStrength(subUnit.GetStrength());
        subUnit.SetOrganisation(std::min(subUnit.GetOrganisation(), subUnit.GetMaxOrganisation(false)));
    }
}

CFixedPoint CUnit::GetFirstSubUnitRadioValue() const
{
    const CSubUnitDefinition* first = GetFirstSubUnitDefinition();
    return first ? first->GetStatistic(kStatRadioStrength) : CFixedPoint();
}

// The answer -1 means that too little is known to show a rating. Otherwise a sum of 25 with a
// divisor of 4 is 6.25 and shows as 6, and high results stop at 9.
int CUnit::GetAttackRating() const
{
    if (m_intelLevel < kRatingIntelLevel)
        return -1;
    return std::min((GetAttackRatingSum() / CFixedPoint(GetRatingDivisor(true))).GetRounded(), kHighestRating);
}

int CUnit::GetDefenceRating() const
{
    if (m_intelLevel < kRatingIntelLevel)
        return -1;
    return std::min((GetDefenceRatingSum() / CFixedPoint(GetRatingDivisor(false))).GetRounded(), kHighestRating);
}

// What goes into a rating depends on the class: an army adds two statistics for each side, a fleet
// or air group uses one.
CFixedPoint CArmy::GetAttackRatingSum() const
{
    return GetStatistics().GetStatistic(kStatSoftAttack) + GetStatistics().GetStatistic(kStatHardAttack);
}

CFixedPoint CArmy::GetDefenceRatingSum() const
{
    return GetStatistics().GetDefensivness() + GetStatistics().GetToughness();
}

CFixedPoint CNavy::GetAttackRatingSum() const
{
    return GetStatistics().GetStatistic(kStatSeaAttack);
}

CFixedPoint CNavy::GetDefenceRatingSum() const
{
    return GetStatistics().GetStatistic(kStatSeaDefence);
}

CFixedPoint CAir::GetAttackRatingSum() const
{
    return GetStatistics().GetStatistic(kStatAirAttack);
}

CFixedPoint CAir::GetDefenceRatingSum() const
{
    return GetStatistics().GetStatistic(kStatAirDefence);
}

CFixedPoint CUnit::GetCombatWidth() const
{
    const CFixedPoint sum = SumOverSubUnits([](const CSubUnit& subUnit) { return subUnit.GetDefinition().GetCombatWidth(); });
    const CFixedPoint width = sum * (kOne + OwnerModifier(GetOwnerCountry(), kModifierCombatWidth));
    // The lower limit of 0.01 keeps the width above 0 for an empty unit, or when the modifier is
    // -1 or less.
    return std::max(width, Thousandths(10));
}

CFixedPoint CUnit::GetCombatPower() const
{
    const CSubUnitDefinition& block = *m_statistics;
    const CFixedPoint sum = block.GetStatistic(kStatSoftAttack) + block.GetStatistic(kStatHardAttack) +
                            block.GetToughness() + block.GetDefensivness();
    // Organisation enters as an average but strength as a total, each in hundredths. A sum of 20
    // at organisation 50 and strength 50 gives 20 * 0.5 * 0.5 = 5.
    return sum * (GetAverageOrganisation() * Thousandths(10)) * (GetStrength() * Thousandths(10));
}

CFixedPoint CUnit::GetShatterThreshold() const
{
    const CCountry* owner = GetOwnerCountry();
    const CFixedPoint ratio = owner ? owner->GetOfficerRatio() : CFixedPoint();
    // Officers help only above a ratio of 1: a ratio of 1.4 gives 1 - 0.7 = 0.3, while 1 or less
    // stays at the cap of 0.5.
    CFixedPoint threshold = std::min(kOne - Thousandths(500) * ratio, Thousandths(500));
    // Each point of experience lowers the threshold by 0.003 and each point of leader skill by
    // 0.01. From 0.5, experience 10 and skill 3 lead to 0.44.
    threshold -= Thousandths(3) * GetAverageExperience();
    threshold -= Thousandths(10) * CFixedPoint(GetLeader()->GetSkill());
    return threshold;
}

CFixedPoint CUnit::GetBattleReinforceChance(bool attacking) const
{
    const CCountry* owner = GetOwnerCountry();
    CFixedPoint chance = Thousandths(10) + OwnerTechnology(owner, kTechReinforceChance) +
                         OwnerModifier(owner, attacking ? kModifierAttackReinforceChance : kModifierDefendReinforceChance);
    const CUnit* corps = GetCorps();
    // The corps leader counts only when the corps is in the same province or a neighbouring one.
    if (corps && m_location && corps->m_location &&
        IsWithinReach(*m_location, *corps->m_location)) {
        const CFixedPoint skill = CFixedPoint(corps->GetLeader()->GetSkill()) * Thousandths(10);
        chance += skill * GetCommandRangeFactor(*corps);
    }
    // Organisation scales the whole chance, corps bonus included: 0.01 + 0.04 + 0.03 = 0.08
    // becomes 0.04 at organisation 50.
    return chance * (GetAverageOrganisation() / CFixedPoint(100));
}

void CUnit::ResetAttackDelay()
{
    // The modulus is held at 1 or more because a remainder by 0 is undefined.
    const int modulus = std::max(MilitaryDefine(kMilitaryUnitAttackDelayModify).GetTruncated(), 1);
    int hours = MilitaryDefine(kMilitaryUnitAttackDelay).GetTruncated() + GetRandomInteger(kUnitDrawSite) % modulus;
    // Technology shortens the delay, but not below 12 hours. A base of 24, a modulus of 12 and a
    // draw of 31 give 24 + 7 = 31, and a technology value of 5 leaves 26.
    hours -= OwnerTechnology(GetOwnerCountry(), kTechAttackDelay).GetTruncated();
    m_attackDelay = CFixedPoint(std::max(hours, kLowestAttackDelayHours));
}

// Returns true when the hit lands. Two numbers are drawn on every call, even if the defence has no
// fraction, so later draws do not shift with the defence value.
bool CUnit::RollHitAgainstDefence(CFixedPoint defence)
{
    int shots = defence.GetTruncated();
    // The fraction becomes the percent chance of one more shot: a defence of 2.75 is raw 2750,
    // which gives 2 shots and a 75 percent chance of a third.
    const int fractionPercent = (defence.GetRaw() % 1000) / 10;
    if (GetRandomInteger(kUnitDrawSite) % 100 < fractionPercent)
        ++shots;
    CFixedPoint chance;
    // Earlier parries use up the shots. With 3 shots and 2 parries one defence is left; after the
    // third parry only the chance for no defence applies.
    if (shots - m_parries < 1) {
        chance = MilitaryDefine(kMilitaryChanceToAvoidHitAtNoDef);
    } else {
        chance = MilitaryDefine(kMilitaryBaseChanceToAvoidHit);
        if (IsArmy())
            chance += OwnerTechnology(GetOwnerCountry(), kTechGroundDefenceEfficiency);
        // A parry is spent whether or not the roll below avoids the hit.
        ++m_parries;
    }
    // The cap leaves room for a hit at any defence: with 99, draws from 0 to 98 avoid it and 99
    // hits.
    const int avoid = std::min(chance, CFixedPoint(99)).GetTruncated();
    return GetRandomInteger(kUnitDrawSite) % 100 >= avoid;
}

void CUnit::ShareDamage(CFixedPoint strengthDamage, CFixedPoint organisationDamage)
{
    const CFixedPoint maximum = GetMaxStrength();
    // The shares below divide by this maximum.
    if (maximum <= CFixedPoint())
        return;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        // The share follows the type's default strength and not the present strength: 30 out of
        // 120 takes a quarter of both kinds of damage, however worn the sub-unit is.
        const CFixedPoint share = node->value->GetDefinition().GetDefaultStrength() / maximum;
        node->value->AddCounters(share * strengthDamage, share * organisationDamage);
    }
}

CFixedPoint CUnit::ApplyPendingDamage()
{
    CFixedPoint men;
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next)
        men += node->value->ApplyPendingDamage();
    // The test must wait until the walk is over, because shattering may dissolve the unit and its
    // list with it. After it only the local sum is used.
    ShatterIfBroken(men);
    return men;
}

// The unit leaves its battles or is dissolved: callers walking a battle's
// units step past it first.
void CUnit::ShatterIfBroken(CFixedPoint menLost)
{
    // Only an army that has just lost men can shatter; fleets and air groups are left alone here.
    if (menLost <= CFixedPoint() || !IsArmy())
        return;
    CCountry* owner = GetOwnerCountry();
    if (owner && GetStrengthShare(*this) < GetShatterThreshold())
        owner->OnUnitShattered(*this);
}

CFixedPoint CUnit::ApplyPendingDamageOf(const CSubUnitDefinition& type)
{
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        // The match is by address, so the type must be the very definition held by one of this
        // unit's sub-units; an equal one from elsewhere finds nothing and gives 0. One sub-unit at
        // most is handled, and no shatter test follows.
        if (&node->value->GetDefinition() != &type)
            continue;
        const CFixedPoint men = node->value->ApplyPendingDamage();
        ReturnCasualties(men);
        return men;
    }
    return CFixedPoint();
}

void CUnit::ReturnCasualties(CFixedPoint men)
{
    CCountry* owner = GetOwnerCountry();
    if (!owner || !IsArmy())
        return;
    // A loss of 100 men with a trickleback of 0.2 returns 20 to manpower. A negative product
    // counts as 0, so it cannot take manpower away.
    const CFixedPoint trickle = men * OwnerTechnology(owner, kTechCasualtyTrickleback);
    owner->SetManpower(owner->GetManpower() + std::max(trickle, CFixedPoint()));
    // The officer loss is handed over as a negative number: 100 men at a loss rate of 0.05 adds
    // -5.
    owner->AddOfficers(std::max(men * MilitaryDefine(kMilitaryOfficerCombatLoss), CFixedPoint()).Negate());
}

void CUnit::RegainOrganisation()
{
    // A unit without a location regains as if its infrastructure were 0.01.
    const CFixedPoint infrastructure = m_location ? m_location->GetInfrastructure() : Thousandths(10);
    // The factors multiply, so a unit without supplies has a rate of 0. Supplies of 0.5,
    // infrastructure of 0.8 and a modifier of 0.25 give 0.5.
    const CFixedPoint rate =
        m_supplies * infrastructure * (kOne + OwnerModifier(GetOwnerCountry(), kModifierOrgRegain));
    const CFixedPoint headquarters = GetHeadquartersOrganisation();
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next)
        node->value->RegainOrganisation(rate, headquarters);
}

// List and factors must be reset together, since AddBattleModifier multiplies onto whatever the
// factors hold.
void CUnit::ResetBattleModifiers()
{
    m_hourModifiers.clear();
    m_attackFactor = kOne;
    m_defenceFactor = kOne;
}

void CUnit::AddBattleModifier(int kind, CFixedPoint attack, CFixedPoint defence)
{
    m_hourModifiers.push_back({kind, attack, defence});
    // Modifiers multiply and do not add: attack values of 0.1 and -0.2 give 1.1 * 0.8 = 0.88.
    m_attackFactor *= kOne + attack;
    m_defenceFactor *= kOne + defence;
}

CFixedPoint CUnit::GetNextStepCost() const
{
    if (m_path.IsEmpty() || !m_location)
        return CFixedPoint();
    const int next = m_path.GetHeadData();
    const CProvince* nextProvince = GetCurrentGameState().GetProvince(next);
    // An army pays the fixed cost for going ashore or to sea whatever the adjacency says, so this
    // comes before the search.
    if (IsArmy() && nextProvince && nextProvince->IsLand() != m_location->IsLand())
        return CFixedPoint(kLandSeaStepCost);
    if (const CProvinceTemplate* from = m_location->GetTemplate()) {
        for (const CAdjacency& adjacency : from->GetAdjacencies()) {
            // The crossing cost is stored in thousandths: 2500 is a cost of 2.5.
            if (adjacency.province == next)
                return Thousandths(adjacency.crossingCost);
        }
    }
    // A next province that is not among the neighbours costs 1, as does a step from a location
    // without a template.
    return kOne;
}

CFixedPoint CUnit::GetMovementProgressFraction() const
{
    if (m_path.IsEmpty())
        return CFixedPoint();
    const CFixedPoint cost = GetNextStepCost();
    // A step that costs 0 gives -1 and avoids the division; progress of 3 on a step costing 12
    // gives 0.25.
    return cost == CFixedPoint() ? CFixedPoint(-1) : m_movementProgress / cost;
}

// The reverse of GetMovementProgressFraction: 0.25 of a step costing 12 stores 3. The cost comes
// from the present path and location, so both must be set first.
void CUnit::SetMovementProgressFraction(CFixedPoint fraction)
{
    m_movementProgress = m_path.IsEmpty() ? CFixedPoint() : fraction * GetNextStepCost();
}

// A patrol's engagement setting is its stance: 0 engages anything, 2
// nothing, any other only a weaker unit.
bool CUnit::WillEngage(const CUnit& other) const
{
    switch (GetOrderType()) {
    case kKeywordConvoyRaid:
    case kKeywordTransport:
        return false;
    case kKeywordPatrol: {
        const int setting = GetOrder()->GetStance();
        if (setting == kStanceAggressive || setting == kStancePassive)
            return setting == kStanceAggressive;
        // An enemy of equal combat value is not weaker, so the patrol lets it pass.
        return other.GetCombatValue() < GetCombatValue();
    }
    default:
        return true;
    }
}
