#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "source/combat/combat.h"
#include "source/economy/techstatistics.h"

class CSubUnit;
class CUnit;

// The battle-modifier kinds of the air battles and the bombing raids.
enum EAirBattleModifierKind
{
    kAirModifierDissent = 0,
    kAirModifierLeader = 1,
    kAirModifierDifficulty = 2,
    kAirModifierStacking = 5,
    kAirModifierExperience = 6,
    kAirModifierMission = 7,
    kAirModifierTerritorialPride = 8,
    kAirModifierRadio = 9,
    kAirModifierFort = 12,
    kAirModifierSupply = 16,
    kAirModifierBaseProximity = 19,
    kAirModifierRadar = 20,
    kAirModifierIntercept = 21,
    kAirModifierAirCombat = 22,
    kAirModifierWeather = 24,
    kAirModifierNight = 25,
};

// A modifier's value; none when the modifier does not apply this hour.
using COptionalValue = std::optional<CFixedPoint>;

// A side of an air battle or a bombing raid: the hour's modifiers fall on
// each sub-unit, and targets are chosen from a working list of enemy
// sub-units.
class CSubUnitCombatant : public CCombatant
{
public:
    using CCombatant::CCombatant;

    const std::vector<CSubUnit*>& GetCandidates() const { return m_candidates; }

protected:
    // (value, value) when there is one.
    void ApplyBoth(CSubUnit& subUnit, int kind, const COptionalValue& value);
    // AIR_STACKING_PENALTY for each sub-unit of the side beyond the first.
    CFixedPoint GetStacking() const;
    // The highest radar level of the battle's province and its neighbours,
    // among those whose controller is a friend of the side's first country.
    CFixedPoint GetRadarCover() const;
    void ClearCandidates() { m_candidates.clear(); }
    // Up to 1024 candidates; more are passed over.
    void AddCandidate(CSubUnit& subUnit);
    // Every wing of the enemy not below its strength threshold.
    void CollectWings(const CCombatant& enemy);
    // One candidate by a draw; null without candidates.
    CSubUnit* PickRandomCandidate() const;

private:
    std::vector<CSubUnit*> m_candidates;
};

// The unit owner's technology value; 0 without an owner.
CFixedPoint OwnerTechnology(const CUnit& unit, ETechStatistic value);

// The modifier values that the air and raid sides share, in their order of
// the hour.
COptionalValue DifficultyValue(const CUnit& unit);
COptionalValue ExperienceValue(const CUnit& unit, const CSubUnit& subUnit);
COptionalValue MissionValue(const CUnit& unit);
// Negative.
COptionalValue SupplyValue(const CUnit& unit);
COptionalValue RadioValue(const CUnit& unit);
// Negative.
COptionalValue DissentValue(const CUnit& unit);
COptionalValue RadarValue(const CSubUnit& subUnit, CFixedPoint cover);
COptionalValue LeaderValue(const CUnit& unit);
// The night's base penalty with the type's night adjuster (attack or
// defence) and the unit's night_attack trait.
CFixedPoint NightValue(const CUnit& unit, const CSubUnit& subUnit, bool attack);

// A draw of the air battles' and raids' fire.
int DrawFire();
// The whole shots of a fire value, and one more when a draw falls within
// its fraction in whole percent.
int DrawShots(CFixedPoint fire);
// A dice size taken as a whole number, at least 1.
int WholeDice(CFixedPoint size);
// The raids' hit dice: organisation 3 to 9, then strength 1 to 3, ten
// times as much by a third draw in one hit of ten. Answers (strength,
// organisation).
std::pair<CFixedPoint, CFixedPoint> DrawRaidHit();
