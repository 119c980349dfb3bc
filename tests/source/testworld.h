#pragma once

#include <memory>
#include <vector>

#include "source/country.h"
#include "source/gamestate.h"
#include "source/province.h"

// Countries and provinces for a game state, owned here as the country
// database and the map own them in the game. Index 0 of both is the null one.
class CTestWorld
{
public:
    CTestWorld(int provinceCount, const std::vector<const char*>& tags)
    {
        for (int id = 0; id <= provinceCount; ++id)
            m_provinces.push_back(std::make_unique<CProvince>(id));
        m_countries.push_back(std::make_unique<CCountry>(CCountryTag()));
        for (const char* letters : tags)
            m_countries.push_back(std::make_unique<CCountry>(CCountryTag(letters, static_cast<int>(m_countries.size()))));
    }

    void Install(CGameState& state) const
    {
        std::vector<CProvince*> provinces;
        for (const auto& province : m_provinces)
            provinces.push_back(province.get());
        std::vector<CCountry*> countries;
        for (const auto& country : m_countries)
            countries.push_back(country.get());
        state.SetProvinces(provinces);
        state.SetCountries(countries);
    }

    CProvince& GetProvince(int id) const { return *m_provinces[id]; }
    CCountry& GetCountry(int index) const { return *m_countries[index]; }
    int GetProvinceCount() const { return static_cast<int>(m_provinces.size()) - 1; }
    int GetCountryCount() const { return static_cast<int>(m_countries.size()) - 1; }

private:
    std::vector<std::unique_ptr<CProvince>> m_provinces;
    std::vector<std::unique_ptr<CCountry>> m_countries;
};

// The countries of the sample world.
inline const std::vector<const char*> kSampleTags = {"GER", "FRA", "ENG", "ITA", "SOV", "USA", "JAP", "POL"};
