#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

// The game's tunable constants, copied from the Lua table "defines" so that
// game code never calls Lua for them. A constant is addressed by its group
// and its index, the position of its key in the group's fixed key list
// (defines.cpp); a bad index is a caller error (std::out_of_range). Every
// group but "map" holds fixed-point values; "map" holds province ids.
class CDefines : public CPersistent
{
public:
    static constexpr int kCountryCount = 21;
    static constexpr int kEconomyCount = 16;
    static constexpr int kMilitaryCount = 113;
    static constexpr int kDiplomacyCount = 54;
    static constexpr int kAlignmentCount = 9;
    static constexpr int kWeatherCount = 54;
    static constexpr int kMapCount = 10;
    static constexpr int kGoodsCostCount = 7;

    CDefines();

    // From the global "defines" of Lua state 0, which a script run before
    // has built. A date or text that is not a Lua string throws the Lua
    // binding's cast failure; what was read before it keeps its new value.
    void LoadFromLua();

    CFixedPoint GetCountry(int index) const { return m_country.GetAt(index); }
    CFixedPoint GetEconomy(int index) const { return m_economy.GetAt(index); }
    CFixedPoint GetMilitary(int index) const { return m_military.GetAt(index); }
    CFixedPoint GetDiplomacy(int index) const { return m_diplomacy.GetAt(index); }
    CFixedPoint GetAlignment(int index) const { return m_alignment.GetAt(index); }
    CFixedPoint GetWeather(int index) const { return m_weather.GetAt(index); }
    CFixedPoint GetGoodsCost(int index) const { return m_goodsCost.GetAt(index); }
    int GetMap(int index) const { return m_map.GetAt(index); }

    const CKovDate& GetStartDate() const { return m_startDate; }
    const CKovDate& GetEndDate() const { return m_endDate; }
    // Keys of technology categories.
    const CString& GetLandCombat() const { return m_landCombat; }
    const CString& GetNavalCombat() const { return m_navalCombat; }
    const CString& GetAirCombat() const { return m_airCombat; }
    const CString& GetBombing() const { return m_bombing; }
    // The key of a sub-unit type.
    const CString& GetBaseMilitia() const { return m_baseMilitia; }

    // The text form: the two dates and the number lists of the groups.
    void ReadField(CTokenReader& reader, int key) override;

private:
    // A dice size below 1 is logged and taken as 1.
    void MendDiceSizes();

    CKovDate m_startDate;
    CKovDate m_endDate;
    CString m_landCombat;
    CString m_navalCombat;
    CString m_airCombat;
    CString m_bombing;
    CString m_baseMilitia;
    CArray<CFixedPoint> m_economy;
    CArray<CFixedPoint> m_military;
    CArray<CFixedPoint> m_diplomacy;
    CArray<CFixedPoint> m_country;
    CArray<CFixedPoint> m_alignment;
    CArray<CFixedPoint> m_weather;
    CArray<int> m_map;
    CArray<CFixedPoint> m_goodsCost;
};

// Made empty on first use; never null. Ask for it each time: a reload
// replaces the object.
CDefines* GetDefines();
void DestroyDefines();

// Rebuilds the defines when "common/defines.lua" has been changed.
class CDefinesReloader : public CReloadableInterface
{
public:
    CDefinesReloader() : CReloadableInterface("common/defines.lua") {}

    bool Reload() override;
};
