#pragma once

#include <string>

#include "source/combat/combatevent.h"
#include "source/economy/technology.h"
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
