/*
 * Checks the bounds, growth and element handling of CArray. Calls outside the range must throw and
 * leave the contents alone, so the tests compare the whole array afterwards and not just the
 * exception. Two small helpers turn lists into arrays and arrays into vectors for that comparison.
 */
#include "morvanelib/core/array.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<int> Values(const CArray<int>& array)
{
    return std::vector<int>(array.begin(), array.end());
}

CArray<int> MakeArray(std::initializer_list<int> values)
{
    CArray<int> array;
    for (int value : values)
        array.Add(value);
    return array;
}

TEST(ArrayTest, AccessOutsideTheArrayIsRefused)
{
    struct Case {
        int size;
        int index;
    };
    // Covers an empty array, the index just past the end, a negative one and a huge one.
    const Case cases[] = {{0, 0}, {3, 3}, {3, -1}, {3, 1 << 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.index);
        CArray<int> array;
        array.SetSize(c.size, 5);
        EXPECT_THROW(array.GetAt(c.index), std::out_of_range);
        EXPECT_THROW(array.SetAt(c.index, 9), std::out_of_range);
        EXPECT_EQ(Values(array), std::vector<int>(c.size, 5));
    }
}

TEST(ArrayTest, GetAtAndSetAtReachEveryElement)
{
    CArray<int> array = MakeArray({1, 2, 3});
    array.SetAt(0, 10);
    array.SetAt(2, 30);
    EXPECT_EQ(array.GetAt(0), 10);
    EXPECT_EQ(array.GetAt(1), 2);
    EXPECT_EQ(array.GetAt(2), 30);
}

TEST(ArrayTest, InsertAndRemoveWithinRange)
{
    CArray<int> array = MakeArray({1, 2, 3});
    // Inserting at the size itself appends, as the second call does. The steps give 0 1 2 3, then
    // 0 1 2 3 4, then 0 1 9 2 3 4.
    array.InsertAt(0, 0);
    array.InsertAt(4, 4);
    array.InsertAt(2, 9);
    EXPECT_EQ(Values(array), (std::vector<int>{0, 1, 9, 2, 3, 4}));
    // Takes out 1 and 9 and leaves 0 2 3 4; the next call drops the 4. Removing no elements at the
    // very end is allowed.
    array.RemoveAt(1, 2);
    array.RemoveAt(3);
    array.RemoveAt(3, 0);
    EXPECT_EQ(Values(array), (std::vector<int>{0, 2, 3}));
}

TEST(ArrayTest, RangesOutsideTheArrayAreRefused)
{
    CArray<int> array = MakeArray({1, 2, 3});
    EXPECT_THROW(array.InsertAt(4, 0), std::out_of_range);
    EXPECT_THROW(array.InsertAt(-1, 0), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(2, 2), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(3), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(1, -1), std::out_of_range);
    // Index plus count overflows an int here, so a range check that adds the two could be fooled.
    EXPECT_THROW(array.RemoveAt(1, 0x7fffffff), std::out_of_range);
    EXPECT_THROW(array.SetSize(-1), std::out_of_range);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
}

TEST(ArrayTest, SetSizeFillsAndTruncates)
{
    CArray<int> array = MakeArray({1, 2});
    // The fill value goes to the new places; 1 and 2 stay as they were.
    array.SetSize(4, 7);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 7, 7}));
    array.SetSize(1);
    EXPECT_EQ(Values(array), (std::vector<int>{1}));
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

// Growing moves the elements; adding one of them must copy it first.
TEST(ArrayTest, AddingOwnElementSurvivesGrowth)
{
    // Vectors are used because one that has been moved from is normally empty, so a wrong order of
    // moving and copying would show, which plain ints would hide.
    CArray<std::vector<int>> array;
    array.Add(std::vector<int>{1, 2, 3});
    // Each round adds two elements, one at each end, so the array reaches 41 and has to grow on
    // the way.
    for (int round = 0; round < 20; ++round) {
        array.Add(array.GetAt(0));
        array.InsertAt(0, array.GetAt(array.GetSize() - 1));
    }
    for (const std::vector<int>& element : array)
        EXPECT_EQ(element, (std::vector<int>{1, 2, 3}));
}

TEST(ArrayTest, ReserveKeepsTheSizeAndTheElements)
{
    CArray<int> array = MakeArray({1, 2});
    array.Reserve(40);
    // Zero and negative amounts are ignored, whereas SetSize refuses a negative size.
    array.Reserve(0);
    array.Reserve(-3);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2}));
    for (int value = 3; value <= 40; ++value)
        array.Add(value);
    EXPECT_EQ(array.GetSize(), 40);
    EXPECT_EQ(array.GetAt(39), 40);
}

TEST(ArrayTest, AnElementForUpdateChangesInPlaceWithinRangeOnly)
{
    CArray<std::vector<int>> array;
    array.SetSize(2);
    // The call returns a reference into the array, so the change needs no SetAt. Element 0 stays
    // empty, which shows that the two elements are separate.
    array.GetAtForUpdate(1).push_back(5);
    EXPECT_EQ(array.GetAt(0), std::vector<int>());
    EXPECT_EQ(array.GetAt(1), std::vector<int>{5});
    EXPECT_THROW(array.GetAtForUpdate(2), std::out_of_range);
    EXPECT_THROW(array.GetAtForUpdate(-1), std::out_of_range);
}

}  // namespace
