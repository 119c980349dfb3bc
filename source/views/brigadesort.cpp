/*
 * Ties each sort button of the brigade lists to the value it sorts by and to its pair of text
 * keys. The header fixes the number of rows: one row too many does not compile, but one too few
 * does and leaves an empty row at the end, so the count and the table must change together.
 */
#include "source/views/brigadesort.h"

// The names are looked up as buttons when the picker binds its window, and a name the window lacks
// is skipped there.
const CTypeSortButton kBrigadeSortButtons[kBrigadeSortButtonCount] = {
    {"sort_prio", kSortByPriority, "BUILD_PRIO_IRO", "BUILD_PRIO_DRO"},
    {"sort_str", kStatMaxStrength, "BUILD_STR_IRO", "BUILD_STR_DRO"},
    {"sort_sa", kStatSoftAttack, "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"sort_ha", kStatHardAttack, "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"sort_org", kStatDefaultOrganisation, "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"sort_cw", kStatCombatWidth, "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"sort_aa", kStatAirAttack, "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"sort_def", kStatDefensiveness, "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"sort_tou", kStatToughness, "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"sort_sof", kStatSoftness, "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    {"sort_ad", kStatAirDefence, "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"sort_speed", kStatMaximumSpeed, "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"sort_sup", kStatSuppression, "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"sort_sc", kStatSupplyConsumption, "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"sort_fc", kStatFuelConsumption, "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {"sort_ic", kStatBuildCostIC, "BUILD_IC_IRO", "BUILD_IC_DRO"},
    {"sort_mp", kStatBuildCostManpower, "BUILD_MP_IRO", "BUILD_MP_DRO"},
    {"sort_time", kStatBuildTime, "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO"},
    {"sort_off", kStatOfficers, "BUILD_OFF_DD_IRO", "BUILD_OFF_DD_DRO"},
};
