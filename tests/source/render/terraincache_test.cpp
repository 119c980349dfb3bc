/*
 * Checks the byte formats of the terrain caches: the format file, the cache of one quad and the
 * corner cache. A quad is serialized, parsed into a CQuadCacheContent under given limits and only
 * then applied to another quad, so a parse that fails leaves the quad alone. Round trips compare
 * the bytes of a second serialization with the first. The refusal tests start from good bytes,
 * change one value or the length, and expect the parser to say no.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "source/render/terraincache.h"

namespace
{
std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
    {
        // Stepping back one here and on two in the loop header skips just the space.
        if (hex[at] == ' ')
            --at;
        else
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

void PutInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

class TerrainCacheTest : public ::testing::Test
{
protected:
    static constexpr int kTerrainCount = 2;

    // Eight province vertices, terrain list 0 of twelve indices (24 bytes),
    // an empty terrain list 1 and one province list of the same twelve.
    CTerrainQuad MakeQuad()
    {
        CTerrainQuad quad;
        std::vector<std::uint8_t> vertices(8 * kProvinceVertexBytes);
        // Since 7 is odd, the 96 bytes all differ, so data shifted or swapped on the way through
        // the cache would show.
        for (std::size_t at = 0; at < vertices.size(); ++at)
            vertices[at] = static_cast<std::uint8_t>(at * 7);
        quad.provinceMesh.CreateVertexBuffer(m_device, vertices.data(), 8, {kProvinceVertexBytes, kVertexPosition});
        const std::vector<std::uint16_t> indices = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
        quad.terrainIndexLists.resize(kTerrainCount);
        quad.terrainIndexLists[0].CreateIndices(m_device, indices);
        quad.provinceIndexLists.resize(1);
        quad.provinceIndexLists[0].CreateIndices(m_device, indices);
        // Two provinces allow up to two province lists, of which one is present.
        quad.provinces.resize(2);
        return quad;
    }

    CQuadCacheLimits Limits(const CTerrainQuad& quad) const
    {
        // The order is terrain lists, provinces, then the vertices the quad already has.
        return {kTerrainCount, static_cast<int>(quad.provinces.size()), quad.provinceMesh.m_vertexCount};
    }

    CNullGraphicsDevice m_device{CPresentParameters{}};
};

TEST(QuadFormatFile, HoldsTheSixtyEightBytesOfTheProvinceLayouts)
{
    const std::vector<std::uint8_t> expected =
        FromHex("03000000 00000000 00010000 00080000 00040a00 000000ff 00110000 04000000 00000000 00010000 "
                "00080000 00040a00 000000ff 00110000 00000000 00020000 01000000");
    const std::vector<std::uint8_t> bytes = MakeQuadFormatBytes();
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(IsQuadFormatCurrent(bytes.data(), bytes.size()));
}

TEST(QuadFormatFile, IsRejectedForOtherCountsOrLayoutsAndAcceptedWithAnotherTrailer)
{
    // Offsets: the last int32 at 64; list 1 element 2's Offset at 4 + 8 + 1;
    // list 2 element 4 at 32 + 24.
    const struct
    {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::size_t length;
        bool accepted;
    } cases[] = {{"last int32 of 2", 64, 2, 68, false},
                 {"Offset 9 in list 1 element 2", 13, 9, 68, false},
                 {"cut short", 0, 3, 60, false},
                 {"list 2 element 4 changed", 61, 7, 68, true}};
    for (const auto& test : cases)
    {
        std::vector<std::uint8_t> bytes = MakeQuadFormatBytes();
        // The cut row writes the 3 that is already at offset 0, so its length alone gets it
        // refused. Offset 61 lies in element 4 of list 2, which starts at 56, and a change there
        // is accepted.
        bytes[test.at] = test.value;
        bytes.resize(test.length);
        EXPECT_EQ(IsQuadFormatCurrent(bytes.data(), bytes.size()), test.accepted) << test.name;
    }
}

TEST_F(TerrainCacheTest, AQuadOfEightVerticesTakesOneHundredEightyBytesAndReadsBackEqual)
{
    const CTerrainQuad quad = MakeQuad();
    const std::vector<std::uint8_t> bytes = SerializeQuadCache(quad, {}, kTerrainCount);
    // A holds a count and 8 * 12 vertex bytes. B holds 4 + 24 bytes for list 0 and a bare count
    // for the empty list 1. C holds the number of lists, then 4 + 24 bytes for its one list.
    ASSERT_EQ(bytes.size(), 180u);
    // Section sizes: A 100, B 32, C 32, D 8, E 4, F 4.
    const std::int32_t* ints = reinterpret_cast<const std::int32_t*>(bytes.data());
    // Index i stands for byte 4 * i: 25 is byte 100, the size of terrain list 0, 32 is byte 128,
    // the empty list 1, and 33 is byte 132, the number of province lists.
    EXPECT_EQ(ints[0], 96);
    EXPECT_EQ(ints[25], 24);
    EXPECT_EQ(ints[32], 0);
    EXPECT_EQ(ints[33], 1);

    CTerrainQuad read;
    // The limits come from the quad being read into, so it needs its provinces before the parse;
    // with none, the one province list would be over the limit.
    read.provinces.resize(2);
    CQuadCacheContent content;
    std::string reason;
    ASSERT_TRUE(ParseQuadCache(bytes.data(), bytes.size(), Limits(read), content, reason)) << reason;
    ApplyQuadCache(content, m_device, read);
    EXPECT_EQ(read.provinceMesh.m_vertexCount, 8);
    EXPECT_EQ(read.terrainIndexLists[0].m_primitiveCount, 4);
    EXPECT_FALSE(read.terrainIndexLists[1].HasContent());
    EXPECT_FALSE(read.borderMesh.HasContent());
    EXPECT_FALSE(read.shoreMesh.HasContent());
    // Serializing the copy again compares the vertex and index contents too, which the counts
    // above do not.
    EXPECT_EQ(SerializeQuadCache(read, {}, kTerrainCount), bytes);
}

TEST_F(TerrainCacheTest, BorderShoreAndWavesReadBackEqual)
{
    CTerrainQuad quad = MakeQuad();
    const std::vector<std::uint8_t> border(3 * kBorderVertexBytes, 0x11);
    quad.borderMesh.CreateVertexBuffer(m_device, border.data(), 3, {kBorderVertexBytes, kVertexPosition});
    quad.borderMesh.CreateIndices(m_device, std::vector<std::uint16_t>{0, 1, 2});
    const std::vector<std::uint8_t> shore(4 * kProvinceVertexBytes, 0x22);
    quad.shoreMesh.CreateVertexBuffer(m_device, shore.data(), 4, {kProvinceVertexBytes, kVertexPosition});
    quad.shoreIndexLists.resize(1);
    quad.shoreIndexLists[0].CreateIndices(m_device, std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0});
    // Waves are not part of the quad: they are passed in beside it and come back in the content,
    // from where the second serialization takes them.
    const std::vector<WavePixel> waves = {{3, 4, 7, 0.5f, 1.5f, 2.5f, 3.5f}};
    const std::vector<std::uint8_t> bytes = SerializeQuadCache(quad, waves, kTerrainCount);

    CTerrainQuad read;
    read.provinces.resize(2);
    CQuadCacheContent content;
    std::string reason;
    ASSERT_TRUE(ParseQuadCache(bytes.data(), bytes.size(), Limits(read), content, reason)) << reason;
    ApplyQuadCache(content, m_device, read);
    ASSERT_EQ(content.waves.size(), 1u);
    EXPECT_EQ(content.waves[0].kind, 7);
    EXPECT_EQ(content.waves[0].d, 3.5f);
    EXPECT_EQ(SerializeQuadCache(read, content.waves, kTerrainCount), bytes);
}

TEST_F(TerrainCacheTest, ACacheOfFewerProvinceListsKeepsTheExtraOnes)
{
    const std::vector<std::uint8_t> bytes = SerializeQuadCache(MakeQuad(), {}, kTerrainCount);
    CTerrainQuad read;
    read.provinces.resize(2);
    // The quad already has two lists while the cache brings one. List 0 is replaced and has the 12
    // / 3 = 4 triangles of the cache; list 1 keeps its single triangle.
    read.provinceIndexLists.resize(2);
    read.provinceIndexLists[1].CreateIndices(m_device, std::vector<std::uint16_t>{0, 1, 2});
    CQuadCacheContent content;
    std::string reason;
    ASSERT_TRUE(ParseQuadCache(bytes.data(), bytes.size(), Limits(read), content, reason)) << reason;
    ApplyQuadCache(content, m_device, read);
    ASSERT_EQ(read.provinceIndexLists.size(), 2u);
    EXPECT_EQ(read.provinceIndexLists[0].m_primitiveCount, 4);
    EXPECT_EQ(read.provinceIndexLists[1].m_primitiveCount, 1);
}

TEST_F(TerrainCacheTest, ABrokenCacheIsAMiss)
{
    const std::vector<std::uint8_t> good = SerializeQuadCache(MakeQuad(), {}, kTerrainCount);
    // Byte offsets in the 180 bytes: A's count at 0, the first index of
    // terrain list 0 at 104, C's count at 132, F's count at 176.
    const struct
    {
        const char* name;
        std::size_t at;
        // Each value breaks one rule. 96 * 4 = 384 is more than the 180 bytes; -12 is a multiple
        // of 12, so only its sign is wrong; index 8 is the first past vertices 0 to 7; 3 lists
        // exceed the 2 provinces; and one wave record would start where the data ends. The cut row
        // keeps the good 96 and ends at 150, inside section C.
        std::int32_t value;
        std::size_t length;
    } cases[] = {{"a vertex count past the end", 0, 96 * 4, 180},
                 {"vertex bytes no multiple of 12", 0, 95, 180},
                 {"a negative count", 0, -12, 180},
                 {"an index past the vertices", 104, 8, 180},
                 {"more lists than provinces", 132, 3, 180},
                 {"wave records past the end", 176, 1, 180},
                 {"cut short", 0, 96, 150}};
    for (const auto& test : cases)
    {
        std::vector<std::uint8_t> bytes = good;
        if (test.at == 104)
        {
            // An index has 16 bits, so PutInt would also overwrite the index after it.
            bytes[104] = static_cast<std::uint8_t>(test.value);
            bytes[105] = 0;
        }
        else
        {
            PutInt(bytes, test.at, test.value);
        }
        bytes.resize(test.length);
        CQuadCacheContent content;
        std::string reason;
        EXPECT_FALSE(ParseQuadCache(bytes.data(), bytes.size(), {kTerrainCount, 2, 0}, content, reason))
            << test.name;
        // A refusal has to come with a reason for the caller to report.
        EXPECT_FALSE(reason.empty()) << test.name;
    }
}

TEST_F(TerrainCacheTest, MoreVerticesThanSixteenBitIndicesReachAreAMiss)
{
    // The size fits the sections exactly: A's count and vertices, 12 bytes for two empty terrain
    // lists and no province lists, 8 for D, and 8 for E and F together. The rest is zero, so the
    // vertex count, one over the limit, is what gets it refused.
    std::vector<std::uint8_t> bytes(4 + (kMostCachedVertices + 1) * kProvinceVertexBytes + 3 * 4 + 8 + 8);
    PutInt(bytes, 0, (kMostCachedVertices + 1) * kProvinceVertexBytes);
    CQuadCacheContent content;
    std::string reason;
    EXPECT_FALSE(ParseQuadCache(bytes.data(), bytes.size(), {kTerrainCount, 2, 0}, content, reason));
}

TEST(CornerCache, ThreeSlotsTakeThirtyTwoBytesAndReadBackEqual)
{
    const CCornerCache corners = {{}, {{5, 6}, {7, 8}}, {}};
    const std::vector<std::uint8_t> bytes = SerializeCornerCache(corners);
    // One int32 for the number of slots, three for the pairs in each slot, and two pairs of 8
    // bytes: 4 + 12 + 16 = 32.
    ASSERT_EQ(bytes.size(), 32u);
    // Starts filled, so that a parse which appended instead of replacing would fail the
    // comparison.
    CCornerCache read = {{{1, 1}}};
    ASSERT_TRUE(ParseCornerCache(bytes.data(), bytes.size(), 3, read));
    EXPECT_EQ(read, corners);
}

TEST(CornerCache, IsRefusedWithTheCacheUntouched)
{
    const std::vector<std::uint8_t> good = SerializeCornerCache({{}, {{5, 6}, {7, 8}}, {}});
    const struct
    {
        const char* name;
        std::size_t at;
        // Offset 0 holds the slot count and offset 8 the pair count of slot 1. Three pairs from
        // byte 12 would end at 36, past the 32. A length of 28 cuts off just the count of the last
        // slot, after the pairs have been read, so the parser must not have touched the caller's
        // cache by then.
        std::int32_t value;
        std::size_t length;
        int provinces;
    } cases[] = {{"a first int32 of 0", 0, 0, 32, 3},
                 {"another province count", 0, 3, 32, 4},
                 {"pairs past the end", 8, 3, 32, 3},
                 {"a negative count", 8, -1, 32, 3},
                 {"cut short", 0, 3, 28, 3}};
    for (const auto& test : cases)
    {
        std::vector<std::uint8_t> bytes = good;
        PutInt(bytes, test.at, test.value);
        bytes.resize(test.length);
        CCornerCache read = {{{1, 1}}};
        EXPECT_FALSE(ParseCornerCache(bytes.data(), bytes.size(), test.provinces, read)) << test.name;
        EXPECT_EQ(read, (CCornerCache{{{1, 1}}})) << test.name;
    }
}
} // namespace
