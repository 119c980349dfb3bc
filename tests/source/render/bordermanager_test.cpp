#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/map/provincetemplate.h"
#include "source/render/bordermanager.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/render/borderrasterfixture.h"

namespace
{
// Provinces 1, 2 and 6 of one region, 3 of another; sea zones 4 and 5; no
// province in the lower left corner.
const std::vector<std::string> kRows = {
    "11122333",
    "11122333",
    "11126333",
    "44445555",
    "44005555",
    "40005555",
};

std::map<int, CFixtureBorderRaster::CProvinceFacts> Provinces()
{
    return {{1, {true, 0}}, {2, {true, 0}}, {3, {true, 1}}, {4, {false}}, {5, {false}}, {6, {true, 0}}};
}

// A river line on the first province's pixel (2, 1), along its border with
// the second.
std::unique_ptr<CFixtureBorderRaster> MakeRiverRaster()
{
    auto raster = std::make_unique<CFixtureBorderRaster>(kRows, Provinces());
    raster->SetLines(2, 1, 1);
    return raster;
}

using CCorner = std::pair<int, int>;

// The cells of the river raster, worked out by hand: every byte not named
// is 0.
std::vector<std::uint8_t> ExpectedRiverCells()
{
    constexpr int kWidth = 9;
    std::vector<std::uint8_t> bytes(kWidth * 7 * 4, 0);
    const auto set = [&bytes](int x, int y, int byte, int value) {
        bytes[(y * kWidth + x) * 4 + byte] = static_cast<std::uint8_t>(value);
    };
    // Shapes: the province and region borders, the turn at (4, 1) where the
    // border down to province 6 meets the region border to the right, and
    // the seam of the wrapping map in the first two columns.
    const std::map<CCorner, int> shapes = {{{4, 1}, 3},  {{5, 1}, 18}, {{2, 2}, 1}, {{3, 2}, 3}, {{4, 2}, 27},
                                           {{5, 2}, 18}, {{3, 3}, 1},  {{4, 3}, 2}, {{1, 5}, 2}};
    for (int y = 1; y <= 5; ++y)
        set(0, y, 0, 1);
    for (const auto& [corner, shape] : shapes)
        set(corner.first, corner.second, 0, shape);
    // Shades: clear inside, unmapped where three pixels have no province;
    // the edge columns copy columns 3 and 5.
    for (int y = 1; y <= 4; ++y)
    {
        for (int x = 1; x <= 6; ++x)
            set(x, y, 1, 64);
    }
    set(2, 4, 1, 255);
    set(3, 4, 1, 255);
    for (int y = 1; y <= 5; ++y)
    {
        const int first = y == 5 ? 0 : y == 4 ? 255 : 64;
        const int last = y == 5 ? 0 : 64;
        for (int x : {0, 1})
            set(x, y, 1, first);
        for (int x : {6, 7})
            set(x, y, 1, last);
    }
    // The border along the river is dropped where it crosses it; the
    // corners around the line's pixel mark where the line ends.
    set(2, 1, 3, 2);
    set(1, 1, 3, 6);
    set(3, 1, 3, 4);
    set(2, 2, 3, 4);
    return bytes;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class BorderManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("bordermanager_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::unique_ptr<CBorderManager> Make(std::unique_ptr<CBorderRaster> raster, bool stale = false,
                                         bool gameRunning = false)
    {
        const CBorderManager::CCacheFile cache{CachePath().string().c_str(), stale};
        return std::make_unique<CBorderManager>(nullptr, std::move(raster), CBorderManager::CQuadGrid{4, 3, 2, 2},
                                                cache, gameRunning);
    }
    std::filesystem::path CachePath() const { return m_folder / "border_bitmap.bin"; }

    std::filesystem::path m_folder;
};

TEST_F(BorderManagerTest, TheFilledCellsAreThoseWorkedOutByHand)
{
    const auto manager = Make(MakeRiverRaster());
    EXPECT_FALSE(manager->WasCacheRead());
    EXPECT_EQ(manager->GetCells().bytes, ExpectedRiverCells());
    const std::string file = ReadBytes(CachePath());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), ExpectedRiverCells());
    EXPECT_EQ(manager->GetShapeCode(4, 2), 27 * 8);
    EXPECT_EQ(manager->GetRiverCode(1, 1), 6 * 8);
    EXPECT_EQ(manager->GetShapeCode(9, 0), 0);
}

// A running game writes the fog shade: 40 under a fogged centre, 10 less for
// each fogged side pixel.
TEST_F(BorderManagerTest, ARunningGameShadesCornersByTheFog)
{
    auto raster = MakeRiverRaster();
    raster->Province(2).fogged = true;
    const auto manager = Make(std::move(raster), false, true);
    const CBorderCells& cells = manager->GetCells();
    EXPECT_EQ(cells.At(3, 1)[1], 40 - 3 * 10);
    EXPECT_EQ(cells.At(2, 1)[1], 64 - 10);
    EXPECT_EQ(cells.At(5, 3)[1], 64);
    EXPECT_EQ(cells.At(2, 4)[1], 255);
    // The seam's columns take the shade of column 3.
    EXPECT_EQ(cells.At(1, 1)[1], 40 - 3 * 10);
}

TEST_F(BorderManagerTest, TheCacheIsReadWhenItFitsAndRebuiltWhenItDoesNot)
{
    Make(MakeRiverRaster());
    const std::string built = ReadBytes(CachePath());
    EXPECT_TRUE(Make(MakeRiverRaster())->WasCacheRead());

    std::filesystem::remove(CachePath());
    EXPECT_FALSE(Make(MakeRiverRaster())->WasCacheRead());
    EXPECT_EQ(ReadBytes(CachePath()), built);

    struct Case
    {
        const char* name;
        std::string bytes;
        bool stale;
    };
    const Case cases[] = {
        {"cut short", built.substr(0, built.size() - 4), false},
        {"too long", built + "xxxx", false},
        {"older than the map", std::string(built.size(), '\x07'), true},
    };
    for (const Case& c : cases)
    {
        std::ofstream(CachePath(), std::ios::binary) << c.bytes;
        CLogRecorder log;
        const auto manager = Make(MakeRiverRaster(), c.stale);
        EXPECT_FALSE(manager->WasCacheRead()) << c.name;
        EXPECT_EQ(manager->GetCells().bytes, ExpectedRiverCells()) << c.name;
        EXPECT_EQ(ReadBytes(CachePath()), built) << c.name;
        const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors.front().find(CachePath().string()), std::string::npos) << c.name;
    }
}

// Only corners towards land of another controller gain country bits; every
// other cell of the table stays as it was.
TEST_F(BorderManagerTest, AControllerChangeMarksCountryBordersAroundTheProvinceOnly)
{
    auto owned = std::make_unique<CFixtureBorderRaster>(kRows, Provinces());
    CFixtureBorderRaster& raster = *owned;
    const auto manager = Make(std::move(owned));
    manager->BuildDynamicCells(CollectBorderPixelLists(raster));
    EXPECT_TRUE(manager->GetCells().bytes.empty());
    manager->UpdateDynamicBorders(1, {}, false);
    std::map<CCorner, CDynamicBorderTable::CCell> before;
    for (const CDynamicBorderTable::CEntry& entry : manager->GetDynamicTable().GetEntries())
        before[{entry.x, entry.y}] = entry.cell;

    raster.Province(2).controller = 1;
    manager->UpdateDynamicBorders(1, {}, false);
    const std::map<CCorner, int> expected = {{{2, 0}, 8},  {{2, 1}, 8},  {{2, 2}, 8},  {{3, 0}, 16},
                                             {{3, 1}, 16}, {{3, 2}, 24}, {{4, 0}, 8},  {{4, 1}, 40},
                                             {{4, 2}, 80}, {{5, 0}, 16}, {{5, 1}, 16}};
    for (const auto& [corner, cell] : before)
    {
        const auto found = expected.find(corner);
        const int bits = found == expected.end() ? 0 : found->second;
        EXPECT_EQ(manager->GetDynamicCountryBits(corner.first, corner.second), bits)
            << corner.first << "," << corner.second;
        CDynamicBorderTable::CCell now = *manager->FindDynamicCell(corner.first, corner.second);
        now[2] = cell[2];
        EXPECT_EQ(now, cell) << corner.first << "," << corner.second;
    }
    EXPECT_EQ(manager->FindDynamicCell(20, 20), nullptr);
    EXPECT_EQ(manager->GetDynamicCountryBits(20, 20), 0);
    const CBorderKeyValues key = manager->GetKeyValues({4, 2});
    EXPECT_EQ(key.a, manager->GetDynamicShape(4, 2));
    EXPECT_EQ(key.c, 80);
    EXPECT_EQ(key.d, manager->GetDynamicRiverCode(4, 2));
    const CBorderKeyValues unknown = manager->GetKeyValues({20, 20});
    EXPECT_EQ(unknown.a + unknown.c + unknown.d, 0);
}

TEST_F(BorderManagerTest, TheFogOfWarShadesTheDynamicCells)
{
    auto owned = std::make_unique<CFixtureBorderRaster>(kRows, Provinces());
    CFixtureBorderRaster& raster = *owned;
    const auto manager = Make(std::move(owned));
    manager->BuildDynamicCells(CollectBorderPixelLists(raster));
    raster.Province(2).fogged = true;
    manager->UpdateDynamicBorders(2, {}, false);
    EXPECT_EQ((*manager->FindDynamicCell(3, 1))[1], 64);
    raster.m_fogOfWar = true;
    manager->UpdateDynamicBorders(2, {}, false);
    EXPECT_EQ((*manager->FindDynamicCell(3, 1))[1], 40 - 3 * 10);
    // A missing pixel counts as fogged here.
    EXPECT_EQ((*manager->FindDynamicCell(1, 4))[1], 64 - 2 * 10);
    EXPECT_EQ((*manager->FindDynamicCell(2, 4))[1], 255);
}

// Water pixels whose corner carries a code get a unit square selecting the
// code's column; land pixels and those near the map's edge get none.
TEST_F(BorderManagerTest, WaterPixelsWithBordersGetSquaresOfTheirCodes)
{
    const auto manager = Make(MakeRiverRaster());
    CNullGraphicsDevice device{CPresentParameters{}};
    CVertexIndexBuffer buffer;
    manager->BuildQuadBorderMesh(device, 0, 0, 8, 6, buffer);
    ASSERT_EQ(buffer.m_vertexCount, 8);
    const auto* vertices = reinterpret_cast<const CWaterBorderVertex*>(buffer.m_vertexBytes.data());
    // The sea corners (3, 3) and (4, 3), around the centre (4, 3).
    EXPECT_FLOAT_EQ(vertices[0].x, -1.5f);
    EXPECT_FLOAT_EQ(vertices[0].z, -0.5f);
    EXPECT_FLOAT_EQ(vertices[0].u0, 0.0625f);
    EXPECT_FLOAT_EQ(vertices[2].u0, 0.0625f + 0.0498046875f);
    EXPECT_FLOAT_EQ(vertices[2].v0, 0.0f);
    EXPECT_FLOAT_EQ(vertices[4].u0, 0.125f);
    const std::vector<std::uint8_t> firstIndices(buffer.m_indexBytes.begin(), buffer.m_indexBytes.begin() + 12);
    const std::vector<std::uint8_t> square = {0, 0, 1, 0, 2, 0, 2, 0, 3, 0, 0, 0};
    EXPECT_EQ(firstIndices, square);

    manager->BuildQuadBorderMesh(device, 0, 0, 3, 3, buffer);
    EXPECT_FALSE(buffer.HasContent());
}
} // namespace
