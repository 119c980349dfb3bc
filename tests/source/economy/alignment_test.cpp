/*
 * Checks a position in the triangle of ideologies: how far it may move, how it is read and reset,
 * and how far it lies from an ideology group. Moves are tested against a triangle set up by hand,
 * while distances use two groups loaded from a small ideology file. Expected values are exact
 * fixed point numbers, except for the rooted distance, which is a float.
 */
#include "source/economy/alignment.h"

#include <gtest/gtest.h>

#include <string>

#include "source/economy/ideology.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/economy/politicsworld.h"

namespace {

// Takes thousandths, so -12500 stands for -12.5, and exact results can be given without going
// through a float.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

CAlignmentPoint Point(int rawX, int rawY)
{
    return {Raw(rawX), Raw(rawY)};
}

// The corners (0, 0), (-100, 173.2) and (100, 173.2), the apex at the top.
void SetUpTriangle(CAlignment& alignment, CAlignmentPoint position)
{
    CArray<CAlignmentPoint> corners;
    corners.Add(Point(0, 0));
    corners.Add(Point(-100000, 173200));
    corners.Add(Point(100000, 173200));
    alignment.SetCorners(corners);
    alignment.SetPosition(position);
}

TEST(AlignmentTest, MovesStopAtTheSidesOfTheTriangleAndTheBox)
{
    struct Case
    {
        const char* what;
        CAlignmentPoint position;
        CAlignmentPoint move;
        CAlignmentPoint expected;
    };
    // The expected values are the part of the move that is allowed, not the place reached. At y =
    // 100 the right side lies at 100 * 100 / 173.2 = 57.736, cut to thousandths. In the last case
    // y may grow by 173.2 - 170 = 3.2 and x stops at -100, the edge of the box.
    const Case cases[] = {
        {"inside", Point(0, 100000), Point(10000, 5000), Point(10000, 5000)},
        {"right side", Point(0, 100000), Point(90000, 0), Point(57736, 0)},
        {"left side", Point(0, 100000), Point(-90000, 0), Point(-57736, 0)},
        {"top", Point(0, 10000), Point(0, -50000), Point(0, -10000)},
        {"bottom and box", Point(0, 170000), Point(-300000, 20000), Point(-100000, 3200)},
    };
    for (const Case& c : cases) {
        CAlignment alignment;
        SetUpTriangle(alignment, c.position);
        const CAlignmentPoint move = alignment.Clamp(c.move);
        EXPECT_EQ(move.x, c.expected.x) << c.what;
        EXPECT_EQ(move.y, c.expected.y) << c.what;
    }
}

TEST(AlignmentTest, ThePositionRoundTripsWithTheNextUpdate)
{
    CAlignment alignment;
    ReadObjectFromText(alignment, "alignment = { position = { x = -12.5 y = 40 } }\n");
    EXPECT_EQ(alignment.GetPosition().x, Raw(-12500));
    EXPECT_EQ(alignment.GetPosition().y, CFixedPoint(40));
    alignment.Reset();
    EXPECT_EQ(alignment.GetPosition().x, CFixedPoint());
}

class AlignmentGroupTest : public CPoliticsTest
{
protected:
    AlignmentGroupTest()
    {
        // Group A lies at the origin, where a new alignment starts, and B at (30, 40), which gives
        // a whole number as its distance.
        LoadIdeologies(File("ideologies.txt", "A = { position = { x = 0 y = 0 } }\n"
                                              "B = { position = { x = 30 y = 40 } }\n"));
    }

    static const CIdeologyGroup& Group(const char* key)
    {
        // The key has to name one of the groups loaded by the constructor, since the result is
        // dereferenced at once.
        return *GetIdeologyDataBase().GetIdeologyGroupByName(key);
    }
};

TEST_F(AlignmentGroupTest, DistancesAreSquaredInFixedPointAndRootedInFloat)
{
    CAlignment alignment;
    // 30 * 30 + 40 * 40 = 2500 is the squared distance. GetDistance returns its root, 50, so the
    // two results must not be compared with each other.
    EXPECT_EQ(alignment.GetDistanceFrom(Group("B")), CFixedPoint(2500));
    EXPECT_FLOAT_EQ(alignment.GetDistance(Group("B")), 50.0f);
    EXPECT_EQ(alignment.GetDistanceFrom(Group("A")), CFixedPoint());
    EXPECT_EQ(alignment.GetLastDrift(Group("A")), CFixedPoint());
}

} // namespace
