/*
 * Checks the arithmetic beneath the scrollbars: grids of allowed values, conversion to per mille
 * and the sharing of a total among several entries. The range tests are tables of plain numbers.
 * The balancing tests change one entry and look at what the others give or take, within their own
 * ranges, steps and locks.
 */
#include "morvanelib/gui/scrollrange.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/balancingmodel.h"

namespace
{

TEST(ScrollRangeTest, CountsTheStepPositions)
{
    struct Case
    {
        int min, max, step, count;
    };
    // Both ends count, so 0 to 1000 by 10 has 101 positions; a step of 0 leaves one. The last case
    // lies so near the largest int that adding a step to its maximum would overflow.
    const Case cases[] = {{0, 1000, 10, 101}, {0, 1000, 0, 1}, {-500, 500, 250, 5}, {0, 1000, 300, 4},
                          {0, 2147483000, 1000000, 2148}};
    for (const Case& c : cases)
        EXPECT_EQ(CScrollRange(c.min, c.max, c.step).count, c.count) << c.min << ".." << c.max << " / " << c.step;
}

TEST(ScrollRangeTest, SnapsToTheNearestGridValueTheLowerOnATie)
{
    struct Case
    {
        int step, value, snapped;
    };
    // With a step of 0 each value falls back to the minimum. For a step of 250 the middle between
    // 250 and 500 is 375, so 380 goes up.
    const Case cases[] = {{100, 450, 400}, {100, 451, 500}, {300, 1000, 900}, {1, 1200, 1000},
                          {1, -3, 0},      {0, 700, 0},     {100, -40, 0},    {250, 380, 500}};
    for (const Case& c : cases)
        EXPECT_EQ(CScrollRange(0, 1000, c.step).Snap(c.value), c.snapped) << c.step << ": " << c.value;
    EXPECT_EQ(CScrollRange(0, 1000, 300).Remainder(700), 100);
}

TEST(ScrollRangeTest, PerMilleRoundsInSinglePrecision)
{
    EXPECT_EQ(ToPerMille(0.4567f), 457);
    EXPECT_EQ(ToPerMille(0.0f), 0);
    EXPECT_EQ(ToPerMille(-0.25f), -250);
    EXPECT_FLOAT_EQ(FromPerMille(457), 0.457f);
}

TEST(BalancingModelTest, EqualMembersShareTheTotalAndGiveWayToAMove)
{
    CBalancingModel model;
    model.AddEntry(CScrollRange(0, 1000, 1), 0);
    model.AddEntry(CScrollRange(0, 1000, 1), 0);
    model.SetTotal(1000);
    EXPECT_EQ(model.GetValue(0), 500);
    EXPECT_EQ(model.GetValue(1), 500);
    // Returns the value the entry ends up with, which may differ from the one asked for.
    EXPECT_EQ(model.SetValue(0, 700), 700);
    EXPECT_EQ(model.GetValue(1), 300);
    EXPECT_EQ(model.Decrease(1, 100), 200);
    EXPECT_EQ(model.GetValue(0), 800);
}

// The others' ranges and grids limit what they can take; the moved entry
// itself gives back the rest.
TEST(BalancingModelTest, TheMovedEntryKeepsTheTotalWhereTheOthersCannot)
{
    CBalancingModel model;
    model.AddEntry(CScrollRange(0, 1000, 100), 0);
    model.AddEntry(CScrollRange(0, 300, 100), 0);
    model.AddEntry(CScrollRange(0, 1000, 100), 0);
    model.SetTotal(1200);
    EXPECT_EQ(model.GetSum(), 1200);
    model.SetLocked(2, true);
    const int locked = model.GetValue(2);
    // Entry 1 can take no more than 300 and entry 2 is locked, so entry 0 cannot reach 0: it ends
    // at 900 less the locked value.
    model.SetValue(0, 0);
    EXPECT_EQ(model.GetValue(2), locked);
    EXPECT_EQ(model.GetValue(1), 300);
    EXPECT_EQ(model.GetSum(), 1200);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(model.GetValue(index) % 100, 0) << index;
}

TEST(BalancingModelTest, ATotalOffTheGridIsMetAsNearlyAsTheStepsAllow)
{
    CBalancingModel model;
    model.AddEntry(CScrollRange(0, 1000, 300), 900);
    model.AddEntry(CScrollRange(0, 1000, 300), 300);
    model.SetTotal(1000);
    EXPECT_EQ(model.GetValue(0) % 300, 0);
    EXPECT_EQ(model.GetValue(1) % 300, 0);
    // Sums on this grid are multiples of 300. Of these 900 is nearest to 1000, and half a step is
    // the most a total can be missed by.
    EXPECT_LE(std::abs(model.GetSum() - 1000), 150);
}

} // namespace
