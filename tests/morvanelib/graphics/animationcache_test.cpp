/*
 * Turns animation data into cache bytes and back, in memory and through a file, and checks that
 * nothing is lost on the way. MakeData builds the two-frame sample that most tests start from, and
 * ExpectSameFrames compares what was read with what was written. The byte layout is pinned by
 * exact sizes and offsets, so a change of format shows up here even if writing and reading still
 * agree with each other. Damaged input has to be refused without touching the data passed in.
 */
#include "morvanelib/graphics/animationcache.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/animationdata.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
CArray<float> Floats(std::initializer_list<float> values)
{
    CArray<float> array;
    for (float value : values)
        array.Add(value);
    return array;
}

CArray<unsigned short> Triangle()
{
    CArray<unsigned short> indices;
    for (unsigned short index : {0, 1, 2})
        indices.Add(index);
    return indices;
}

// Two frames of one vertex each, with the locators given.
std::unique_ptr<CAnimationData> MakeData(const std::map<CString, glm::mat4>& locators = {})
{
    // Nine floats make one vertex. The indices name three vertices although a frame has one; the
    // frames are stored and compared here, not drawn.
    auto data = std::make_unique<CAnimationData>();
    data->SetSpeed(10.0f);
    data->SetEffectStartFrame(1);
    data->SetTextureFile("a.tga");
    data->AddFrame(std::make_unique<CAnimationFrame>(Floats({1, 2, 3, 4, 5, 6, 7, 8, 9}), Triangle(), 1, locators));
    data->AddFrame(std::make_unique<CAnimationFrame>(Floats({9, 8, 7, 6, 5, 4, 3, 2, 1}), Triangle(), 1, locators));
    return data;
}

void ExpectSameFrames(const CAnimationData& read, const CAnimationData& written)
{
    EXPECT_EQ(read.GetSpeed(), written.GetSpeed());
    EXPECT_EQ(read.GetEffectStartFrame(), written.GetEffectStartFrame());
    EXPECT_EQ(read.GetTextureFile(), written.GetTextureFile());
    // A failed ASSERT leaves this helper alone, not the test that called it; it stops the loop
    // below from indexing past the shorter list.
    ASSERT_EQ(read.GetFrames().size(), written.GetFrames().size());
    for (std::size_t index = 0; index < read.GetFrames().size(); ++index)
    {
        const CAnimationFrame& a = *read.GetFrames()[index];
        const CAnimationFrame& b = *written.GetFrames()[index];
        // The arrays are copied into vectors so that they compare by content, and a failure can
        // print the values.
        EXPECT_EQ(std::vector<float>(a.GetVertices().begin(), a.GetVertices().end()),
                  std::vector<float>(b.GetVertices().begin(), b.GetVertices().end()));
        EXPECT_EQ(std::vector<unsigned short>(a.GetIndices().begin(), a.GetIndices().end()),
                  std::vector<unsigned short>(b.GetIndices().begin(), b.GetIndices().end()));
        EXPECT_EQ(a.GetTriangleCount(), b.GetTriangleCount());
        EXPECT_EQ(a.GetLocators(), b.GetLocators());
    }
}

TEST(AnimationCache, TwoSmallFramesMakeTheirKnownBytesAndReadBackEqual)
{
    const std::unique_ptr<CAnimationData> data = MakeData();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeAnimationCache(*data, bytes));
    // The 118 bytes are 24 of header, 6 for the texture name with its end, 6 for the indices, 2
    // for the locator name count and 40 for each frame: a matrix count of 2, a float count of 2
    // and nine floats of 4. The indices are stored once, not per frame.
    ASSERT_EQ(bytes.size(), 118u);
    const std::vector<std::uint8_t> start = {0x51, 0x56, 0x52, 0x41, 0x42, 0x00, 0x01, 0x00, 0x04, 0x00, 0x02, 0x00,
                                             0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x41, 0x01, 0x00, 0x05, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 24), start);
    CAnimationData read;
    ASSERT_TRUE(DecodeAnimationCache(bytes, read));
    ExpectSameFrames(read, *data);
}

// A matrix is written column by column: row 3, column 0 is the fourth float.
TEST(AnimationCache, LocatorMatricesGoColumnByColumnAndComeBackUnderTheirNames)
{
    glm::mat4 fire(1.0f);
    // glm's fire[3] is the translation column, so 5, 6 and 7 are the locator's position.
    fire[3] = glm::vec4(5.0f, 6.0f, 7.0f, 1.0f);
    const std::unique_ptr<CAnimationData> data = MakeData({{"fire", fire}, {"muzzle", glm::mat4(2.0f)}});
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeAnimationCache(*data, bytes));
    // Header 24, name 6, indices 6, the name count, "fire" 2 + 5, "muzzle"
    // 2 + 7, the first frame's matrix count.
    const std::size_t matrices = 24 + 6 + 6 + 2 + 7 + 9 + 2;
    float fourth = 0.0f;
    // glm keeps fire[3].x as the thirteenth float in memory, but the file has it as the fourth. A
    // plain copy of the matrix's memory would therefore fail here.
    std::memcpy(&fourth, bytes.data() + matrices + 3 * 4, 4);
    EXPECT_EQ(fourth, 5.0f);
    CAnimationData read;
    ASSERT_TRUE(DecodeAnimationCache(bytes, read));
    ExpectSameFrames(read, *data);
}

TEST(AnimationCache, CachesThatDoNotFitTheirCountsAreRefusedAndLeaveTheData)
{
    const std::unique_ptr<CAnimationData> data = MakeData();
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(EncodeAnimationCache(*data, good));
    std::vector<std::vector<std::uint8_t>> bad;
    // Flipping one bit in each of these header bytes, with the length unchanged, must be enough
    // for a refusal.
    for (std::size_t at : {0u, 4u, 6u, 8u})
    {
        bad.push_back(good);
        bad.back()[at] ^= 0x01;
    }
    bad.push_back(good);
    // Byte 10 was 2; raising it leaves a header that no longer fits the bytes after it.
    bad.back()[10] = 3;
    bad.push_back(good);
    // The bytes have to end exactly where the counts say, so one byte too many is refused as well.
    bad.back().push_back(0);
    // The second frame's float count 0: another vertex count than the first's.
    bad.push_back(std::vector<std::uint8_t>(good.begin(), good.end() - 38));
    // The 38 bytes cut off are the second frame's float count and its nine floats, 2 + 36. The two
    // zero bytes put an empty count in their place, so the cache ends cleanly and the unequal
    // frames are what is wrong.
    bad.back().insert(bad.back().end(), {0, 0});
    // Cuts the good cache at each length from 0 to 117, so a read past the end at any field would
    // be caught.
    for (std::size_t length = 0; length < good.size(); ++length)
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    for (const std::vector<std::uint8_t>& bytes : bad)
    {
        CAnimationData read;
        // The name set beforehand shows that a refused cache leaves the caller's data as it was,
        // not half filled.
        read.SetTextureFile("kept.tga");
        EXPECT_FALSE(DecodeAnimationCache(bytes, read)) << bytes.size();
        EXPECT_EQ(read.GetTextureFile(), CString("kept.tga"));
    }
}

TEST(AnimationCache, CountsBeyondSixteenBitsOrFramesOfOtherSizesAreNotWritten)
{
    std::vector<std::uint8_t> bytes;
    CAnimationData large;
    CArray<float> many;
    // One float more than the limit; a count cut to 16 bits would describe a shorter frame than
    // the one written.
    many.SetSize(kAnimationCacheCountLimit + 1, 0.0f);
    large.AddFrame(std::make_unique<CAnimationFrame>(many, Triangle(), 1, std::map<CString, glm::mat4>{}));
    EXPECT_FALSE(EncodeAnimationCache(large, bytes));

    const std::unique_ptr<CAnimationData> uneven = MakeData();
    // Three floats against the nine of the other frames. The decoder refuses frames of unequal
    // size, so the encoder must not produce them.
    uneven->AddFrame(std::make_unique<CAnimationFrame>(Floats({1, 2, 3}), Triangle(), 1, std::map<CString, glm::mat4>{}));
    EXPECT_FALSE(EncodeAnimationCache(*uneven, bytes));
}

TEST(AnimationCache, TheFileFormsWriteAndReadTheSameBytes)
{
    // The file forms run with a system interface set. The inner block ends the folder and the data
    // before that interface is released.
    SetSystemInterface(new CSystem());
    {
        CTempDirectory folder;
        const std::unique_ptr<CAnimationData> data = MakeData();
        const CString path((folder / "tank.txtb").c_str());
        ASSERT_TRUE(WriteAnimationCache(*data, path));
        EXPECT_EQ(std::filesystem::file_size(folder / "tank.txtb"), 118u);
        CAnimationData read;
        ASSERT_TRUE(ReadAnimationCache(path, read));
        ExpectSameFrames(read, *data);
        EXPECT_FALSE(ReadAnimationCache(CString((folder / "missing.txtb").c_str()), read));
    }
    ReleaseSystemInterface();
}
} // namespace
