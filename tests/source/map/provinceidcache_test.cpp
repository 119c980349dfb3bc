/*
 * Checks that a 16-bit bitmap of province ids survives being packed into runs and unpacked again,
 * and that bytes which do not match the expected map are refused with a null result. Two helpers
 * turn rows of numbers into a bitmap and back, so the tests can compare plain vectors. The refusal
 * test starts from one good encoding and spoils a fresh copy of it in each case.
 */
#include "source/map/provinceidcache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/io/bitmap.h"

namespace {

// The limit itself is no valid id: 399 in the rows below passes, and 400 is refused.
const int kMaxProvinces = 400;

// The width comes from the first row, so there must be at least one row and all must be equally
// long.
std::unique_ptr<CBitmap> MakeIdMap(const std::vector<std::vector<int>>& rows)
{
    auto ids = std::make_unique<CBitmap>(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), 16);
    for (int row = 0; row < ids->GetHeight(); ++row) {
        for (int x = 0; x < ids->GetWidth(); ++x) {
            // Low byte first: 399 is 0x018F and is stored as 0x8F, 0x01.
            ids->GetRow(row)[2 * x] = static_cast<std::uint8_t>(rows[row][x]);
            ids->GetRow(row)[2 * x + 1] = static_cast<std::uint8_t>(rows[row][x] >> 8);
        }
    }
    return ids;
}

std::vector<std::vector<int>> GetIds(const CBitmap& ids)
{
    // Undoes MakeIdMap: 300 comes back as 44 from the low byte plus 1 shifted up to 256.
    std::vector<std::vector<int>> rows(ids.GetHeight());
    for (int row = 0; row < ids.GetHeight(); ++row) {
        for (int x = 0; x < ids.GetWidth(); ++x)
            rows[row].push_back(ids.GetRow(row)[2 * x] | ids.GetRow(row)[2 * x + 1] << 8);
    }
    return rows;
}

// Runs that end at every row's end, ids in both bytes, and a row of one id.
const std::vector<std::vector<int>> kRows = {
    {0, 0, 7, 7, 7, 399},
    {300, 7, 7, 7, 7, 0},
    {5, 5, 5, 5, 5, 5},
};

TEST(ProvinceIdCacheTest, TheIdsComeBackAsWritten)
{
    const std::string bytes = EncodeProvinceIds(*MakeIdMap(kRows));
    const std::unique_ptr<CBitmap> ids = DecodeProvinceIds(bytes, 6, 3, kMaxProvinces);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->GetBitDepth(), 16);
    EXPECT_EQ(GetIds(*ids), kRows);
}

// A row longer than the longest run a length holds.
TEST(ProvinceIdCacheTest, ARowOfOneIdLongerThanARunComesBackWhole)
{
    // A two-byte length ends at 65535, so 150000 equal ids need at least three runs: 65535 + 65535
    // + 18930.
    const std::vector<std::vector<int>> rows = {std::vector<int>(150000, 42), std::vector<int>(150000, 0)};
    const std::unique_ptr<CBitmap> ids =
        DecodeProvinceIds(EncodeProvinceIds(*MakeIdMap(rows)), 150000, 2, kMaxProvinces);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(GetIds(*ids), rows);
}

// The bytes are a 24-byte header, then four bytes a run: the id, then the
// length, low byte first. The rows above are 3, 3 and 1 runs.
TEST(ProvinceIdCacheTest, BytesThatDoNotFitAreRefused)
{
    const std::string bytes = EncodeProvinceIds(*MakeIdMap(kRows));
    // 24 + 28 = 52 bytes. The offsets in the cases count on this layout, so a change of it stops
    // the test here.
    ASSERT_EQ(bytes.size(), 24u + 4 * 7);
    const struct Case
    {
        const char* name;
        // Takes the bytes by value, so no case sees the damage of another.
        std::function<std::string(std::string)> spoil;
        int width;
        int height;
        bool refused = true;
    } cases[] = {
        {"as written", [](std::string b) { return b; }, 6, 3, false},
        {"wider map", [](std::string b) { return b; }, 7, 3},
        {"higher map", [](std::string b) { return b; }, 6, 4},
        {"empty", [](std::string) { return std::string(); }, 6, 3},
        {"header only", [](std::string b) { return b.substr(0, 24); }, 6, 3},
        {"cut in a run", [](std::string b) { return b.substr(0, b.size() - 2); }, 6, 3},
        {"last row missing", [](std::string b) { return b.substr(0, b.size() - 4); }, 6, 3},
        {"bytes after the last row", [](std::string b) { return b + std::string(4, '\0'); }, 6, 3},
        {"other version",
         [](std::string b) {
             // Byte 12 lies in the header; the runs stay as they were, so the header alone must
             // cause the refusal.
             b.replace(12, 1, "\x02");
             return b;
         },
         6, 3},
        {"id at max provinces",
         [](std::string b) {
             // The third run, the 399 that ends the first row, becomes 0x0190, which is 400.
             b.replace(24 + 4 * 2, 2, "\x90\x01");
             return b;
         },
         6, 3},
        {"empty run",
         [](std::string b) {
             // Clears the length of the first run and leaves its id. The string is built by count
             // because a literal would end at its first zero.
             b.replace(24 + 2, 2, std::string(2, '\0'));
             return b;
         },
         6, 3},
        {"run past its row's end",
         [](std::string b) {
             // The first two runs fill 2 + 3 of six cells. A third run of 4 instead of 1 would end
             // at 9.
             b.replace(24 + 4 * 2 + 2, 1, "\x04");
             return b;
         },
         6, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeProvinceIds(c.spoil(bytes), c.width, c.height, kMaxProvinces) == nullptr, c.refused) << c.name;
}

}  // namespace
