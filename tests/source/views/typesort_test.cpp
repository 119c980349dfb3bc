/*
 * Checks how unit types are ordered by one statistic and how a pressed button name finds its table
 * entry. Types go one at a time through InsertSorted with a comparator, and the finished list is
 * read back as plain key strings, so direction and tie order show up in one comparison. The button
 * test needs no list of types, just a two-entry table.
 */
#include "source/views/typesort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/list.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

// The keys in the order the comparator inserts the types.
std::vector<std::string> Inserted(const std::vector<CSubUnitDefinition>& types, const CTypeSortInterface& comparator)
{
    CList<const CSubUnitDefinition*> sorted;
    // The list stores pointers into the caller's vector, so the vector must outlive it; the keys
    // are copied out before returning.
    for (const CSubUnitDefinition& type : types)
        InsertSorted(sorted, &type, comparator);
    std::vector<std::string> keys;
    for (const auto* node = sorted.GetHead(); node; node = node->next)
        keys.emplace_back(node->value->GetKey().GetString());
    return keys;
}

// Negative values compare as signed; equal ones keep their order both ways.
TEST(TypeSortTest, SignedValuesInBothDirectionsWithTiesInInsertionOrder)
{
    const std::vector<CSubUnitDefinition> types = {
        MakeSubUnitType({{kStatSoftAttack, 2.0f}}, "a"), MakeSubUnitType({{kStatSoftAttack, -1.0f}}, "b"),
        MakeSubUnitType({{kStatSoftAttack, 2.0f}}, "c"), MakeSubUnitType({{kStatSoftAttack, 0.0f}}, "d")};
    // With false the largest comes first: 2, 2, 0, -1 gives a, c, d, b.
    EXPECT_EQ(Inserted(types, CStatisticComparator(kStatSoftAttack, false)),
              (std::vector<std::string>{"a", "c", "d", "b"}));
    // Ascending gives -1, 0, 2, 2. The tied pair is still a before c, which simply reversing the
    // other result would break.
    EXPECT_EQ(Inserted(types, CStatisticComparator(kStatSoftAttack, true)),
              (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_TRUE(Inserted({}, CPrioComparator(false)).empty());
}

const CTypeSortButton kButtons[] = {
    {"sort_prio", kSortByPriority, "BUILD_PRIO_IRO", "BUILD_PRIO_DRO"},
    {"sort_sa", kStatSoftAttack, "BUILD_SA_IRO", "BUILD_SA_DRO"},
};

TEST(TypeSortTest, ANameThatIsNoButtonIsRefused)
{
    CTypeListSort sort(kButtons, 2);
    EXPECT_FALSE(sort.Press(CString("accept")));
    EXPECT_EQ(sort.Find(CString("accept")), nullptr);
    EXPECT_TRUE(sort.Press(CString("sort_sa")));
    // Comparing addresses proves that Find returns the table's own entry, not a copy.
    EXPECT_EQ(sort.Find(CString("sort_sa")), &kButtons[1]);
}

} // namespace
