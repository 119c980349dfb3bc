/*
 * Works out what a build order costs and writes it, with its counts and its light, into a window
 * given by the caller. GetUnitCosts reads the costs of one unit, and ShowOrderTotals multiplies
 * them by the parallel and serial counts and calls the other display functions. Nothing is kept
 * here between calls, so the caller holds the counts and calls again after each change.
 */
#include "source/views/buildcounts.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/views/widgetstate.h"

namespace
{

// The production setting among the distribution settings.
constexpr int kProductionSetting = 1;

// ShowBuildCounts looks up the count buttons under the same spellings, so a name must change in
// both places or not at all.
const char* const kBuildButtons[] = {"accept", "cancel", "parallel_minus", "parallell_plus", "serial_minus", "serial_plus"};

// Indexed by the light from GetFreeICLight, so the order must stay green, orange, red.
const char* const kLightIcons[] = {"selected_brigade_green", "selected_brigade_orange", "selected_brigade_red"};

} // namespace

void ShowBuildCounts(const CFixedWindow& window, int parallel, int serial)
{
    if (CInstantTextBox* text = window.GetInstantTextBox("paralell_value"))
        text->SetText(CString::FromInt(parallel));
    if (CInstantTextBox* text = window.GetInstantTextBox("serial_value"))
        text->SetText(CString::FromInt(serial));
    SetWidgetEnabled(window.FindChild("parallel_minus"), parallel > 1);
    SetWidgetEnabled(window.FindChild("parallell_plus"), parallel < kMaxBuildCount);
    SetWidgetEnabled(window.FindChild("serial_minus"), serial > 1);
    SetWidgetEnabled(window.FindChild("serial_plus"), serial < kMaxBuildCount);
}

int GetFreeICLight(std::int64_t freeIc, std::int64_t cost)
{
    // With 5000 free a cost of 5000 is green; with 3000 free it is orange; with nothing free, or
    // less than nothing, it is red.
    if (freeIc - cost >= 0)
        return 0;
    return freeIc > 0 ? 1 : 2;
}

std::int64_t GetFreeProductionIC(const CCountry& country)
{
    // Negative when the queue uses more than the slider gives.
    return static_cast<std::int64_t>(country.GetICPart(kProductionSetting).GetRaw()) - country.GetUsedIC().GetRaw();
}

void ShowBuildLight(const CFixedWindow& window, int light)
{
    for (const char* name : kLightIcons) {
        if (CIcon* icon = window.GetIcon(name))
            icon->Hide();
    }
    // The light is used as an index unchecked, so it must be 0, 1 or 2.
    if (CIcon* icon = window.GetIcon(kLightIcons[light]))
        icon->Show();
}

void BindBuildButtons(CFixedWindow* window, CButtonObserver* const (&glues)[6])
{
    for (int index = 0; index < 6; ++index)
        BindButton(window, kBuildButtons[index], *glues[index]);
}

CUnitCosts GetUnitCosts(const CCountry& country, const CSubUnitDefinition& current, int levelSum, bool reserve)
{
    CUnitCosts unit;
    unit.ic = country.GetBuildCostIC(current, levelSum, reserve).GetRaw();
    unit.manpower = country.GetBuildCostMP(current, reserve);
    // Turns days into thousandths and lifts a negative build time to zero.
    unit.time = std::max<std::int64_t>(0, static_cast<std::int64_t>(country.GetBuildTime(current, levelSum)) * 1000);
    return unit;
}

CFixedPoint ShowOrderTotals(const CFixedWindow& window, const CCountry& country, int parallel, int serial,
                            const CUnitCosts& unit)
{
    constexpr std::int64_t kOne = 1000;
    // Parallel runs are paid for at the same time and serial ones follow each other. With 2
    // parallel, 3 serial, raw IC 1500, raw time 90000 and raw manpower 3000, the order takes 3.00
    // IC, 270 days and 18.00 manpower.
    const std::int64_t orderIc = parallel * unit.ic;
    const std::int64_t orderTime = serial * unit.time;
    const CFixedPoint orderManpower =
        CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(parallel) * serial * unit.manpower.GetRaw());
    SetWindowText(window, "ic_cost_value", CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(orderIc), 2));
    SetWindowText(window, "mp_cost_value", CString::FromFixedPointDecimals(orderManpower, 2));
    SetWindowText(window, "build_time_value",
                  CString::FromInt(static_cast<int>(orderTime / kOne)) + " " +
                      GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"));
    ShowBuildLight(window, GetFreeICLight(GetFreeProductionIC(country), orderIc));
    ShowBuildCounts(window, parallel, serial);
    return orderManpower;
}
