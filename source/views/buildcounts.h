#pragma once

#include <cstdint>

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
