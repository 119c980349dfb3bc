/*
 * Supplies the modifier values, the target list and the dice for the sides of air battles and
 * bombing raids. A value that may not apply comes back as an optional, and ApplyBoth turns a
 * present one into a modifier with equal halves and passes over an empty one. Targets go through a
 * list kept in the object: CollectWings empties and refills it, and PickRandomCandidate then draws
 * from it, so a pick reflects the last collection and not the enemy's present state. The list
 * holds plain pointers and owns no sub-unit, so refill it once a listed sub-unit may have been
 * deleted.
 */
#include "source/combat/subunitcombatant.h"

#include <algorithm>

#include "morvanelib/core/random.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"
#include "source/units/unitlist.h"

namespace {

constexpr int kMostCandidates = 1024;
// The draw sites of the fire and of a random target.
constexpr int kFireDrawSite = 0;
constexpr int kRandomTargetDrawSite = 6;
const CFixedPoint kOne(1);
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);

// Zero becomes no value, so ApplyBoth adds no entry for a modifier that would change nothing.
COptionalValue NonZero(CFixedPoint value)
{
    return value == CFixedPoint() ? COptionalValue() : COptionalValue(value);
}

// The province's radar level when its controller is a friend of the side.
CFixedPoint RadarOf(const CProvince* province, const CCountryTag& side)
{
    const CCountry* controller = province ? province->GetController().GetCountry() : nullptr;
    // A null province, a missing controller and an unfriendly one all give 0, so GetRadarCover
    // need not check its neighbours first.
    if (!controller || !controller->IsFriend(side, true))
        return CFixedPoint();
    return province->GetModifierTotal(kModifierRadarLevel);
}

} // namespace

void CSubUnitCombatant::ApplyBoth(CSubUnit& subUnit, int kind, const COptionalValue& value)
{
    if (value)
        AddModifier(subUnit, kind, *value, *value);
}

CFixedPoint CSubUnitCombatant::GetStacking() const
{
    return MilitaryDefine(kMilitaryAirStackingPenalty) * CFixedPoint(CUnitList(GetUnits()).GetSubUnitCount() - 1);
}

CFixedPoint CSubUnitCombatant::GetRadarCover() const
{
    const CProvince* province = GetCombat().GetProvince();
    // The country list is tested before GetHeadData asks for its first entry.
    if (GetCountries().IsEmpty() || !province)
        return CFixedPoint();
    const CCountryTag& side = GetCountries().GetHeadData();
    CFixedPoint cover = RadarOf(province, side);
    if (!province->GetTemplate())
        return cover;
    // Levels are compared, not summed: 2 in the battle's province with neighbours at 5 and 3 gives
    // 5.
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        cover = std::max(cover, RadarOf(GetCurrentGameState().GetProvince(adjacency.province), side));
    return cover;
}

void CSubUnitCombatant::AddCandidate(CSubUnit& subUnit)
{
    // A full list drops later sub-units, so the order of adding decides which ones can become
    // targets.
    if (static_cast<int>(m_candidates.size()) < kMostCandidates)
        m_candidates.push_back(&subUnit);
}

void CSubUnitCombatant::CollectWings(const CCombatant& enemy)
{
    // Without this, pointers from an earlier collection would stay in the list beside the new
    // ones.
    ClearCandidates();
    for (const auto* unit = enemy.GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
            if (node->value->IsWing() && !node->value->IsBelowStrengthThreshold())
                AddCandidate(*node->value);
        }
    }
}

CSubUnit* CSubUnitCombatant::PickRandomCandidate() const
{
    // Returns before the draw, because a remainder by a size of 0 is undefined.
    if (m_candidates.empty())
        return nullptr;
    return m_candidates[GetRandomInteger(kRandomTargetDrawSite) % static_cast<int>(m_candidates.size())];
}

CFixedPoint OwnerTechnology(const CUnit& unit, ETechStatistic value)
{
    const CCountry* owner = unit.GetOwnerCountry();
    return owner ? owner->GetTechnologyStatus().GetValue(value) : CFixedPoint();
}

COptionalValue DifficultyValue(const CUnit& unit)
{
    const CCountry* owner = unit.GetOwnerCountry();
    return NonZero(owner ? owner->GetDifficultyBonus() : CFixedPoint());
}

COptionalValue ExperienceValue(const CUnit& unit, const CSubUnit& subUnit)
{
    // Experience 50 becomes 0.5, and a trait bonus of 0.1 then makes it 0.5 * 1.1 = 0.55.
    const CFixedPoint experience = subUnit.GetExperience() * kHundredth;
    if (experience == CFixedPoint())
        return {};
    return experience * (kOne + unit.GetLeaderTraitValue(kTraitKindExperienceBonus));
}

COptionalValue MissionValue(const CUnit& unit)
{
    return NonZero(unit.GetOrder() ? unit.GetOrder()->GetCountryOrderValue() : CFixedPoint());
}

COptionalValue SupplyValue(const CUnit& unit)
{
    if (unit.GetSupplies() == kOne)
        return {};
    // With supplies at 0.4, an impact of 0.5 and no trait bonus, the lack is 0.5 * 0.6 = 0.3,
    // returned as -0.3.
    const CFixedPoint lack = MilitaryDefine(kMilitaryCombatSupplyLackImpact) * (kOne - unit.GetSupplies()) *
                             (kOne + unit.GetLeaderTraitValue(kTraitKindOutOfSupplyModifier));
    return lack.Negate();
}

COptionalValue RadioValue(const CUnit& unit)
{
    return NonZero(OwnerTechnology(unit, kTechCombatEfficiency));
}

COptionalValue DissentValue(const CUnit& unit)
{
    const CCountry* owner = unit.GetOwnerCountry();
    const CFixedPoint dissent = owner ? owner->GetDissent() : CFixedPoint();
    if (dissent == CFixedPoint())
        return {};
    // Dissent 20 with an impact of 0.5 gives 20 * 0.01 * 0.5 = 0.1, returned as -0.1.
    return (dissent * kHundredth * MilitaryDefine(kMilitaryCombatDissentImpact)).Negate();
}

COptionalValue RadarValue(const CSubUnit& subUnit, CFixedPoint cover)
{
    // The unit is tested here because its owner's technology is read through it below.
    if (cover == CFixedPoint() || !subUnit.GetUnit())
        return {};
    return MilitaryDefine(kMilitaryRadarCombatImpact) * cover *
           (kOne + OwnerTechnology(*subUnit.GetUnit(), kTechRadarImpact));
}

COptionalValue LeaderValue(const CUnit& unit)
{
    const int skill = unit.GetLeader()->GetSkill();
    if (!unit.HasQualifiedLeader() || skill <= 0)
        return {};
    return CFixedPoint(skill) * MilitaryDefine(kMilitaryCombatLeaderImpact);
}

// A plain number, unlike the optionals above: a sum of 0 is returned as 0, not as absent. Attack
// and defence take one call each.
CFixedPoint NightValue(const CUnit& unit, const CSubUnit& subUnit, bool attack)
{
    const CUnitAdjuster& night = subUnit.GetDefinition().GetNightAdjuster();
    return MilitaryDefine(kMilitaryBaseNightPenalty) + (attack ? night.GetAttack() : night.GetDefence()) +
           unit.GetLeaderTraitValue(kTraitKindNightAttack);
}

int DrawFire()
{
    return GetRandomInteger(kFireDrawSite);
}

int DrawShots(CFixedPoint fire)
{
    // The raw value counts thousandths: 2.379 is 2379, so 379 / 10 gives 37 percent, and a draw
    // with a remainder below 37 makes 3 shots, otherwise 2. A whole number still uses up a draw,
    // though 0 percent cannot win.
    const int percent = (fire.GetRaw() % 1000) / 10;
    return fire.GetTruncated() + (DrawFire() % 100 < percent ? 1 : 0);
}

int WholeDice(CFixedPoint size)
{
    // 3.9 gives 3, while 0.4 is cut to 0 and raised to 1.
    return std::max(size.GetTruncated(), 1);
}

std::pair<CFixedPoint, CFixedPoint> DrawRaidHit()
{
    const CFixedPoint organisation(DrawFire() % 7 + 3);
    CFixedPoint strength(DrawFire() % 3 + 1);
    // The tenfold case turns a strength of 1, 2 or 3 into 10, 20 or 30 and leaves the organisation
    // as drawn.
    if (DrawFire() % 100 < 10)
        strength = strength * CFixedPoint(10);
    return {strength, organisation};
}
