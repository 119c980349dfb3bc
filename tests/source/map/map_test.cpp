/*
 * Loads a small fixture world through CMap and compares what the load builds with values that
 * follow from its files. A test creates the map and then asks it for provinces, adjacencies,
 * distances or regions, or reads the lines recorded from the log. Where two loads have to agree,
 * Describe turns each world into one text and the texts are compared. A cold load leaves cache
 * files that a later load may read, so in those tests the order of creating, ageing and destroying
 * matters.
 */
#include "source/map/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/config/defines.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/map/terrain.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/mapfixture.h"

namespace {

namespace fs = std::filesystem;

// The values are the province ids used in the fixture's files, so they can't be reordered. Ids 1
// to 10 are land with a port and 11 to 14 are water; the naval test loops over the first ten as
// one unbroken range.
enum EFixtureProvince
{
    kWestmark = 1,
    kNorthcape = 2,
    kHighcrag = 3,
    kStonepeak = 4,
    kLakeland = 5,
    kEastmark = 6,
    kIsle = 7,
    kRiverbend = 8,
    kMidfield = 9,
    kSandreach = 10,
    kOpenSea = 11,
    kNarrows = 12,
    kStillBay = 13,
    kStillLake = 14,
};

// The paths are relative, so they are looked up from the current directory, which has to be the
// game folder while a test runs.
const char* const kCacheFiles[] = {"map/cache/time", "map/cache/provincecache.bin", "map/cache/climate.bin",
                                   "map/cache/adjacencies.bin"};

// compare looks at no more than the length of start, so a text shorter than start gives false and
// doesn't throw.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return StartsWith(line, start); }));
}

class MapLoadTest : public CMapTest
{
protected:
    // Loads the world into a fresh map and describes it.
    std::string LoadAndDescribe()
    {
        // Any map from before goes first, so the new one can't lean on its state. References taken
        // from the old map are invalid from here on.
        DestroyMap();
        return Describe(*CreateMap(nullptr));
    }

    std::map<std::string, fs::file_time_type> GetCacheTimes() const
    {
        std::map<std::string, fs::file_time_type> times;
        // last_write_time throws for a missing file, so a cache that was not written fails the
        // test here.
        for (const char* name : kCacheFiles)
            times[name] = fs::last_write_time(name);
        return times;
    }

    // Makes every map file older than the caches, as after a cold load some
    // time ago.
    void AgeMapFiles()
    {
        // The iterator doesn't descend, and map/cache is a folder and no regular file, so the
        // caches keep their own times.
        for (const fs::directory_entry& entry : fs::directory_iterator("map")) {
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    }

    const CProvinceTemplate& Province(int id) const { return *GetMap()->GetProvinceTemplate(id); }

    const CAdjacency& Adjacency(int from, int to) const
    {
        const CProvinceTemplate& province = Province(from);
        const int index = province.GetAdjacencyIndex(to);
        // ASSERT macros don't compile in a function that returns a value. The failure is recorded
        // instead, and the clamp to 0 below keeps an index of -1 from being used.
        EXPECT_GE(index, 0) << from << " to " << to;
        return province.GetAdjacency(std::max(index, 0));
    }
};

TEST_F(MapLoadTest, ColdLoadWritesTheCachesAndWarmLoadReadsThemUnchanged)
{
    CLogRecorder coldLog;
    const std::string cold = LoadAndDescribe();
    // The flag tells what the load found when it began, so it is still true although the caches
    // exist by now.
    EXPECT_TRUE(GetMap()->AreCachesStale());
    for (const char* name : kCacheFiles)
        EXPECT_TRUE(fs::exists(name)) << name;
    // Naval distances are searched when asked for, never stored.
    EXPECT_FALSE(fs::exists("map/cache/navaldist.bin"));
    EXPECT_EQ(coldLog.GetLines(LOG_ERROR), std::vector<std::string>());
    // One line for each id from 0 to 14: the province count of 15 includes id 0.
    EXPECT_EQ(CountStartingWith(coldLog.GetLines(LOG_SETUP), "Adjacencies for "), 15);

    AgeMapFiles();
    // Taken after the ageing and compared after the warm load. Equal contents alone would not show
    // that a cache had been written a second time.
    const auto times = GetCacheTimes();
    CLogRecorder warmLog;
    const std::string warm = LoadAndDescribe();
    EXPECT_FALSE(GetMap()->AreCachesStale());
    EXPECT_EQ(warm, cold);
    EXPECT_EQ(GetCacheTimes(), times);
    EXPECT_EQ(warmLog.GetLines(LOG_ERROR), std::vector<std::string>());
    // These lines are logged while adjacencies are worked out, so none of them means that they
    // came from the cache.
    EXPECT_EQ(CountStartingWith(warmLog.GetLines(LOG_SETUP), "Adjacencies for "), 0);
}

TEST_F(MapLoadTest, EveryLoadLogsItsTimedSteps)
{
    CLogRecorder log;
    CreateMap(nullptr);
    const std::vector<std::string> timing = log.GetLines(LOG_TIMING);
    const std::vector<std::string> endings = {
        "> seconds to generate colorspace.\n", "> seconds to load mapfiles.\n",
        "> seconds to generate provinces.\n",  "> seconds to generate bounding boxes.\n",
        "> seconds to calculate paths.\n",     "> seconds to fix naval distances.\n",
        "> in total to init map-logics.\n"};
    // An ASSERT, because the loop below indexes timing by the positions of endings.
    ASSERT_EQ(timing.size(), endings.size());
    for (std::size_t index = 0; index < endings.size(); ++index) {
        // The measured seconds differ from run to run, so just the text before and after the
        // number is compared.
        EXPECT_TRUE(StartsWith(timing[index], "It takes <")) << timing[index];
        EXPECT_TRUE(timing[index].ends_with(endings[index])) << timing[index];
    }
    const std::vector<std::string> setup = log.GetLines(LOG_SETUP);
    EXPECT_EQ(CountStartingWith(setup, "Tree #0 name = pine with texture pine.dds added."), 1);
    EXPECT_EQ(CountStartingWith(setup, "Terrain #3 name = t_mountain with 1 colors assigned."), 1);
    EXPECT_EQ(CountStartingWith(setup, "Continent #0 name = North with 7province assigned."), 1);
    EXPECT_EQ(CountStartingWith(setup, "Adjacencies for 8 ==> 1 9 10 11 "), 1);
}

TEST_F(MapLoadTest, AdjacenciesCarryTheirKinds)
{
    CreateMap(nullptr);
    const struct Case
    {
        int from;
        int to;
        int kind;
        // The id of the sea province that a sea crossing passes through, 0 for the other kinds.
        int through;
    } cases[] = {
        {kWestmark, kEastmark, kAdjacencyPlain, 0},       // across the east-west seam
        {kRiverbend, kSandreach, kAdjacencyPlain, 0},     // the same in the south
        {kNorthcape, kIsle, kAdjacencySea, kNarrows},     // the strait
        {kIsle, kNorthcape, kAdjacencySea, kNarrows},
        {kHighcrag, kStonepeak, kAdjacencyImpassable, 0}, // the mountains
        {kRiverbend, kMidfield, kAdjacencyRiver, 0},      // the crossing meets the river
        {kMidfield, kRiverbend, kAdjacencyRiver, 0},
        {kLakeland, kStillLake, kAdjacencyPlain, 0},
    };
    for (const Case& c : cases) {
        const CAdjacency& adjacency = Adjacency(c.from, c.to);
        EXPECT_EQ(adjacency.kind, c.kind) << c.from << " to " << c.to;
        EXPECT_EQ(adjacency.through, c.through) << c.from << " to " << c.to;
    }
    EXPECT_TRUE(Province(kNarrows).IsStraitPassage());
    EXPECT_FALSE(Province(kNorthcape).IsAdjacentTo(kSandreach));
    // Touching only across the top or bottom edge makes no neighbours.
    EXPECT_FALSE(Province(kHighcrag).IsAdjacentTo(kMidfield));
}

// Costs are raw values in thousandths, and one of the two end pixels is not paid for: x 8 to 27
// covers 20 pixels and costs 19. The map is 64 pixels wide, so from 8 to 49 the way west takes 23
// steps against 41 eastwards, giving 9000 + 17500 = 26500.
TEST_F(MapLoadTest, CrossingCostsSumTheTerrainAlongTheLine)
{
    CreateMap(nullptr);
    // Riverbend (8, 5) to Midfield (27, 7): 19 plains pixels.
    EXPECT_EQ(Adjacency(kRiverbend, kMidfield).crossingCost, 19000);
    // Riverbend to Sandreach (49, 5) west across the seam: 9 plains pixels
    // of Riverbend, then 14 desert pixels of Sandreach at 1.250.
    EXPECT_EQ(Adjacency(kRiverbend, kSandreach).crossingCost, 9 * 1000 + 14 * 1250);
}

// The ports take the first indices in the order of their province ids, 0 to 9, and the two open
// seas follow with 10 and 11, which makes 12 nodes.
TEST_F(MapLoadTest, PortsAndOpenSeasTakeTheNavalIndices)
{
    CreateMap(nullptr);
    const CMap& map = *GetMap();
    for (int id = kWestmark; id <= kSandreach; ++id) {
        EXPECT_EQ(Province(id).GetNavalIndex(), id - 1) << id;
        EXPECT_NE(map.GetProvince(id)->GetPort(), nullptr) << id;
    }
    // The sea zone of a naval base need not be a naval node itself: Still Bay serves Midfield, yet
    // its own index below is -1.
    EXPECT_EQ(Province(kMidfield).GetNavalBaseSeaZone(), kStillBay);
    EXPECT_EQ(Province(kIsle).GetNavalBaseSeaZone(), kOpenSea);
    EXPECT_EQ(Province(kOpenSea).GetNavalIndex(), 10);
    EXPECT_EQ(Province(kNarrows).GetNavalIndex(), 11);
    // Water that only land surrounds, and lakes, are no naval nodes.
    EXPECT_EQ(Province(kStillBay).GetNavalIndex(), -1);
    EXPECT_EQ(Province(kStillLake).GetNavalIndex(), -1);
    EXPECT_EQ(map.GetNavalNodeCount(), 12);
    EXPECT_TRUE(Province(kStillLake).IsLake());
}

// Raw distances are thousandths, with 4 units to a pixel, so 17.464 pixels give 69856.
TEST_F(MapLoadTest, DistancesComeFromTheCentres)
{
    CreateMap(nullptr);
    const CMap& map = *GetMap();
    // Narrows (16, 20) to Open Sea (33, 16): the root of 305 is 17.464.
    EXPECT_EQ(map.GetDistance(kNarrows, kOpenSea).GetRaw(), 4 * 17464);
    // For the same pair the naval distance comes out in whole units, 69.000 where the straight
    // distance is 69.856.
    EXPECT_EQ(map.GetNavalDistance(kNarrows, kOpenSea).GetRaw(), 69000);
    // Isle (16, 15) to Narrows: 5 pixels.
    EXPECT_EQ(map.GetNavalDistance(kIsle, kNarrows).GetRaw(), 20000);
    // Westmark (4, 21) to Eastmark (61, 21) wraps round to 7 pixels.
    EXPECT_EQ(map.GetDistance(kWestmark, kEastmark).GetRaw(), 28000);
    // The lake has no naval index, so the answer is 0 and not a measured distance.
    EXPECT_EQ(map.GetNavalDistance(kStillLake, kOpenSea).GetRaw(), 0);
}

TEST_F(MapLoadTest, TemplatesTakeTerrainClimateAndGroups)
{
    CreateMap(nullptr);
    const CMap& map = *GetMap();
    const struct Case
    {
        int id;
        const char* terrain;
        const char* continent;
    } cases[] = {
        {kWestmark, "plains", "north"},   {kHighcrag, "mountain", "north"}, {kSandreach, "desert", "south"},
        {kIsle, "hills", "north"},        {kOpenSea, "ocean", nullptr},     {kStillLake, "lake", "lake"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Province(c.id).GetTerrain()->GetName(), c.terrain) << c.id;
        const CContinent* continent = map.GetProvince(c.id)->GetContinent();
        // Both sides turn a missing continent into an empty string, so a null pointer is neither
        // dereferenced nor compared as text.
        EXPECT_EQ(continent ? continent->GetName().GetString() : std::string(), c.continent ? c.continent : "")
            << c.id;
    }
    // Westmark's unit stands on row 14 of 31: climate byte 115.
    EXPECT_EQ(Province(kWestmark).GetClimate().GetRaw(), 2250);
    EXPECT_EQ(Province(kWestmark).GetName(), "Westmark");
    EXPECT_TRUE(Province(kWestmark).IsCoastalLand());
    EXPECT_TRUE(Province(kOpenSea).IsCoastalSea());
    EXPECT_EQ(Province(kOpenSea).GetSizeClass(), 3);
    const CRegion* south = map.GetRegionByName("southland");
    ASSERT_NE(south, nullptr);
    EXPECT_EQ(south->GetSize(), 3);
    // Compares pointers: the province has to refer to the same CRegion object that the lookup by
    // name returns.
    EXPECT_EQ(map.GetProvince(kMidfield)->GetRegions().GetHeadData(), south);
    // Region names are matched with their case.
    EXPECT_EQ(map.GetRegionByName("Southland"), nullptr);
}

TEST_F(MapLoadTest, WrittenPositionsReadBackToTheSameWorld)
{
    const std::string loaded = Describe(*CreateMap(nullptr));
    GetMap()->WritePositionsFile();
    const std::string written = ReadGameFile("map/positions.txt");
    // Entries are written with CR LF line ends, under a comment line that carries the province's
    // name.
    EXPECT_NE(written.find("#Westmark\r\n1={\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    naval_base={\r\n"), std::string::npos) << written;
    EXPECT_EQ(LoadAndDescribe(), loaded);
    // Writing the reloaded world again must give the same bytes, which would catch a value that
    // shifts a little on the way through the file.
    GetMap()->WritePositionsFile();
    EXPECT_EQ(ReadGameFile("map/positions.txt"), written);
}

// The defines have to be changed before CreateMap, since the load checks them. 999 is the ninth
// value, and counted from 0 that is define 8.
TEST_F(MapLoadTest, APassageDefineNamingNoProvinceIsLogged)
{
    // GIBRALTAR names no province; its blocker and the zeros are fine.
    ReadFromText(*GetDefines(), "map = { 0 0 0 0 0 0 0 0 999 3 } }");
    CLogRecorder log;
    CreateMap(nullptr);
    // The whole list is compared, so a complaint about one of the zeros would fail the test too.
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{"The map define 8 names province 999, which the map does not have\n"});
}

}  // namespace
