#pragma once

// The kinds of battle modifier a side may apply to its units in an hour;
// each kind is one of the side's modifier flags.
enum EBattleModifierKind
{
    kBattleModifierDissent = 0,
    kBattleModifierLeader = 1,
    kBattleModifierDifficulty = 2,
    kBattleModifierEncirclement = 3,
    kBattleModifierEnvelopment = 4,
    kBattleModifierStacking = 5,
    kBattleModifierExperience = 6,
    kBattleModifierMissionEfficiency = 7,
    kBattleModifierTerritorialPride = 8,
    kBattleModifierRadio = 9,
    kBattleModifierDigIn = 10,
    kBattleModifierAmphibious = 11,
    kBattleModifierFort = 12,
    kBattleModifierParadrop = 13,
    kBattleModifierRiver = 14,
    kBattleModifierShoreBombardment = 15,
    kBattleModifierSupply = 16,
    kBattleModifierMultipleBattles = 17,
    kBattleModifierCombinedArms = 18,
    kBattleModifierBaseProximity = 19,
    kBattleModifierRadarStation = 20,
    kBattleModifierIntercept = 21,
    kBattleModifierAirCombat = 22,
    kBattleModifierTerrain = 23,
    kBattleModifierWeather = 24,
    kBattleModifierNight = 25,
    kBattleModifierSurprise = 26,
    kBattleModifierKindCount = 27,
};
