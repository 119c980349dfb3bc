/*
 * Checks the flag mesh, a strip of two rows of 40 vertices, from the keys in a type file to the
 * vertex and index data. Sizes go through a written file and the graphics' type loader, while the
 * builders are called directly for exact numbers. The vertex colour carries a weight that grows
 * from the first column to the last.
 */
#include "source/render/flagtype.h"

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "source/app/kovgraphics.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class FlagTypeTest : public NullGraphicsTest
{
protected:
    // The null graphics of the base are replaced by CKovGraphics, which takes over the system the
    // base had set up.
    FlagTypeTest() { m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings); }

    CFlagType& Read(const std::string& keys)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the next line reads it.
        std::ofstream(m_folder / "flags.gfx") << "objectTypes = { flagType = { name = \"flag\" " << keys << " } }\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "flags.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        return *dynamic_cast<CFlagType*>(m_graphics->FindObjectType("flag"));
    }

    CTempDirectory m_folder;
};

TEST_F(FlagTypeTest, TheDefaultFlagHasTwoRowsAndWeightsGrowingWithTheSquareOfTheColumn)
{
    CFlagType& flag = Read("");
    // Two rows of 40 give 80 vertices, and the 39 gaps between columns give 2 triangles each, 78
    // in all.
    EXPECT_EQ(flag.GetBuffers().m_vertexCount, 80);
    EXPECT_EQ(flag.GetBuffers().m_primitiveCount, 78);
    EXPECT_EQ(flag.CreateInstance(*m_graphics), nullptr);
    const auto vertices = CFlagType::BuildVertices(flag.GetWidth(), flag.GetHeight());
    EXPECT_FLOAT_EQ(vertices[0].y, 1.625f);
    EXPECT_FLOAT_EQ(vertices[40].y, 3.875f);
    EXPECT_FLOAT_EQ(vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(vertices[39].x, 4.0f);
    EXPECT_FLOAT_EQ(vertices[39].z, 0.01f);
    // The weight is 255 * (column / 39)^2 cut to a whole number: column 13 gives 255 / 9 = 28.3,
    // so 28. Index 79 is column 39 of the second row.
    const std::pair<int, std::uint32_t> weights[] = {{0, 0}, {13, 28}, {20, 67}, {39, 255}, {79, 255}};
    for (const auto& [index, weight] : weights)
        EXPECT_EQ(vertices[index].color, weight) << index;
    EXPECT_FLOAT_EQ(vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(vertices[40].v, 0.0f);
    EXPECT_FLOAT_EQ(vertices[13].u, 13.0f / 39.0f);
}

TEST_F(FlagTypeTest, ASquareFlagHasItsRowsAtTwoAndFourAndUnloadingLeavesNoTriangles)
{
    CFlagType& flag = Read("size = { x = 2 y = 2 }");
    const auto vertices = CFlagType::BuildVertices(flag.GetWidth(), flag.GetHeight());
    EXPECT_FLOAT_EQ(vertices[0].y, 2.0f);
    EXPECT_FLOAT_EQ(vertices[79].y, 4.0f);
    EXPECT_FLOAT_EQ(vertices[79].x, 2.0f);
    flag.Unload(*m_graphics);
    EXPECT_EQ(flag.GetBuffers().m_vertexCount, 0);
    EXPECT_EQ(flag.GetBuffers().m_primitiveCount, 0);
}

TEST(FlagIndicesTest, EachColumnGapIsTwoTrianglesBetweenTheRows)
{
    // Gap c uses c + 40, c, c + 1 and c + 1, c + 41, c + 40. The 39 gaps of 6 indices make 234,
    // and the last gap starts at 38 * 6 = 228.
    const auto indices = CFlagType::BuildIndices();
    EXPECT_EQ(indices.size(), 234u);
    const std::uint16_t first[6] = {40, 0, 1, 1, 41, 40};
    const std::uint16_t last[6] = {78, 38, 39, 39, 79, 78};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(indices[k], first[k]);
        EXPECT_EQ(indices[228 + k], last[k]);
    }
}

} // namespace
