/*
 * Builds a world for the map tests, takes it down again, and turns a loaded map into text that two
 * loads can be compared by. SetUp fills the game folder and the shared settings, rules and
 * databases, but makes no map: a test calls CreateMap itself, after rewriting files in the copied
 * folder if it needs to. TearDown destroys the map first and then what was set up before it.
 * Derived fixtures pick another world through the constructor.
 */
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/text/textdatabase.h"
#include "source/config/directorysettings.h"
#include "source/config/rule.h"
#include "source/map/building.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/gamefolder.h"
#include "tests/support/fixturepath.h"

// A game folder holding a copy of the map of a world, by default the test
// world of tests/fixtures/world, with its building types loaded and its
// province names in the text database.
class CMapTest : public CGameFolderTest
{
protected:
    explicit CMapTest(std::string world = std::string(FixturesDir()) + "/world") : m_world(std::move(world)) {}

    void SetUp() override
    {
        CGameFolderTest::SetUp();
        // The target is a relative path, so it depends on the working directory as the base SetUp
        // leaves it. Tests can rewrite this copy and leave the shared world as it was.
        std::filesystem::copy(m_world + "/map", "map", std::filesystem::copy_options::recursive);
        CreateDirectorySettings();
        RegisterModifierTypes();
        RegisterRules();
        // Buildings and names are read from the world itself, so edits in the game folder do not
        // reach them.
        GetBuildingDataBase().Load(OpenDataFile((m_world + "/common/buildings.txt").c_str()));
        const std::string names = ReadFileBytes(m_world + "/localisation/map.csv");
        CByteBuffer buffer;
        buffer.Append(names.data(), static_cast<int>(names.size()));
        CreateTextDatabase(buffer, 1);
    }

    void TearDown() override
    {
        // A test may already have destroyed its map, so DestroyMap must bear a call when there is
        // none.
        DestroyMap();
        DestroyBuildingDataBase();
        DestroyRules();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        SetTextDatabase(nullptr);
        CGameFolderTest::TearDown();
    }

    // Everything the load derives, as text, so that two loads compare whole.
    static std::string Describe(const CMap& map)
    {
        std::ostringstream text;
        for (int id = 0; id < map.GetNumProvinces(); ++id) {
            const CProvinceTemplate& province = *map.GetProvinceTemplate(id);
            const CContinent* continent = map.GetProvince(id)->GetContinent();
            // The two coast flags run together, land before sea: "10" is coastal land.
            text << id << " " << province.GetName() << " land " << province.IsLand() << " lake "
                 << province.IsLake() << " strait " << province.IsStraitPassage() << " coast "
                 << province.IsCoastalLand() << province.IsCoastalSea() << " centre " << province.GetCentre().x
                 << "," << province.GetCentre().y << " unit " << province.GetUnitPosition().x << ","
                 << province.GetUnitPosition().y << " climate " << province.GetClimate().GetRaw() << " terrain "
                 << (province.GetTerrain() ? province.GetTerrain()->GetName() : CString("-")) << " continent "
                 << (continent ? continent->GetName() : CString("-")) << " naval " << province.GetNavalIndex()
                 << " sea zone " << province.GetNavalBaseSeaZone() << " size " << province.GetSizeClass() << "\n";
            // Adjacencies keep their stored order, so a load that only reorders them compares as
            // different.
            for (const CAdjacency& adjacency : province.GetAdjacencies()) {
                text << "  " << adjacency.kind << " " << adjacency.province << " " << adjacency.through << " "
                     << adjacency.crossingCost << "\n";
            }
        }
        // Row a starts at b = a, as each pair is printed in one direction only: three provinces
        // give rows of 3, 2 and 1 values.
        for (int a = 0; a < map.GetNumProvinces(); ++a) {
            for (int b = a; b < map.GetNumProvinces(); ++b)
                text << map.GetNavalDistance(a, b).GetRaw() << (b + 1 < map.GetNumProvinces() ? " " : "\n");
        }
        return text.str();
    }

private:
    std::string m_world;
};
