#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "morvanelib/tokens/color.h"
#include "source/country/countrytag.h"

class CAirOrder;
class CCountry;
class CProvince;
class CUnit;

// A province's two map-mode colours, ARGB.
struct CProvinceColors
{
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;

    friend bool operator==(const CProvinceColors& a, const CProvinceColors& b)
    {
        return a.primary == b.primary && a.secondary == b.secondary;
    }
};

// What a map mode is coloured by besides the province: the country it is
// seen by, the in-game screen's continent switch (mode 3) and its selected
// object's test of a province (mode 13; empty without a selected object),
// and the mode the map is in (the weather mode shows frost).
struct CMapModeView
{
    CCountryTag viewTag;
    int mapMode = 0;
    bool continents = false;
    std::function<bool(const CProvince&)> selectionAccepts;
};

constexpr int kMapModeCount = 14;
// The raw colour of a province without owner: every byte 0x99.
constexpr std::uint32_t kNoOwnerColor = 0x99999999;

// The province's colours in one of the modes 0 to 13 (mode 8: the grey that
// FillOwnerAreaColors starts from); none where the mode leaves the province
// as it was (sea in mode 9, every province in mode 13 without a selected
// object).
std::optional<CProvinceColors> GetMapModeColors(int mode, const CProvince& province, const CMapModeView& view);
// The owner's colour and, where another holds it, the controller's, both
// undimmed; the no-owner colour without owner.
CProvinceColors GetPoliticalColors(const CProvince& province);
// Mode 8 over the grey: the view country's owner areas take the colours of
// the list in the order of its area list, both colours, and so do the
// neighbouring areas the linkage test ties to them. Calls paint (province,
// colour) in that order; later calls win.
void FillOwnerAreaColors(const CCountry& viewCountry, const std::vector<CColor>& areaColors,
                         const std::function<void(CProvince&, std::uint32_t)>& paint);
// The air-order screen's colour of a province: its targets, what the order
// reaches, the rest cleared.
std::uint32_t GetAirOrderRangeColor(const CProvince& province, const CUnit& unit, const CAirOrder& order);
