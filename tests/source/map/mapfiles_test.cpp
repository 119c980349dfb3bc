/*
 * Changes single files of the test world before the load and checks how the map copes with odd,
 * wrong or extreme content. A test edits a text file or patches bytes of a bitmap, creates the
 * map, and then looks at both the built objects and the recorded errors. Edits have to come before
 * CreateMap, except in the reload test, which changes a file under a living map. Further tests use
 * a null graphics device to see what a load shows, or write a whole province bitmap to reach the
 * limit on province size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/mapfixture.h"
#include "tests/support/fixturepath.h"

namespace {

// Compares whole lines, so the expected text needs its line break at the end.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& text : lines) {
        if (text == line)
            return true;
    }
    return false;
}

// The test world with one of its files changed.
class MapFilesTest : public CMapTest
{
protected:
    void Replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = ReadGameFile(file);
        const std::size_t at = text.find(from);
        // An ASSERT in a helper leaves just the helper: the file stays unchanged and the test runs
        // on, already marked as failed. What follows replaces the first match and no later one.
        ASSERT_NE(at, std::string::npos) << from;
        WriteGameFile(file, text.replace(at, from.size(), to));
    }

    // The text goes in right behind the last byte of the file, so it follows the entries that are
    // already there.
    void Append(const std::string& file, const std::string& text) { WriteGameFile(file, ReadGameFile(file) + text); }

    // Sets a pixel of the provinces bitmap, y counted from the bottom.
    void SetProvincePixel(int x, int y, char blue, char green, char red)
    {
        // 54 bytes of header come first, then rows of 64 * 3 = 192 bytes, which need no padding.
        // Pixel (2, 14) starts at 54 + 14 * 192 + 2 * 3 = 2748.
        std::string bytes = ReadGameFile("map/provinces.bmp");
        bytes.replace(54 + y * 192 + x * 3, 3, std::string{blue, green, red});
        WriteGameFile("map/provinces.bmp", bytes);
    }

    // The reference belongs to the current map and ends with it.
    const CProvinceTemplate& Province(int id) const { return *GetMap()->GetProvinceTemplate(id); }
};

TEST_F(MapFilesTest, UnknownKeysOfTheMapFileAreLoggedAndSkipped)
{
    // The unknown key carries a block, which has to be skipped as a whole for the rest of the file
    // to be read rightly.
    Append("map/default.map", "foo = { 1 2 }\n");
    CLogRecorder log;
    CreateMap(nullptr);
    EXPECT_TRUE(Contains(log.GetLines(LOG_ERROR), "Unknown field 'foo' in mapfile\n"));
    EXPECT_EQ(GetMap()->GetNumProvinces(), 15);
}

TEST_F(MapFilesTest, FileNamesThatLeaveTheMapFolderAreRefused)
{
    // Two of these names lead back to map/positions.txt itself. They are refused all the same,
    // because they leave the folder on the way.
    for (const char* name : {"../map/positions.txt", "/etc/hostname", "cache/../../map/positions.txt"}) {
        // Starts from the fixture's file in each round, so the lines of earlier rounds don't pile
        // up.
        WriteGameFile("map/default.map", ReadFileBytes(std::string(FixturesDir()) + "/world/map/default.map") +
                                             "positions = \"" + name + "\"\n");
        CLogRecorder log;
        DestroyMap();
        CreateMap(nullptr);
        EXPECT_TRUE(Contains(log.GetLines(LOG_ERROR), std::string("File name \"") + name +
                                                          "\" refused: it leaves the folder map.\n"))
            << name;
        // The name given before stays.
        EXPECT_EQ(GetMap()->GetProvinceTemplate(1)->GetUnitPosition().y, 14) << name;
    }
    // Here no earlier name stands behind the refused one, so the load has no definitions to read
    // and throws.
    WriteGameFile("map/default.map", "max_provinces = 15\ndefinitions = \"../map/definition.csv\"\n");
    DestroyMap();
    EXPECT_THROW(CreateMap(nullptr), CFileException);
}

TEST_F(MapFilesTest, AMapFileWithoutProvincesBuildsNone)
{
    Replace("map/default.map", "max_provinces = 15\n", "");
    CreateMap(nullptr);
    EXPECT_EQ(GetMap()->GetNumProvinces(), 0);
    // With no provinces even id 0 is out of range and gives null.
    EXPECT_EQ(GetMap()->GetProvinceTemplate(0), nullptr);
}

TEST_F(MapFilesTest, SeaStartsOutsideTheMapOrTwiceChangeNothing)
{
    // 99 is beyond the 15 provinces and is dropped, while the repeated 11 counts once.
    Replace("map/default.map", "sea_starts = { 11", "sea_starts = { 99 11 11");
    CreateMap(nullptr);
    EXPECT_TRUE(GetMap()->IsSeaProvinceId(11));
    EXPECT_FALSE(GetMap()->IsSeaProvinceId(99));
    EXPECT_FALSE(Province(11).IsLand());
}

TEST_F(MapFilesTest, AReloadChangesTheSettingsAndRebuildsNothing)
{
    CreateMap(nullptr);
    // Kept to show that the template is the same object after the reload and was not built again.
    const CProvinceTemplate* first = &Province(1);
    Replace("map/default.map", "tree = 400", "tree = 250");
    EXPECT_TRUE(GetMap()->Reload());
    EXPECT_EQ(GetMap()->GetTreeHeight(), 250);
    // A second reading that added to the list instead of replacing it would show here as a larger
    // count.
    EXPECT_EQ(GetMap()->GetBorderHeights().GetSize(), 3);
    EXPECT_EQ(&Province(1), first);
}

// The names plains and Plains differ in case alone and stay two terrains. The second categories
// block adds to the first, so there are five terrains in all.
TEST_F(MapFilesTest, TerrainDefinitions)
{
    WriteGameFile("map/terrain.txt",
                  "terrain = 9\n"
                  "categories = { plains = { movement_cost = 1.0 } Plains = { movement_cost = 0.005 }\n"
                  "  ocean = { is_water = yes movement_cost = 1.0 } lake = { is_water = yes movement_cost = 1 } }\n"
                  "categories = { second = { movement_cost = 1.0 foo = 3 } }\n"
                  "t_plains = { type = plains color = { 0 1 2 3 4 5 6 } priority = 3 }\n"
                  "t_water = { type = ocean color = { 7 8 } }\n"
                  "t_late = { type = lake color = { 8 300 } }\n"
                  "t_none = { type = nothing }\n");
    CLogRecorder log;
    CreateMap(nullptr);
    const CMap& map = *GetMap();
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    EXPECT_TRUE(Contains(errors, "WARNING: Terrain with movement_cost < 0.01 \n"));
    EXPECT_TRUE(Contains(errors, "unknown key 'foo' in file map/terrain.txt\n"));
    EXPECT_TRUE(Contains(errors, "Terrain <t_late> attempts to use index (8), which is already used.\n"));
    EXPECT_TRUE(Contains(errors, "Terrain <t_none> has no colors assigned to it.\n"));
    ASSERT_EQ(map.GetTerrains().size(), 5u);
    EXPECT_TRUE(map.GetTerrains()[0]->IsPlains());
    EXPECT_FALSE(map.GetTerrains()[1]->IsPlains());
    // The cost of 0.005 lies under the minimum of 0.01 and is raised to it, a raw value of 10.
    EXPECT_EQ(map.GetTerrains()[1]->GetMovementCost().GetRaw(), 10);
    // The fifth terrain is the first of the second block: indices start again at 0 in each block,
    // so they don't identify a terrain across blocks.
    EXPECT_EQ(map.GetTerrains()[4]->GetIndex(), 0);
    // The texture index is the entry's priority, and -1 without one.
    EXPECT_EQ(map.GetTerrainGraphicals()[0]->GetTextureIndex(), 3);
    EXPECT_EQ(map.GetTerrainGraphicals()[1]->GetTextureIndex(), -1);
    // An unknown type leaves the entry in the list without a terrain, so users of the list must
    // expect null here.
    EXPECT_EQ(map.GetTerrainGraphicals()[3]->GetTerrain(), nullptr);
    // The clash over colour 8 is logged, yet the later entry gets the colour. The earlier one
    // still lists both of its colours, as the next check shows.
    EXPECT_EQ(map.GetTerrainByColourIndex(8)->GetName(), "t_late");
    EXPECT_EQ(map.GetTerrainGraphicals()[1]->GetColours().GetSize(), 2);
    EXPECT_EQ(map.GetTerrainTextureCount(), 9);
    EXPECT_EQ(map.FindTerrain("Ocean"), nullptr);
    // The lake lies on colour 8, now the lake type's.
    EXPECT_EQ(Province(14).GetTerrain()->GetName(), "lake");
    const std::vector<CTree*> trees = map.GetTrees();
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0]->GetDensity(), 1.0f);
    EXPECT_EQ(trees[1]->GetDensity(), 0.5f);
}

// The unit moves from x 3 to x 9, which is outside Westmark and on water. A land province must not
// take a water terrain from there, so it falls back to plains.
TEST_F(MapFilesTest, ALandProvinceOnWaterTakesTheFirstLandTerrain)
{
    Replace("map/positions.txt", "1 = {\n\tunit = { x = 3 y = 14 }", "1 = {\n\tunit = { x = 9 y = 14 }");
    CLogRecorder log;
    CreateMap(nullptr);
    EXPECT_EQ(Province(1).GetTerrain()->GetName(), "plains");
    EXPECT_TRUE(Contains(log.GetLines(LOG_ERROR), "Unit position outside province for #1 Westmark\n"));
}

TEST_F(MapFilesTest, WhiteAndBlackPixelsBelongToNoProvince)
{
    SetProvincePixel(2, 14, '\xFF', '\xFF', '\xFF');
    SetProvincePixel(3, 14, 0, 0, 0);
    CreateMap(nullptr);
    EXPECT_EQ(GetMap()->GetProvinceIdAt(2, 14), 0);
    EXPECT_EQ(GetMap()->GetProvinceIdAt(3, 14), 0);
    EXPECT_EQ(GetMap()->GetProvinceIdAt(4, 14), 1);
    // Columns outside the map give 0. This lookup doesn't wrap round, although neighbours are
    // found across the east-west seam.
    EXPECT_EQ(GetMap()->GetProvinceIdAt(-1, 0), 0);
    EXPECT_EQ(GetMap()->GetProvinceIdAt(64, 0), 0);
}

TEST_F(MapFilesTest, TwoIdsOfOneColourGiveThePixelsToTheFirst)
{
    // Still Bay (13) takes the colour of Still Lake (14).
    const std::string definitions = ReadGameFile("map/definition.csv");
    // Finds the row by its line break, id and semicolon, for id 13 a match of 4 characters, and
    // takes the text from there up to the name. It works for rows whose name begins with Still.
    const auto colourOf = [&](const std::string& id) {
        const std::size_t start = definitions.find("\n" + id + ";") + id.size() + 2;
        return definitions.substr(start, definitions.find(";Still", start) - start);
    };
    Replace("map/definition.csv", "13;" + colourOf("13") + ";", "13;" + colourOf("14") + ";");
    CreateMap(nullptr);
    EXPECT_EQ(GetMap()->GetProvinceIdAt(52, 27), 13);
}

TEST_F(MapFilesTest, AdjacencyLines)
{
    WriteGameFile("map/adjacencies.csv",
                  "From;To;Type;Through\n"
                  "2;7;Sea;12;x\n"
                  "1;2;river;0\n"
                  "1;99;sea;0\n"
                  "5;5;sea;0\n"
                  "3;9;impassable;0\n");
    CLogRecorder log;
    CreateMap(nullptr);
    const CProvinceTemplate& northcape = Province(2);
    // The type is matched with its case: Sea is not known and leaves the kind plain, but the
    // province it passes through still becomes a strait passage.
    EXPECT_EQ(northcape.GetAdjacency(northcape.GetAdjacencyIndex(7)).kind, kAdjacencyPlain);
    EXPECT_TRUE(Province(12).IsStraitPassage());
    EXPECT_EQ(Province(1).GetAdjacency(Province(1).GetAdjacencyIndex(2)).kind, kAdjacencyRiver);
    // One line works in both directions.
    EXPECT_EQ(northcape.GetAdjacency(northcape.GetAdjacencyIndex(1)).kind, kAdjacencyRiver);
    EXPECT_TRUE(Contains(log.GetLines(LOG_ERROR), "Bad adjacency 1 - 99 in map/adjacencies.csv line 4\n"));
    // An entry from a province to itself adds no neighbour.
    EXPECT_FALSE(Province(5).IsAdjacentTo(5));
    // The last line has no end mark and no line break.
    EXPECT_EQ(Province(9).GetAdjacency(Province(9).GetAdjacencyIndex(3)).kind, kAdjacencyImpassable);
}

TEST_F(MapFilesTest, PositionEntries)
{
    Append("map/positions.txt",
           "0 = { unit = { x = 20 y = 20 } }\n"
           "11 = { text_position = { x = 30.7 y = 12.2 } }\n"
           "7 = { text_position = { x = 20 y = 20 } unit = { x = 99 y = 3 } }\n");
    CLogRecorder log;
    CreateMap(nullptr);
    // Province 0 keeps its position whatever the file says.
    EXPECT_EQ(Province(0).GetUnitPosition(), (CPoint<int>{1, 1}));
    // Without a unit entry the unit stands at the text position, with the fractions cut off.
    EXPECT_EQ(Province(11).GetUnitPosition(), (CPoint<int>{30, 12}));
    // The refused x of 99 doesn't send the unit to the text position at (20, 20). That text
    // position itself is taken, as the next check shows.
    EXPECT_EQ(Province(7).GetUnitPosition(), (CPoint<int>{13, 15}));
    EXPECT_EQ(Province(7).GetTextPosition().x, 20.0f);
    EXPECT_TRUE(Contains(log.GetLines(LOG_ERROR), "Unit position outside the map for #7 Isle\n"));
}

TEST_F(MapFilesTest, AProvinceOfTwoContinentsKeepsTheFirst)
{
    // Province 7 is already in north. The ids -3 and 99 don't exist and must not disturb the load.
    Append("map/continent.txt", "south2 = { 7 -3 99 }\n");
    CLogRecorder log;
    CreateMap(nullptr);
    EXPECT_TRUE(Contains(log.GetLines(LOG_ERROR), "Province #7 assigned to multiple continents.\n"));
    EXPECT_EQ(GetMap()->GetProvince(7)->GetContinent()->GetName(), "north");
}

TEST_F(MapFilesTest, RegionsSharingABucketAreBothFound)
{
    std::vector<std::string> names;
    // Takes r0 and then tries further names until one has the same hash modulo 511. If the region
    // table had another number of buckets, the two names might not collide and the test would show
    // nothing.
    for (int index = 0; names.size() < 2; ++index) {
        const std::string name = "r" + std::to_string(index);
        if (names.empty() || CString(name.c_str()).GetHash() % 511 == CString(names[0].c_str()).GetHash() % 511)
            names.push_back(name);
    }
    Append("map/region.txt", names[0] + " = { 1 }\n" + names[1] + " = { 2 3 }\n");
    CreateMap(nullptr);
    // The regions differ in size, so mixing them up would be noticed.
    EXPECT_EQ(GetMap()->GetRegionByName(names[0].c_str())->GetSize(), 1);
    EXPECT_EQ(GetMap()->GetRegionByName(names[1].c_str())->GetSize(), 2);
}

// Base classes are built in the order they are listed. As the first base this holder exists before
// CKovGraphics is given the settings, and it is destroyed after it; a plain member would come too
// late.
struct CGraphicsSettingsHolder
{
    CGraphicsSettings settings;
};

// Draws on the null device; the settings live as long as the device.
class CRecordingGraphics : private CGraphicsSettingsHolder, public CKovGraphics
{
public:
    CRecordingGraphics() : CKovGraphics(std::make_unique<CNullGraphicsSystem>(), settings) {}

    void ShowLoadingScreen(const CString& text, bool showText, bool) override
    {
        if (showText)
            texts.push_back(text.GetString());
    }

    std::vector<std::string> texts;
};

// With graphics, the map renderer marks the caches current once it has
// built its own; here it is done in its place.
TEST_F(MapFilesTest, OnlyAColdLoadShowsThatPathsAreCalculated)
{
    CRecordingGraphics graphics;
    // Without the time mark the second load would be stale too, and the text would appear twice.
    CreateMap(&graphics)->WriteCacheTimeFile();
    DestroyMap();
    CreateMap(&graphics);
    EXPECT_EQ(graphics.texts, std::vector<std::string>{"Calculating paths"});
}

TEST_F(MapFilesTest, AStaleLoadWithGraphicsLeavesTheCacheTimeToTheRenderer)
{
    std::filesystem::remove("map/cache/time");
    CRecordingGraphics graphics;
    CreateMap(&graphics);
    EXPECT_TRUE(GetMap()->AreCachesStale());
    // A load without graphics writes this file itself. With graphics it must stay absent until the
    // renderer is done, or the next load would take the caches for current.
    EXPECT_FALSE(std::filesystem::exists("map/cache/time"));
}

TEST_F(MapFilesTest, TerrainIndex255PixelsAreCollectedRowByRow)
{
    std::string terrain = ReadGameFile("map/terrain.bmp");
    // The bitmap's rows are 64 bytes from offset 54, the bottom row first.
    terrain[54 + 64 * 3 + 10] = '\xFF';
    // Sets (10, 3) above, then (12, 2) and (40, 2). The last lies outside the rectangle asked for,
    // and row 2 is reported before row 3.
    terrain[54 + 64 * 2 + 12] = '\xFF';
    terrain[54 + 64 * 2 + 40] = '\xFF';
    WriteGameFile("map/terrain.bmp", terrain);
    CMap& map = *CreateMap(nullptr);
    EXPECT_EQ(map.CollectTerrainIndex255Pixels(0, 0, 20, 5),
              (std::vector<CPoint<int>>{{12, 2}, {10, 3}}));
    map.ReleaseMapBitmaps();
    EXPECT_EQ(map.CollectTerrainIndex255Pixels(0, 0, 20, 5), std::vector<CPoint<int>>());
    // River values and province ids can still be asked for after the release, while the terrain
    // pixels and the pixel lists of the provinces are gone.
    EXPECT_EQ(map.GetRiverValueAt(23, 5), 255);
    EXPECT_EQ(map.GetProvinceIdAt(23, 5), 8);
    EXPECT_TRUE(map.GetProvinceTemplate(8)->GetPixels().empty());
}

// One province of n pixels in a map 101 pixels wide, the next of the rest.
class OverLargeProvinceTest : public MapFilesTest
{
protected:
    std::vector<std::string> LoadWithProvinceOf(int pixels)
    {
        // 101 * 100 = 10100 pixels, just above the limit under test. They are numbered row by row,
        // and the first ones go to province 1.
        CBitmap bitmap(101, 100, 24);
        for (int index = 0; index < 101 * 100; ++index) {
            std::uint8_t* pixel = bitmap.GetRow(index / 101) + 3 * (index % 101);
            // The colours of provinces 1 and 2 in the definitions.
            const std::uint8_t one[3] = {177, 121, 55};
            const std::uint8_t two[3] = {98, 243, 110};
            std::copy_n(index < pixels ? one : two, 3, pixel);
        }
        {
            // The block closes the file before the map reads it.
            CDiscFile file("map/provinces.bmp", 0, true);
            bitmap.WriteToStream(file);
        }
        // The helper runs twice in one test, and without this the second load could take the
        // pixels of the first from the cache.
        std::filesystem::remove_all("map/cache");
        CLogRecorder log;
        DestroyMap();
        CreateMap(nullptr);
        std::vector<std::string> reports;
        for (const std::string& line : log.GetLines(LOG_ERROR)) {
            // Other errors are left out, since the remaining files of the world were made for a
            // smaller bitmap and may cause some.
            if (line.starts_with("To large"))
                reports.push_back(line);
        }
        return reports;
    }
};

// 10001 pixels are still accepted. One more is reported, and the list of pixels then stops at
// 10001.
TEST_F(OverLargeProvinceTest, MoreThan10001PixelsAreReportedOnce)
{
    EXPECT_EQ(LoadWithProvinceOf(10001), std::vector<std::string>());
    EXPECT_EQ(GetMap()->GetProvinceTemplate(1)->GetPixels().size(), 10001u);
    EXPECT_EQ(LoadWithProvinceOf(10002), std::vector<std::string>{"To large province 1\n"});
    EXPECT_EQ(GetMap()->GetProvinceTemplate(1)->GetPixels().size(), 10001u);
}

}  // namespace
