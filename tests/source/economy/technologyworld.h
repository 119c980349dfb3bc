#pragma once

#include <string>

#include "morvanelib/tokens/id.h"
#include "source/combat/combatevent.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/units/subunitdatabase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/mapfixture.h"

// The test world's map and buildings with two technology categories, a
// folder and three sub-unit types, one of them inactive; the technologies
// come from the files a test writes.
class CTechnologyWorldTest : public CMapTest
{
protected:
    void SetUp() override
    {
        CMapTest::SetUp();
        CreateMap(nullptr);
        WriteGameFile("common/technology.txt",
                      "categories = { infantry_practical armour_practical }\nfolders = { infantry_folder }\n");
        ReadTechnologyTopObjects(OpenDataFile("common/technology.txt"));
        WriteGameFile("units/types.txt", "infantry_brigade = { type = land }\n"
                                         "armor_brigade = { type = land active = no }\n"
                                         "destroyer = { type = naval }\n");
        LoadSubUnitDatabase();
    }

    void TearDown() override
    {
        DestroyTechnologyDataBase();
        FreeSubUnitDataBase();
        DestroyCombatEventDataBase();
        CMapTest::TearDown();
    }

    // Writes one file of the technologies folder and loads the folder.
    CTechnologyDataBase& LoadTechnologies(const std::string& name, const std::string& text)
    {
        WriteGameFile("technologies/" + name, text);
        LoadTechnologyDatabase();
        return GetTechnologyDataBase();
    }
};

// The technologies of one file and one country, GER, made after them.
class CTechnologyCountryTest : public CTechnologyWorldTest
{
protected:
    void SetUpCountry(const std::string& technologies)
    {
        LoadTechnologies("all.txt", technologies);
        InitIDSystem(0, 1);
        WriteGameFile("common/countries.txt", "GER = { color = { 1 2 3 } }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
    }

    void TearDown() override
    {
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        ShutdownIDSystem();
        CTechnologyWorldTest::TearDown();
    }

    static CCountry& Germany() { return *GetCountryDataBase().GetCountry(1); }
};
