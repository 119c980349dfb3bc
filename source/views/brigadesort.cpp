#include "source/views/brigadesort.h"

#include "morvanelib/core/string.h"

namespace
{

// The statistic of each sort button after "sort_prio".
const ESubUnitStatistic kSortStatistics[kBrigadeSortButtonCount - 1] = {
    kStatMaxStrength,      kStatSoftAttack,       kStatHardAttack,         kStatDefaultOrganisation,
    kStatCombatWidth,      kStatAirAttack,        kStatDefensiveness,      kStatToughness,
    kStatSoftness,         kStatAirDefence,       kStatMaximumSpeed,       kStatSuppression,
    kStatSupplyConsumption, kStatFuelConsumption, kStatBuildCostIC,        kStatBuildCostManpower,
    kStatBuildTime,        kStatOfficers,
};

} // namespace

const char* const kBrigadeSortButtons[kBrigadeSortButtonCount] = {
    "sort_prio", "sort_str", "sort_sa",    "sort_ha",  "sort_org", "sort_cw", "sort_aa",
    "sort_def",  "sort_tou", "sort_sof",   "sort_ad",  "sort_speed", "sort_sup", "sort_sc",
    "sort_fc",   "sort_ic",  "sort_mp",    "sort_time", "sort_off",
};

std::unique_ptr<CBrigadeSortInterface> MakeBrigadeComparator(int button, bool inverted)
{
    if (button == 0)
        return std::make_unique<CPrioComparator>(inverted);
    if (button < 0 || button >= kBrigadeSortButtonCount)
        return nullptr;
    return std::make_unique<CStatisticComparator>(kSortStatistics[button - 1], inverted);
}

int FindBrigadeSortButton(const CString& name)
{
    for (int button = 0; button < kBrigadeSortButtonCount; ++button) {
        if (name == kBrigadeSortButtons[button])
            return button;
    }
    return -1;
}
