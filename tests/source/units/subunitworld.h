#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/tokens/id.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/subunit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/economy/technologyworld.h"

// Sub-unit types with statistics, four technologies of the infantry (the
// helmets not changeable, the radios with conditions and one level), one of the destroyer, and GER and FRA made after
// them, the boots also armour's; the military defines give the index-value pairs that a test sets.
class CSubUnitWorldTest : public CTechnologyWorldTest
{
protected:
    void SetUp() override
    {
        CTechnologyWorldTest::SetUp();
        WriteGameFile("units/types.txt",
                      "infantry_brigade = { type = land max_strength = 3 default_organisation = 30"
                      " default_morale = 0.5 supply_consumption = 1 fuel_consumption = 0.5 build_cost_ic = 2"
                      " build_cost_manpower = 1 build_time = 100 }\n"
                      "armor_brigade = { type = land active = no }\n"
                      "destroyer = { type = naval max_strength = 100 default_organisation = 40 }\n"
                      "interceptor = { type = air max_strength = 100 default_organisation = 50 }\n");
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        SetMilitaryDefines({});
        LoadTechnologies("all.txt", "rifles = { infantry_brigade = { soft_attack = 1 max_strength = 2 } }\n"
                                    "helmets = { change = no infantry_brigade = { defensiveness = 0.5 } }\n"
                                    "boots = { infantry_brigade = { default_organisation = 1 } armor_brigade = { toughness = 1 } }\n"
                                    "radios = { allow = { always = no } infantry_brigade = { suppression = 1 } }\n"
                                    "hulls = { destroyer = { hull = 1 } }\n");
        InitIDSystem(0, 1);
    }

    void TearDown() override
    {
        ShutdownCountryDataBase();
        ShutdownIDSystem();
        DestroyDefines();
        CTechnologyWorldTest::TearDown();
    }

    // The military defines, 0 but at the given indexes (raw thousandths).
    static void SetMilitaryDefines(const std::vector<std::pair<int, int>>& values)
    {
        std::vector<int> raw(CDefines::kMilitaryCount, 0);
        for (const auto& [index, value] : values)
            raw[index] = value;
        std::string text = "d = { military = {";
        for (int value : raw)
            text += " " + std::to_string(value / 1000) + "." + std::to_string(1000 + value % 1000).substr(1);
        ReadObjectFromText(*GetDefines(), text + " } }");
    }

    // Countries made now take the defines' number of default models.
    void MakeCountries()
    {
        WriteGameFile("common/countries.txt", "GER = { color = { 1 2 3 } }\nFRA = { color = { 4 5 6 } }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
    }

    // An infantry regiment with the levels in the technologies' order, 0 past them.
    static std::unique_ptr<CSubUnit> Infantry(const std::vector<int>& levels)
    {
        auto regiment = std::make_unique<CRegiment>();
        regiment->SetDefinition(Type("infantry_brigade"));
        size_t index = 0;
        for (CSubUnit::CTechnologyEntry& entry : regiment->GetTechnologyEntries())
            entry.level = index < levels.size() ? levels[index++] : 0;
        regiment->RebuildDefinition();
        return regiment;
    }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }
    static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }
    static const CTechnology& Technology(const char* key)
    {
        return *GetTechnologyDataBase().GetTechnologyByName(key);
    }
};
