/*
 * Checks the points through which a path arrow is drawn: the first province is repeated ahead of
 * the path, and one more point extends the last step by a quarter.
 */
#include "source/app/automationdisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(PathArrowPointsTest, RepeatTheFirstProvinceAndRunAQuarterStepBeyondTheLast)
{
    using Points = std::vector<glm::ivec2>;
    struct Case
    {
        Points provinces;
        Points expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{{4, 4}}, {{4, 4}, {4, 4}, {4, 4}}},
        {{{0, 0}, {10, 0}, {10, 20}}, {{0, 0}, {0, 0}, {10, 0}, {10, 20}, {10, 25}}},
        // The quarter is truncated towards zero on each axis.
        {{{0, 0}, {-7, 9}}, {{0, 0}, {0, 0}, {-7, 9}, {-8, 11}}},
    };
    for (const Case& test : cases) {
        const Points points = BuildPathArrowPoints(test.provinces);
        EXPECT_EQ(points, test.expected) << test.provinces.size() << " provinces";
        if (!test.provinces.empty()) {
            EXPECT_EQ(points.size(), test.provinces.size() + 2);
        }
    }
}

} // namespace
