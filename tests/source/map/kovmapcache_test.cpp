/*
 * Checks the cache file that holds a map's river pixels and corner grid. Constructing a cache
 * reads the file if it is no older than the map files, and otherwise builds the data from the map
 * and writes the file, so the tests create the map first. They prepare the bytes and the file
 * times, construct a cache and look at the result. WasRebuiltAfterReadFailure tells a file that
 * was tried and rejected from one that was passed over as stale.
 */
#include "source/map/kovmapcache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "source/map/map.h"
#include "tests/source/map/mapfixture.h"
#include "tests/support/fixturepath.h"

namespace {

namespace fs = std::filesystem;

// Shifting an unsigned value keeps negative input well defined: -1 becomes four bytes of 0xFF.
std::string LittleEndian(int value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<unsigned int>(value) >> shift) & 0xFF));
    return bytes;
}

// The length is given because the text holds zero bytes, at the first of which a plain C string
// would end.
const std::string kHeader("MAP_CACHE\0\0\0\x02\0\0\0\x03\0\0\0", 20);

class KovMapCacheTest : public CMapTest
{
protected:
    explicit KovMapCacheTest(std::string world = std::string(FixturesDir()) + "/world") : CMapTest(std::move(world))
    {
    }

    // The map files made older than anything written afterwards.
    void AgeMapFiles()
    {
        // The iterator does not enter subfolders, so the file in map/cache keeps its own time.
        for (const fs::directory_entry& entry : fs::directory_iterator("map")) {
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    }
};

// The test world has no cut corners but a river of eleven pixels.
TEST_F(KovMapCacheTest, ColdStartWritesTheFileInItsLayout)
{
    CreateMap(nullptr);
    CKovMapCache cache;
    EXPECT_FALSE(cache.WasRebuiltAfterReadFailure());
    EXPECT_EQ(cache.GetGridWidth(), 65);
    EXPECT_EQ(cache.GetGridHeight(), 33);

    // The header is followed by the count 11, eleven pairs of x and y down column 23, and one byte
    // for each of the 65 x 33 corners: 20 + 4 + 88 + 2145 = 2257 bytes.
    std::string expected = kHeader + LittleEndian(11);
    for (int y = 0; y <= 10; ++y)
        expected += LittleEndian(23) + LittleEndian(y);
    expected += std::string(65 * 33, '\0');
    EXPECT_EQ(ReadGameFile("map/cache/map.bin"), expected);
    EXPECT_EQ(GetKovMapCache(), &cache);

    GetMap()->WriteCacheTimeFile();
    EXPECT_EQ(ReadGameFile("map/cache/time"), std::string("\x11\0\0\0", 4));
}

TEST_F(KovMapCacheTest, UpToDateFileIsReadAndABadOneRebuilt)
{
    CreateMap(nullptr);
    AgeMapFiles();
    { CKovMapCache cold; }
    const std::string written = ReadGameFile("map/cache/map.bin");
    // Offset 16 holds the version and offset 20 the pixel count. At eight bytes a pixel, a count
    // of 0x20000000 comes to 2^32 bytes, which is 0 in 32-bit arithmetic, so the size check must
    // not wrap.
    const struct Case
    {
        const char* name;
        std::string bytes;
        bool rebuilt;
    } cases[] = {
        {"the file as written", written, false},
        {"another version", written.substr(0, 16) + LittleEndian(4) + written.substr(20), true},
        {"cut short", written.substr(0, written.size() - 1), true},
        {"a count beyond the file", kHeader + LittleEndian(0x20000000), true},
        {"a negative count", written.substr(0, 20) + LittleEndian(-1) + written.substr(24), true},
    };
    for (const Case& c : cases) {
        WriteGameFile("map/cache/map.bin", c.bytes);
        CKovMapCache cache;
        EXPECT_EQ(cache.WasRebuiltAfterReadFailure(), c.rebuilt) << c.name;
        EXPECT_EQ(cache.GetRiverZeroPixels().size(), 11u) << c.name;
        EXPECT_EQ(cache.GetCornerGrid().size(), 65u * 33u) << c.name;
        // Whether the file was read or rebuilt, the bytes on disk end up the same as those of the
        // cold start.
        EXPECT_EQ(ReadGameFile("map/cache/map.bin"), written) << c.name;
    }
}

TEST_F(KovMapCacheTest, AMapFileNewerThanTheCacheMakesItStale)
{
    CreateMap(nullptr);
    AgeMapFiles();
    { CKovMapCache cold; }
    const fs::file_time_type cacheTime = fs::last_write_time("map/cache/map.bin");
    // Equal times still count as up to date; one second newer is enough to make the cache stale.
    const struct Case
    {
        const char* file;
        std::chrono::seconds offset;
        bool stale;
    } cases[] = {
        {"map/region.txt", std::chrono::seconds(0), false},
        {"map/adjacencies.csv", std::chrono::seconds(1), true},
        {"map/continent.txt", std::chrono::seconds(2), true},
    };
    for (const Case& c : cases) {
        AgeMapFiles();
        fs::last_write_time(c.file, cacheTime + c.offset);
        // Dated explicitly: this machine's wall clock may step back between writes.
        WriteGameFile("map/cache/map.bin", "a foreign file");
        fs::last_write_time("map/cache/map.bin", cacheTime);
        CKovMapCache cache;
        // The foreign file shows which way was taken: an up-to-date cache is opened and fails to
        // read, while a stale one is rebuilt without being read, so the flag is the opposite of
        // stale.
        EXPECT_EQ(cache.WasRebuiltAfterReadFailure(), !c.stale) << c.file;
    }
    AgeMapFiles();
    // A missing map file makes the cache stale too, so the foreign file is not even tried.
    fs::remove("map/region.txt");
    WriteGameFile("map/cache/map.bin", "a foreign file");
    CKovMapCache withoutRegions;
    EXPECT_FALSE(withoutRegions.WasRebuiltAfterReadFailure());
}

TEST_F(KovMapCacheTest, WaterIsToldByTheTerrainOfThePixel)
{
    CreateMap(nullptr);
    CKovMapCache cache;
    const struct Case
    {
        int x;
        int y;
        // The last two points lie just outside the map of 64 x 32 pixels, where the answer is no
        // water.
        bool water;
    } cases[] = {{30, 15, true}, {2, 28, false}, {52, 28, true}, {64, 0, false}, {0, 32, false}};
    for (const Case& c : cases)
        EXPECT_EQ(cache.IsWaterAt(c.x, c.y), c.water) << c.x << "," << c.y;
    cache.ClearPixelList();
    EXPECT_TRUE(cache.GetRiverZeroPixels().empty());
    cache.Clear();
    EXPECT_TRUE(cache.GetCornerGrid().empty());
    EXPECT_EQ(cache.GetPath(), "");
}

class KovMapCacheNotchTest : public KovMapCacheTest
{
protected:
    KovMapCacheNotchTest() : KovMapCacheTest(std::string(FixturesDir()) + "/notches") {}
};

// Upland notches into Lowland at (2, 1); Outer Sea into Inner Sea at (6, 1).
TEST_F(KovMapCacheNotchTest, CornersAreMarkedWhereTheMapHasThem)
{
    CreateMap(nullptr);
    CKovMapCache cache;
    // The index is y * 9 + x, so the notch at (2, 1) is byte 11.
    std::vector<std::uint8_t> expected(9 * 5, 0);
    expected[1 * 9 + 2] = 0x02;
    expected[1 * 9 + 1] = 0x20;
    expected[1 * 9 + 6] = 0x08;
    expected[1 * 9 + 7] = 0x10;
    EXPECT_EQ(cache.GetCornerGrid(), expected);
    // This map has no river pixels, so the grid follows directly after a count of zero.
    EXPECT_EQ(ReadGameFile("map/cache/map.bin"),
              kHeader + LittleEndian(0) + std::string(expected.begin(), expected.end()));
}

// The map cache fuzz target's seed passes the format check of the target's
// 65 x 33 map, so that fuzzing starts from a file the reader takes whole.
TEST(MapCacheFuzzSeedTest, TheSeedIsACacheOfTheFuzzedMapSize)
{
    std::ifstream file(std::string(FixturesDir()) + "/mapcache/small.cache", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<CPoint<int>> pixels;
    std::vector<std::uint8_t> grid;
    ASSERT_TRUE(ParseMapCache(bytes.data(), bytes.size(), 65 * 33, pixels, grid));
    EXPECT_EQ(pixels.size(), 2u);
    EXPECT_EQ(grid.size(), 65u * 33u);
}

} // namespace
