/*
 * Fills the table that drives the air wing builder's sort buttons. Each row ties a button's widget
 * name to the statistic it sorts by and to a pair of text keys, so a new sort needs a row here and
 * a higher kAirSortButtonCount in the header.
 */
#include "source/views/airsort.h"

// The first row sorts by kSortByPriority, the others by a unit statistic. The count is fixed by
// the header: a row too many does not compile, while a row too few may leave a blank entry at the
// end.
const CTypeSortButton kAirSortButtons[kAirSortButtonCount] = {
    {"sort_prio", kSortByPriority, "BUILD_PRIO_IRO", "BUILD_PRIO_DRO"},
    {"sort_org", kStatDefaultOrganisation, "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"sort_soft_a", kStatSoftAttack, "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"sort_hard_a", kStatHardAttack, "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"sort_air_a", kStatAirAttack, "BUILD_AIR_A_IRO", "BUILD_AIR_A_DRO"},
    {"sort_sea_a", kStatSeaAttack, "BUILD_SEA_A_IRO", "BUILD_SEA_A_DRO"},
    {"sort_strat_a", kStatStrategicAttack, "BUILD_STRAT_A_IRO", "BUILD_STRAT_A_DRO"},
    {"sort_air_d", kStatAirDefence, "BUILD_AIR_D_IRO", "BUILD_AIR_D_DRO"},
    {"sort_sea_d", kStatSeaDefence, "BUILD_SEA_D_IRO", "BUILD_SEA_D_DRO"},
    {"sort_sur_det", kStatSurfaceDetection, "BUILD_SUR_DET_IRO", "BUILD_SUR_DET_DRO"},
    {"sort_air_det", kStatAirDetection, "BUILD_AIR_DET_IRO", "BUILD_AIR_DET_DRO"},
    {"sort_trans", kStatTransportCapability, "BUILD_TRANS_IRO", "BUILD_TRANS_DRO"},
    {"sort_range", kStatRange, "BUILD_RANGE_IRO", "BUILD_RANGE_DRO"},
    {"sort_speed", kStatMaximumSpeed, "BUILD_SSPEED_IRO", "BUILD_SSPEED_DRO"},
    {"sort_sc", kStatSupplyConsumption, "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"sort_fc", kStatFuelConsumption, "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {"sort_ic", kStatBuildCostIC, "BUILD_IC_IRO", "BUILD_IC_DRO"},
    {"sort_mp", kStatBuildCostManpower, "BUILD_MP_IRO", "BUILD_MP_DRO"},
    {"sort_time", kStatBuildTime, "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO"},
    {"sort_off", kStatOfficers, "BUILD_OFF_DD_IRO", "BUILD_OFF_DD_DRO"},
};
