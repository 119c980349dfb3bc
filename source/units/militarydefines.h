#pragma once

#include <algorithm>

#include "morvanelib/core/fixedpoint.h"
#include "source/config/defines.h"

// Positions of the military defines that the units' hourly and daily steps
// and the land battles read.
enum EUnitMilitaryDefine
{
    kMilitaryExpGainLand = 18,
    kMilitaryExpGainNaval = 19,
    kMilitaryExpGainAir = 20,
    kMilitaryExpGainDiv = 21,
    kMilitaryExpGainLeader = 22,
    kMilitaryLandSpeedModifier = 23,
    kMilitaryNavalSpeedModifier = 24,
    kMilitaryAirSpeedModifier = 25,
    kMilitaryUnitDiginCap = 34,
    kMilitarySupplyPoolDays = 15,
    kMilitaryAggressiveOrganisationLimit = 39,
    kMilitaryDefensiveOrganisationLimit = 40,
    kMilitaryPassiveOrganisationLimit = 41,
    kMilitaryAggressiveStrengthLimit = 42,
    kMilitaryDefensiveStrengthLimit = 43,
    kMilitaryPassiveStrengthLimit = 44,
    kMilitaryStratRedepBaseSpeed = 95,
    kMilitaryStratRedepSupplyMod = 96,
    kMilitaryStratRedepOrgLoss = 97,
    // Read by the air battles and the bombing raids.
    kMilitaryBombStrategicResources = 35,
    kMilitaryBombStrategicProduction = 36,
    kMilitaryBombStrategicBuildings = 37,
    kMilitaryBombingThreatImpact = 48,
    kMilitaryAirDoctrineIncrease = 51,
    kMilitaryBombingDoctrineIncrease = 52,
    kMilitaryRadarCombatImpact = 60,
    kMilitaryStratBomberFoughtImpact = 63,
    kMilitaryStratAirRaiderFoughtImpact = 64,
    kMilitaryStratBombingPenalty = 67,
    kMilitaryStratConvoyDamage = 68,
    kMilitaryAirCombatOrgDiceSize = 75,
    kMilitaryAirCombatStrDiceSize = 76,
    kMilitaryAirCombatCriticalHitDamageMul = 77,
    kMilitaryAirCombatCriticalHitDamageChance = 78,
    kMilitaryAirCombatStrDamageModifier = 79,
    kMilitaryAirCombatOrgDamageModifier = 80,
    kMilitaryAirCombatOnBombing = 87,
    kMilitaryBaseProximityBonus = 88,
    kMilitaryInterceptAttackBonus = 89,
    kMilitaryAirSupDefendBonus = 90,
    kMilitaryAirStackingPenalty = 93,
    // Read by the units' hit rolls, attack delays and losses.
    kMilitaryBaseChanceToAvoidHit = 2,
    kMilitaryChanceToAvoidHitAtNoDef = 3,
    kMilitaryUnitAttackDelay = 32,
    kMilitaryUnitAttackDelayModify = 33,
    kMilitaryOfficerCombatLoss = 38,
    // Read by the naval battles.
    kMilitaryNavalDoctrineIncrease = 50,
    kMilitaryStratRaiderFoughtImpact = 62,
    kMilitaryNavalCombatOrgDiceSize = 81,
    kMilitaryNavalCombatStrDiceSize = 82,
    kMilitaryNavalCombatCriticalHitDamageChance = 83,
    kMilitaryNavalCombatCriticalHitDamageMul = 84,
    kMilitaryNavalCombatStrDamageModifier = 85,
    kMilitaryNavalCombatOrgDamageModifier = 86,
    kMilitaryNavalStackingPenalty = 94,
    // Read by the land battles.
    kMilitaryRiverCrossingPenalty = 4,
    kMilitaryAmphibiousLandingPenalty = 5,
    kMilitaryParadropPenalty = 6,
    kMilitaryMultipleCombatsPenalty = 7,
    kMilitaryEnvelopmentPenalty = 8,
    kMilitaryEncircledPenalty = 9,
    kMilitaryDigInFactor = 10,
    kMilitaryCombatSupplyLackImpact = 11,
    kMilitaryCombatDissentImpact = 12,
    kMilitaryCombinedArmsBonus = 13,
    kMilitaryCombatLeaderImpact = 28,
    kMilitaryCombatMovementSpeed = 29,
    kMilitaryCombatPushbackDamage = 30,
    kMilitaryCombatPushbackChanceForDamage = 31,
    kMilitaryLandDoctrineIncrease = 49,
    kMilitaryBaseCombatWidth = 54,
    kMilitaryAdditionalCombatWidth = 55,
    kMilitaryRetreatProgress = 56,
    kMilitaryBaseNightPenalty = 57,
    kMilitaryBaseFortPenalty = 58,
    kMilitaryBaseStackingPenalty = 59,
    kMilitaryCombatEventDuration = 61,
    kMilitaryLandCombatOrgDiceSize = 69,
    kMilitaryLandCombatStrDiceSize = 70,
    kMilitaryLandCombatStrArmorOnSoftDiceSize = 71,
    kMilitaryLandCombatOrgArmorOnSoftDiceSize = 72,
    kMilitaryLandCombatStrDamageModifier = 73,
    kMilitaryLandCombatOrgDamageModifier = 74,
    kMilitaryShoreBombardmentMod = 91,
    kMilitaryShoreBombardmentCap = 92,
};

inline CFixedPoint MilitaryDefine(EUnitMilitaryDefine index)
{
    return GetDefines()->GetMilitary(index);
}

// The days of supplies that units keep in store: the whole days of
// SUPPLYPOOL_DAYS, at least one.
inline int GetSupplyPoolDays()
{
    return std::max(MilitaryDefine(kMilitarySupplyPoolDays).GetTruncated(), 1);
}
