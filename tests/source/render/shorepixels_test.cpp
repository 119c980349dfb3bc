/*
 * Checks which vertices AddShorePixel appends for a pixel's coast bits: a shore and an inland
 * vertex for a coastal pixel, a single vertex of class 0 for one without coast.
 */
#include <gtest/gtest.h>

#include "source/render/shorepixels.h"

namespace
{
// The shore class takes the bits in the order 2, 8, 4, 1; the inland
// vertex in the order 2, 4, 8, 1.
TEST(ShorePixels, CoastBitsGiveTheShoreAndInlandClasses)
{
    const struct
    {
        std::uint8_t coast;
        int shoreClass;
        int inlandClass;
        int side;
    } cases[] = {{2 | 8, 4, 1, -1}, {8 | 4, 3, 3, -1}, {8, 3, 2, 1}, {4, 2, 3, -1}, {1, 1, 4, 1}};
    // With 8 and 4 both set, the shore vertex follows 8 and gets class 3, while the inland vertex
    // follows 4 and gets class 3 and side -1.
    for (const auto& test : cases)
    {
        std::vector<CShoreVertex> vertices;
        AddShorePixel(vertices, 3, 4, test.coast);
        ASSERT_EQ(vertices.size(), 2u) << int(test.coast);
        EXPECT_EQ(vertices[0].shoreClass, test.shoreClass) << int(test.coast);
        EXPECT_EQ(vertices[1].shoreClass, test.inlandClass) << int(test.coast);
        EXPECT_EQ(vertices[1].side, test.side) << int(test.coast);
        EXPECT_FLOAT_EQ(vertices[1].x, 3.0f);
    }
    std::vector<CShoreVertex> inland;
    AddShorePixel(inland, 3, 4, 0);
    ASSERT_EQ(inland.size(), 1u);
    EXPECT_EQ(inland[0].shoreClass, 0);
}
} // namespace
