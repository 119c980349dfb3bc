#pragma once

#include <memory>
#include <vector>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"

// Countries, and provinces when no map gives them, for a game state, owned
// here as the country database and the map own them in the game. Index 0 of
// both is the null one.
class CTestWorld
{
public:
    explicit CTestWorld(const std::vector<const char*>& tags) : CTestWorld(0, tags) {}
    CTestWorld(int provinceCount, const std::vector<const char*>& tags)
    {
        m_countries.push_back(std::make_unique<CCountry>(CCountryTag()));
        for (const char* letters : tags)
            m_countries.push_back(std::make_unique<CCountry>(CCountryTag(letters, static_cast<int>(m_countries.size()))));
        for (int id = 0; id <= provinceCount; ++id)
            m_ownProvinces.push_back(std::make_unique<CProvince>(id));
        for (const auto& province : m_ownProvinces)
            m_provinces.push_back(province.get());
    }

    // The provinces of the map instead of provinces of its own.
    void UseProvincesOf(const CMap& map)
    {
        m_provinces.clear();
        for (int id = 0; id < map.GetNumProvinces(); ++id)
            m_provinces.push_back(map.GetProvince(id));
    }

    void Install(CGameState& state) const
    {
        std::vector<CCountry*> countries;
        for (const auto& country : m_countries)
            countries.push_back(country.get());
        state.SetProvinces(m_provinces);
        state.SetCountries(countries);
    }

    CProvince& GetProvince(int id) const { return *m_provinces[id]; }
    CCountry& GetCountry(int index) const { return *m_countries[index]; }
    int GetProvinceCount() const { return static_cast<int>(m_provinces.size()) - 1; }
    int GetCountryCount() const { return static_cast<int>(m_countries.size()) - 1; }

private:
    std::vector<std::unique_ptr<CCountry>> m_countries;
    std::vector<std::unique_ptr<CProvince>> m_ownProvinces;
    std::vector<CProvince*> m_provinces;
};

// The countries of the sample world.
inline const std::vector<const char*> kSampleTags = {"GER", "FRA", "ENG", "ITA", "SOV", "USA", "JAP", "POL"};
