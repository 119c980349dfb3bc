/*
 * Checks when the map load reads its caches, when it rebuilds them and where it keeps them. Most
 * tests begin with a cold load, age the map files so that the caches count as current, then change
 * one file or its time and load again. The later world must match the cold one, and the error log
 * and the bytes on disk show which way the load went. A parameterised suite repeats the round trip
 * of the pixel ids on three worlds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/map/map.h"
#include "source/map/provinceidcache.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/generatedmapworld.h"
#include "tests/source/map/mapfixture.h"
#include "tests/support/fixturepath.h"

namespace {

namespace fs = std::filesystem;

// The lines are matched by their start, so a test need not know the details that follow in a
// message.
bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& line : lines) {
        if (line.compare(0, start.size(), start) == 0)
            return true;
    }
    return false;
}

// Every pixel's province id, rows from the bottom.
std::vector<int> GetPixelIds(const CMap& map)
{
    // The ids lie row after row, so two lists are equal when every pixel agrees and both maps hold
    // equally many. The test world gives 64 * 32 = 2048 of them.
    std::vector<int> ids;
    for (int y = 0; y < map.GetMapHeight(); ++y) {
        for (int x = 0; x < map.GetMapWidth(); ++x)
            ids.push_back(map.GetProvinceIdAt(x, y));
    }
    return ids;
}

// The 16-bit bitmap of the ids that earlier versions kept as the province
// cache, made from the bytes of this version's.
std::string MakeOldProvinceCache(const std::string& bytes)
{
    const char* const path = "old-provincecache.bmp";
    {
        // The inner block destroys the file object before the bytes are read back, so that
        // everything written has reached the disk.
        CDiscFile file(path, 0, true);
        // 64 and 32 are the size of the test world, so this helper fits the cache of that world
        // and no other.
        DecodeProvinceIds(bytes, 64, 32, 65536)->WriteToStream(file);
    }
    return ReadFileBytes(path);
}

class MapCacheTest : public CMapTest
{
protected:
    // The default argument lets plain TEST_F tests build the fixture without arguments, while the
    // round trip suite passes a world of its own.
    explicit MapCacheTest(std::string world = std::string(FixturesDir()) + "/world") : CMapTest(std::move(world))
    {
    }

    // A cold load, then every map file made older than the caches.
    std::string LoadCold()
    {
        const std::string world = Describe(*CreateMap(nullptr));
        // The description is taken before this, as it needs the living map. The next CreateMap
        // then starts from the files.
        DestroyMap();
        SetMapFileTimes(fs::file_time_type::clock::now() - std::chrono::hours(1));
        return world;
    }

    void SetMapFileTimes(fs::file_time_type time, const std::string& folder = "map")
    {
        // The iterator stays in the one folder, so map/cache and the time mark in it keep their
        // times.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), time);
        }
    }
};

// The times are set relative to the time mark and not to the clock. A file exactly as old as the
// mark doesn't count as newer, hence the case with an offset of 0.
TEST_F(MapCacheTest, AMapFileNewerThanTheCachesMakesThemStale)
{
    LoadCold();
    const fs::file_time_type cacheTime = fs::last_write_time("map/cache/time");
    const struct Case
    {
        const char* file;
        std::chrono::seconds offset;
        bool stale;
    } cases[] = {
        {"map/definition.csv", std::chrono::seconds(0), false},
        {"map/positions.txt", std::chrono::seconds(2), true},
        {"map/default.map", std::chrono::seconds(2), true},
        // The region file is not one of the files compared.
        {"map/region.txt", std::chrono::seconds(2), false},
    };
    for (const Case& c : cases) {
        // Takes back the newer time that the previous case gave to its file, so that one file at a
        // time can cause the staleness.
        SetMapFileTimes(cacheTime - std::chrono::hours(1));
        fs::last_write_time(c.file, cacheTime + c.offset);
        CreateMap(nullptr);
        EXPECT_EQ(GetMap()->AreCachesStale(), c.stale) << c.file;
        DestroyMap();
        // A stale load writes the time mark anew. Without this reset the offsets of the next case
        // would be measured from a mark that has moved.
        fs::last_write_time("map/cache/time", cacheTime);
    }
}

TEST_F(MapCacheTest, WithoutTheTimeMarkEverythingIsRebuilt)
{
    const std::string cold = LoadCold();
    // The other three caches stay in place and still fit the map, so the missing mark alone makes
    // the load treat them as stale.
    fs::remove("map/cache/time");
    CLogRecorder log;
    EXPECT_EQ(Describe(*CreateMap(nullptr)), cold);
    EXPECT_TRUE(GetMap()->AreCachesStale());
    EXPECT_TRUE(fs::exists("map/cache/time"));
}

// Caches that do not fit the map are rebuilt, never trusted: the world
// comes out as from a cold load and the cache is written again.
TEST_F(MapCacheTest, UnfitCachesAreRebuilt)
{
    const struct Case
    {
        const char* file;
        // Gets the bytes of the intact cache and returns the damaged ones. The lambdas take their
        // string by value, so the original stays whole for the comparison at the end of the case.
        std::function<std::string(std::string)> spoil;
        const char* logged;
    } cases[] = {
        {"map/cache/adjacencies.bin", [](std::string bytes) { return bytes.substr(0, bytes.size() - 8); },
         "Cache file map/cache/adjacencies.bin does not fit"},
        {"map/cache/adjacencies.bin", [](std::string bytes) { return bytes + std::string(4, '\0'); },
         "Cache file map/cache/adjacencies.bin does not fit"},
        // The first record of province 1 names province 999.
        {"map/cache/adjacencies.bin",
         [](std::string bytes) {
             // The id is stored with its low byte first: E7 03 is 3 * 256 + 231 = 999.
             bytes.replace(12, 2, "\xE7\x03");
             return bytes;
         },
         "Cache file map/cache/adjacencies.bin does not fit"},
        {"map/cache/adjacencies.bin", [](std::string) { return std::string(); }, "Cache file"},
        {"map/cache/climate.bin", [](std::string bytes) { return bytes.substr(4); },
         "Cache file map/cache/climate.bin does not fit"},
        {"map/cache/climate.bin",
         [](std::string bytes) {
             bytes[5] = '\x01';
             return bytes;
         },
         "Cache file map/cache/climate.bin does not fit"},
        {"map/cache/provincecache.bin", [](std::string bytes) { return bytes.substr(0, 100); },
         "Cache file map/cache/provincecache.bin does not fit"},
        // The last run, at the end of the bottom row, names province 999.
        {"map/cache/provincecache.bin",
         [](std::string bytes) {
             // The id takes the first two of the last four bytes, again with the low byte first.
             bytes.replace(bytes.size() - 4, 2, "\xE7\x03");
             return bytes;
         },
         "Cache file map/cache/provincecache.bin does not fit"},
        {"map/cache/provincecache.bin", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); },
         "Cache file map/cache/provincecache.bin does not fit"},
        {"map/cache/provincecache.bin", MakeOldProvinceCache, "Cache file map/cache/provincecache.bin does not fit"},
    };
    // One cold load serves all cases, because each case ends with its cache file restored to the
    // original bytes.
    const std::string cold = LoadCold();
    for (const Case& c : cases) {
        const std::string original = ReadFileBytes(c.file);
        WriteFileBytes(c.file, c.spoil(original));
        CLogRecorder log;
        EXPECT_EQ(Describe(*CreateMap(nullptr)), cold) << c.file;
        // The damage leaves the time mark alone, so the caches still count as current. The misfit
        // is noticed when the file is read, and this flag doesn't report it.
        EXPECT_FALSE(GetMap()->AreCachesStale());
        EXPECT_TRUE(HasLineStartingWith(log.GetLines(LOG_ERROR), c.logged)) << c.file;
        // The rebuilt file must match byte for byte, and the next case relies on that.
        EXPECT_EQ(ReadFileBytes(c.file), original) << c.file;
        DestroyMap();
    }
}

// A naval distance table that an earlier version left in the cache folder,
// whatever it holds, is not read.
TEST_F(MapCacheTest, AnOldNavalDistanceCacheChangesNothing)
{
    const std::string cold = LoadCold();
    // Two sizes with different contents, so that neither the length nor the values of the leftover
    // file can matter.
    for (const std::string& bytes : {std::string(156, '\xFF'), std::string(3, '\x01')}) {
        WriteFileBytes("map/cache/navaldist.bin", bytes);
        CLogRecorder log;
        EXPECT_EQ(Describe(*CreateMap(nullptr)), cold) << bytes.size();
        EXPECT_FALSE(HasLineStartingWith(log.GetLines(LOG_ERROR), "Cache file map/cache/navaldist.bin"));
        // The file is neither written again nor deleted.
        EXPECT_EQ(ReadFileBytes("map/cache/navaldist.bin"), bytes);
        DestroyMap();
    }
}

TEST_F(MapCacheTest, AMissingAdjacencyCacheIsRebuiltWithTheWholeWorld)
{
    const std::string cold = LoadCold();
    const std::string adjacencies = ReadFileBytes("map/cache/adjacencies.bin");
    fs::remove("map/cache/adjacencies.bin");
    CLogRecorder log;
    EXPECT_EQ(Describe(*CreateMap(nullptr)), cold);
    // A missing file is logged as a file exception and not with the message for a cache that
    // doesn't fit. The load goes on all the same and writes the file again.
    EXPECT_TRUE(HasLineStartingWith(log.GetLines(LOG_ERROR), "File exception:\nException in: "));
    EXPECT_EQ(ReadFileBytes("map/cache/adjacencies.bin"), adjacencies);
}

TEST_F(MapCacheTest, AnExtendingModKeepsItsCachesInItsOwnMapFolder)
{
    WriteGameFile("mod/testmod.mod", "name = \"Test\"\nextend = map\n");
    // Gives the mod a map folder of its own without changing anything of the map.
    WriteGameFile("mod/testmod/map/readme.txt", "");
    ASSERT_TRUE(GetDirectorySettings()->LoadMod("testmod"));
    const std::string world = Describe(*CreateMap(nullptr));
    EXPECT_FALSE(fs::exists("map/cache"));
    for (const char* name : {"time", "provincecache.bin", "climate.bin", "adjacencies.bin"})
        EXPECT_TRUE(fs::exists(std::string("mod/testmod/map/cache/") + name)) << name;
    DestroyMap();
    // New directory settings drop the mod. The load after them works on the base game, which has
    // no caches yet, and must give the same world.
    DestroyDirectorySettings();
    CreateDirectorySettings();
    EXPECT_EQ(Describe(*CreateMap(nullptr)), world);
}

// The warm load reads the ids of every pixel back from the cache the cold
// load wrote, on the test world, the sample's map and a generated world.
class ProvinceCacheRoundTripTest : public MapCacheTest, public testing::WithParamInterface<std::string (*)()>
{
protected:
    // The parameter is a function and is called here, so a world is prepared when its test is
    // built and not when the suite is registered.
    ProvinceCacheRoundTripTest() : MapCacheTest(GetParam()()) {}
};

TEST_P(ProvinceCacheRoundTripTest, AWarmLoadGivesEveryPixelItsColdId)
{
    CreateMap(nullptr);
    const std::vector<int> cold = GetPixelIds(*GetMap());
    DestroyMap();
    // The steps of LoadCold are spelled out in this test, because the pixel ids have to be taken
    // before the map is destroyed.
    SetMapFileTimes(fs::file_time_type::clock::now() - std::chrono::hours(1));
    CLogRecorder log;
    CreateMap(nullptr);
    // This and the next check are needed because a quiet rebuild would give the same ids without
    // reading the cache.
    EXPECT_FALSE(GetMap()->AreCachesStale());
    EXPECT_FALSE(HasLineStartingWith(log.GetLines(LOG_ERROR), "Cache file"));
    EXPECT_EQ(GetPixelIds(*GetMap()), cold);
}

std::string GetTestWorld()
{
    return std::string(FixturesDir()) + "/world";
}

std::string GetSampleWorld()
{
    return SampleGameDir();
}

INSTANTIATE_TEST_SUITE_P(Worlds, ProvinceCacheRoundTripTest,
                         testing::Values(GetTestWorld, GetSampleWorld, GetGeneratedMapWorld));

}  // namespace
