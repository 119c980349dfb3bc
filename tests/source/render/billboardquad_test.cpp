/*
 * Compares the vertex and index bytes of a billboard quad, built on the test's graphics, with
 * values written out by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "morvanelib/graphics/vertexindexbuffer.h"
#include "source/render/billboardquad.h"
#include "tests/source/render/rendermapfixture.h"

namespace
{
using BillboardQuadTest = RenderMapTest;

TEST_F(BillboardQuadTest, TheQuadStandsAroundItsCentreHeight)
{
    const struct
    {
        float b;
        // Four vertices of five floats: x, y, z, then two texture coordinates. Raising b from 0 to
        // 0.5 lowers each y by 0.5 and leaves the rest alone.
        std::array<float, 20> vertices;
    } cases[] = {
        {0.0f, {-2, 2, 0, 0, 1, -2, 4, 0, 0, 0, 2, 2, 0, 1, 1, 2, 4, 0, 1, 0}},
        {0.5f, {-2, 1.5f, 0, 0, 1, -2, 3.5f, 0, 0, 0, 2, 1.5f, 0, 1, 1, 2, 3.5f, 0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<CVertexIndexBuffer> quad = CreateBillboardQuad(*m_graphics, 1.0f, c.b, 1.0f, 1.0f, 2.0f);
        ASSERT_EQ(quad->m_vertexBytes.size(), sizeof(c.vertices));
        std::array<float, 20> vertices;
        std::memcpy(vertices.data(), quad->m_vertexBytes.data(), sizeof(vertices));
        EXPECT_EQ(vertices, c.vertices) << c.b;
        std::array<std::uint16_t, 6> indices;
        ASSERT_EQ(quad->m_indexBytes.size(), sizeof(indices));
        std::memcpy(indices.data(), quad->m_indexBytes.data(), sizeof(indices));
        // Both triangles share the edge between vertices 1 and 2, so four vertices are enough.
        EXPECT_EQ(indices, (std::array<std::uint16_t, 6>{0, 1, 2, 2, 1, 3}));
        EXPECT_EQ(quad->m_primitiveCount, 2);
        EXPECT_EQ(quad->m_layout.stride, 20);
    }
}
} // namespace
