/*
 * Drives vertex and index holders on a null device that records buffer fills and draws. A test
 * creates the vertex buffer, adds indices where it needs them, writes through a lock and unlock
 * pair and draws inside a scene. Indices, where there are some, decide the number of triangles,
 * otherwise the vertices do, and the strip setting picks the rule. Managed holders keep their own
 * copy of the bytes, which carries them across a device reset.
 */
#include "morvanelib/graphics/vertexindexbuffer.h"

#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{
// Three floats of position and a four-byte colour, 12 + 4, to match kFormat.
constexpr int kStride = 16;
constexpr unsigned int kFormat = kVertexPosition | kVertexDiffuse;

class VertexIndexBufferTest : public NullGraphicsTest
{
protected:
    VertexIndexBufferTest() { Make(); }

    // Draws the holder in a scene of its own and gives what the device drew.
    std::vector<CNullGraphicsDevice::CDraw> Drawn(const CVertexIndexBuffer& holder)
    {
        Device().BeginScene();
        holder.Draw(Device());
        Device().EndScene();
        // The list is returned by value, so a caller's copy stays as it is when the device draws
        // again.
        return Device().GetDraws();
    }

    void Write(CVertexIndexBuffer& holder, std::uint8_t value)
    {
        std::uint8_t* bytes = holder.LockVertices();
        // On failure this leaves only the helper, and the calling test goes on. It also needs the
        // helper to return void.
        ASSERT_NE(bytes, nullptr);
        bytes[0] = value;
        holder.UnlockVertices(Device());
    }
};

TEST_F(VertexIndexBufferTest, AHolderDrawsItsKindOfTriangles)
{
    struct CCase
    {
        bool strip;
        int vertices;
        int indices;
        EPrimitiveType type;
        int triangles;
    };
    // A list gives a triangle for each three entries, rounded down, so 7 give 2; a strip gives two
    // fewer than its entries, so 7 give 5. With indices the vertex count no longer matters: 4
    // vertices and 9 indices make 3 triangles.
    const CCase cases[] = {
        {false, 7, 0, EPrimitiveType::kTriangleList, 2},  {true, 7, 0, EPrimitiveType::kTriangleStrip, 5},
        {false, 4, 9, EPrimitiveType::kTriangleList, 3},  {true, 4, 6, EPrimitiveType::kTriangleStrip, 4},
        {false, 3, 0, EPrimitiveType::kTriangleList, 1},  {true, 3, 0, EPrimitiveType::kTriangleStrip, 1},
    };
    for (const CCase& item : cases)
    {
        CVertexIndexBuffer holder(true, item.strip);
        ASSERT_TRUE(holder.CreateVertexBuffer(Device(), item.vertices, kStride, kFormat, false, false));
        if (item.indices > 0)
            holder.CreateIndexBuffer(Device(), item.indices, true);
        const std::vector<CNullGraphicsDevice::CDraw> draws = Drawn(holder);
        ASSERT_EQ(draws.size(), 1u) << item.vertices << " " << item.indices;
        EXPECT_EQ(draws[0].type, item.type) << item.vertices << " " << item.indices;
        EXPECT_EQ(draws[0].primitives, item.triangles) << item.vertices << " " << item.indices;
        EXPECT_EQ(draws[0].layout.stride, kStride);
        EXPECT_EQ(draws[0].layout.format, kFormat);
    }
}

TEST_F(VertexIndexBufferTest, WithoutVerticesNothingIsDrawnEvenWithBuffers)
{
    CVertexIndexBuffer empty(true, false);
    // Creating a buffer for no vertices succeeds, and the six indices alone would make two
    // triangles, so the missing draw is due to the vertex count.
    ASSERT_TRUE(empty.CreateVertexBuffer(Device(), 0, kStride, kFormat, false, false));
    empty.CreateIndexBuffer(Device(), 6, true);
    EXPECT_TRUE(Drawn(empty).empty());

    CVertexIndexBuffer released(true, true);
    released.CreateVertexBuffer(Device(), 4, kStride, kFormat, false, false);
    // After a release, drawing does nothing and a lock gives null, so callers have to check the
    // pointer.
    released.Release();
    EXPECT_TRUE(Drawn(released).empty());
    EXPECT_EQ(released.LockVertices(), nullptr);
}

TEST_F(VertexIndexBufferTest, AFailedCreationKeepsNoBufferStrideOrCount)
{
    // The switch has to be set before the creation it is meant to fail.
    Device().m_failVertexBuffers = true;
    CVertexIndexBuffer holder(false, false);
    EXPECT_FALSE(holder.CreateVertexBuffer(Device(), 6, kStride, kFormat, true, false));
    EXPECT_EQ(holder.m_vertexBuffer, nullptr);
    EXPECT_EQ(holder.m_vertexCount, 0);
    EXPECT_EQ(holder.m_layout.stride, 0);
    EXPECT_EQ(holder.LockVertices(), nullptr);
    EXPECT_TRUE(Drawn(holder).empty());
}

TEST_F(VertexIndexBufferTest, ADiscardingLockOrphansTheBufferAndOthersWriteInPlace)
{
    struct CCase
    {
        bool managed;
        bool dynamic;
        bool noDiscard;
        bool discards;
        // Whether the bytes written before are seen by the next lock.
        bool kept;
    };
    // A lock discards only for a dynamic buffer created without noDiscard. Not discarding doesn't
    // mean that the bytes are kept, though: the third case, neither managed nor dynamic, loses
    // them as well. They are seen again in a dynamic noDiscard buffer and in a managed one that
    // isn't dynamic.
    const CCase cases[] = {
        {false, true, false, true, false}, {false, true, true, false, true},  {false, false, false, false, false},
        {true, false, false, false, true}, {true, true, false, true, false},
    };
    for (const CCase& item : cases)
    {
        // The cases share one device, so fills of the case before would spoil the count below.
        Device().m_vertexFills.clear();
        CVertexIndexBuffer holder(item.managed, false);
        ASSERT_TRUE(holder.CreateVertexBuffer(Device(), 3, kStride, kFormat, item.dynamic, item.noDiscard));
        Write(holder, 7);
        ASSERT_EQ(Device().m_vertexFills.size(), 1u);
        // The unlock passes on the whole buffer, 3 * 16 = 48 bytes, though just one byte was
        // written.
        EXPECT_EQ(Device().m_vertexFills[0].bytes, 3 * kStride);
        EXPECT_EQ(Device().m_vertexFills[0].discard, item.discards) << item.managed << item.dynamic << item.noDiscard;
        const std::uint8_t* again = holder.LockVertices();
        ASSERT_NE(again, nullptr);
        // Where the earlier bytes are not kept, the new lock shows 0 in place of the 7.
        EXPECT_EQ(again[0], item.kept ? 7 : 0) << item.managed << item.dynamic << item.noDiscard;
        holder.UnlockVertices(Device());
    }
}

TEST_F(VertexIndexBufferTest, AManagedHolderKeepsItsBytesAndDrawsAcrossAReset)
{
    CVertexIndexBuffer managed(true, false);
    ASSERT_TRUE(managed.CreateVertexBuffer(Device(), 3, kStride, kFormat, false, false));
    Write(managed, 9);
    managed.CreateIndices(Device(), std::vector<std::uint16_t>{0, 1, 2});
    CVertexIndexBuffer defaultPool(false, false);
    ASSERT_TRUE(defaultPool.CreateVertexBuffer(Device(), 3, kStride, kFormat, false, false));
    Write(defaultPool, 9);

    ASSERT_TRUE(m_graphics->TestDevice());
    Device().SimulateLoss();
    // Direct3D 9 can't reset a device while default-pool buffers exist, so this holder is released
    // after the loss, while the managed one is left alone.
    defaultPool.Release();
    // The device stays lost for two tests, and the third finds it ready again.
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_FALSE(m_graphics->TestDevice());
    ASSERT_TRUE(m_graphics->TestDevice());

    ASSERT_EQ(managed.m_vertexBytes.size(), 3u * kStride);
    EXPECT_EQ(managed.m_vertexBytes[0], 9);
    // Sixteen-bit indices lie in memory lowest byte first, so 0, 1, 2 become six bytes.
    EXPECT_EQ(managed.m_indexBytes, (std::vector<std::uint8_t>{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(Drawn(managed).size(), 1u);
    EXPECT_TRUE(Drawn(defaultPool).empty());
}

TEST_F(VertexIndexBufferTest, IndicesCountTrianglesByTheKindAndAFailureIsLogged)
{
    CVertexIndexBuffer strip(true, true);
    // False asks for 32-bit indices: ten of them take 40 bytes, and as a strip they make 10 - 2 =
    // 8 triangles.
    strip.CreateIndexBuffer(Device(), 10, false);
    EXPECT_EQ(strip.m_primitiveCount, 8);
    ASSERT_NE(strip.m_indexBuffer, nullptr);
    EXPECT_EQ(strip.m_indexBuffer->GetSize(), 40);
    EXPECT_FALSE(strip.m_indexBuffer->IsSixteenBit());

    Device().m_failIndexBuffers = true;
    CVertexIndexBuffer list(true, false);
    list.CreateIndexBuffer(Device(), 10, true);
    // The count is set from the ten indices, 10 / 3 = 3, even though the buffer failed. Whether
    // there are indices to use shows in the buffer, not in the count.
    EXPECT_EQ(list.m_primitiveCount, 3);
    EXPECT_EQ(list.m_indexBuffer, nullptr);
    EXPECT_EQ(list.LockIndices(), nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "HRESULT: "));
}

TEST_F(VertexIndexBufferTest, TrianglesOfAnotherHoldersIndicesStartWhereAsked)
{
    CVertexIndexBuffer vertices(true, false);
    ASSERT_TRUE(vertices.CreateVertexBuffer(Device(), 8, kStride, kFormat, false, false));
    CVertexIndexBuffer indices(true, true);
    indices.CreateIndexBuffer(Device(), 30, true);
    Device().BeginScene();
    // Starts at index 12 and uses 10 indices, enough for 3 whole triangles. They are drawn as a
    // list although the holder of the indices is a strip.
    vertices.DrawIndexedTriangles(Device(), 12, 10, indices);
    vertices.DrawIndexed(Device(), indices);
    const std::vector<CNullGraphicsDevice::CDraw>& draws = Device().GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].type, EPrimitiveType::kTriangleList);
    EXPECT_EQ(draws[0].start, 12);
    EXPECT_EQ(draws[0].primitives, 3);
    EXPECT_EQ(draws[1].type, EPrimitiveType::kTriangleList);
    EXPECT_EQ(draws[1].primitives, 28);
}

TEST_F(VertexIndexBufferTest, ADeclarationBecomesTheDevicesLayoutOrIsRefused)
{
    using namespace VertexDeclaration;
    CVertexIndexBuffer holder(false, false);
    // The elements take 8 + 8 + 4 + 8 = 28 bytes, which is the stride passed below. The colour
    // between the two pairs adds the flag for a colour after the first pair.
    const std::vector<CVertexElement> border = {{0, 0, kFloat2, 0, kPosition, 0},
                                                {0, 8, kFloat2, 0, kTexCoord, 0},
                                                {0, 16, kColor, 0, kDiffuse, 0},
                                                {0, 20, kFloat2, 0, kTexCoord, 1},
                                                kEnd};
    ASSERT_TRUE(holder.CreateWithDeclaration(border, Device(), 4, 28, true, false));
    EXPECT_EQ(holder.m_layout.stride, 28);
    EXPECT_EQ(holder.m_layout.format, kVertexPositionXY | kVertexDiffuse | kVertexTexture2 | kVertexDiffuseAfterTexture1);
    EXPECT_TRUE(holder.m_dynamic);

    // The elements are packed without gaps and fill the stride of 36, so the third texture pair is
    // what gets this declaration refused.
    const std::vector<CVertexElement> threePairs = {{0, 0, kFloat3, 0, kPosition, 0},
                                                    {0, 12, kFloat2, 0, kTexCoord, 0},
                                                    {0, 20, kFloat2, 0, kTexCoord, 1},
                                                    {0, 28, kFloat2, 0, kTexCoord, 2},
                                                    kEnd};
    EXPECT_FALSE(holder.CreateWithDeclaration(threePairs, Device(), 4, 36, false, false));
    // The holder had a buffer from the creation above; a refused declaration doesn't leave that
    // one in place.
    EXPECT_EQ(holder.m_vertexBuffer, nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "vertex declaration"));
}
} // namespace
