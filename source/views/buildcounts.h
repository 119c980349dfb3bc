#pragma once

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"

class CButtonObserver;
class CCountry;
class CFixedWindow;

// The parallel and serial counts of the builders and the build
// confirmation run from 1 to this.
inline constexpr int kMaxBuildCount = 99;

// "paralell_value" and "serial_value" show the counts; a minus button is
// disabled at 1 and a plus button at the most.
void ShowBuildCounts(const CFixedWindow& window, int parallel, int serial);

// The light for an order's IC per day against the free IC, both in
// thousandths: 0 green when it covers the order, 1 orange while some is
// free, 2 red.
int GetFreeICLight(std::int64_t freeIc, std::int64_t cost);
// The IC the production slider gives less what the queue uses.
std::int64_t GetFreeProductionIC(const CCountry& country);
// Shows the light's icon and hides the other two.
void ShowBuildLight(const CFixedWindow& window, int light);

// Binds "accept", "cancel", "parallel_minus", "parallell_plus",
// "serial_minus" and "serial_plus", in that order, to the glues.
void BindBuildButtons(CFixedWindow* window, CButtonObserver* const (&glues)[6]);

// What one unit of an order costs: IC per day and days, both in
// thousandths, and manpower.
struct CUnitCosts
{
    std::int64_t ic = 0;
    CFixedPoint manpower;
    std::int64_t time = 0;
};

class CSubUnitDefinition;

// The country's costs of one unit of the type as it would build it now.
CUnitCosts GetUnitCosts(const CCountry& country, const CSubUnitDefinition& current, int levelSum, bool reserve);

// Writes an order's totals, its light and its counts: the IC of the
// parallel runs, the manpower of every unit, the time of one run of the
// serial count. Answers the order's manpower.
CFixedPoint ShowOrderTotals(const CFixedWindow& window, const CCountry& country, int parallel, int serial,
                            const CUnitCosts& unit);
