/*
 * Applies a map mode to the map's flags, depot models and province records. ShowMapMode takes the
 * switches from a table, then has the province manager store two colours in the records, with mode
 * 8 painting owner areas over its grey. The political and air-order fills write the same two
 * fields and replace what a mode left there. ApplyMapModeColors hands the records to the views
 * texture manager, so it belongs after the fill whose colours it is to pass on.
 */
#include <array>

#include "source/map/map.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/mapmodecolors.h"
#include "source/render/mapmodeidler.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/viewstexturemanager.h"

namespace
{

constexpr int kOwnerAreaMode = 8;

// What a map mode switches besides its colours.
struct CMapModeSwitches
{
    // When set, the map's depot flag stays as it was and showSupplyDepots is ignored.
    bool keepsSupplyDepots;
    bool showSupplyDepots;
    bool showWeather;
    bool showsDepotModels;
    bool hidesDepotsAfterFill;
};

// Indexed by mode, so the rows must stay in mode order and match kMapModeCount.
constexpr std::array<CMapModeSwitches, kMapModeCount> kSwitches = {{
    {true, false, false, false, false},
    {false, false, false, false, false},
    {false, false, false, false, false},
    {false, false, false, false, false},
    {false, true, false, true, false},
    {false, false, false, false, false},
    {false, false, false, false, false},
    {false, false, false, false, true},
    {false, false, false, false, false},
    {false, false, false, false, false},
    {false, false, false, false, false},
    {false, false, true, true, false},
    {false, false, false, false, false},
    {false, false, false, false, false},
}};

void SetColors(CProvinceGraphics& record, const CProvinceColors& colors)
{
    record.m_primaryColor = colors.primary;
    record.m_secondaryColor = colors.secondary;
}

} // namespace

template <typename TPaint>
void CProvinceManager::ForEachRecord(TPaint paint) const
{
    // Slot 0 is skipped, as are empty slots and records without a province, so callbacks can use
    // both references unchecked.
    for (std::size_t id = 1; id < m_provinceGraphics.size(); ++id)
    {
        CProvinceGraphics* record = m_provinceGraphics[id];
        if (record && record->GetProvince())
            paint(*record, *record->GetProvince());
    }
}

void CProvinceManager::FillMapModeColors(int mode)
{
    if (mode < 0 || mode >= kMapModeCount)
        return;
    // Built once for the whole pass; outside mode 13 the null pointer becomes an empty test.
    const CMapModeView view{m_map.GetViewTag(), m_map.GetMapMode(), IsContinentMapModeOn(),
                            mode == 13 ? GetSelectedObjectProvinceTest() : nullptr};
    ForEachRecord([&](CProvinceGraphics& record, const CProvince& province) {
        // A mode that returns nothing leaves the record's previous colours in place.
        if (const std::optional<CProvinceColors> colors = GetMapModeColors(mode, province, view))
            SetColors(record, *colors);
    });
    // Has to follow the loop, whose grey would otherwise overwrite the area colours.
    if (mode == kOwnerAreaMode)
        FillOwnerAreaColors();
}

void CProvinceManager::FillOwnerAreaColors()
{
    const CCountry* viewCountry = m_map.GetViewTag().GetCountry();
    if (!viewCountry)
        return;
    ::FillOwnerAreaColors(*viewCountry, m_map.GetAreaColors(), [this](CProvince& province, std::uint32_t color) {
        if (CProvinceGraphics* record = GetProvinceGraphics(province.GetId()))
            SetColors(*record, {color, color});
    });
}

void CProvinceManager::FillPoliticalColors()
{
    ForEachRecord([](CProvinceGraphics& record, const CProvince& province) {
        SetColors(record, GetPoliticalColors(province));
    });
}

void CProvinceManager::FillAirOrderRangeColors(const CUnit& unit, const CAirOrder& order)
{
    ForEachRecord([&](CProvinceGraphics& record, const CProvince& province) {
        const std::uint32_t color = GetAirOrderRangeColor(province, unit, order);
        SetColors(record, {color, color});
    });
}

void CProvinceManager::ShowSupplyDepots()
{
    ForEachRecord([](CProvinceGraphics& record, const CProvince&) {
        if (C3dObject* depot = record.GetSupplyDepotModel())
            depot->Show();
    });
}

void CProvinceManager::HideSupplyDepots()
{
    ForEachRecord([](CProvinceGraphics& record, const CProvince&) {
        if (C3dObject* depot = record.GetSupplyDepotModel())
            depot->Hide();
    });
}

void CGraphicalMap::ShowMapMode(int mode)
{
    // Guards the table index below; an invalid mode changes nothing at all.
    if (mode < 0 || mode >= kMapModeCount)
        return;
    const CMapModeSwitches& switches = kSwitches[mode];
    // Mode 0 keeps the flag, yet its depot models are still hidden below.
    if (!switches.keepsSupplyDepots)
        m_showSupplyDepots = switches.showSupplyDepots;
    m_showWeather = switches.showWeather;
    if (switches.showsDepotModels)
        m_provinceManager->ShowSupplyDepots();
    else if (!switches.hidesDepotsAfterFill)
        m_provinceManager->HideSupplyDepots();
    m_provinceManager->FillMapModeColors(mode);
    // Mode 7 skips the hiding above and does it here, once its colours are stored.
    if (switches.hidesDepotsAfterFill)
        m_provinceManager->HideSupplyDepots();
    m_provinceManager->ResetTrees();
}

void CGraphicalMap::SetPoliticalColors()
{
    m_showSupplyDepots = false;
    m_showWeather = false;
    m_provinceManager->HideSupplyDepots();
    m_provinceManager->FillPoliticalColors();
}

void CGraphicalMap::ApplyMapModeColors()
{
    m_provinceManager->GetViewsTextureManager().SetColors(m_provinceManager->GetAllProvinceGraphics());
}
