/*
 * Checks a ternary search tree that maps text keys to values without regard to ASCII letter case.
 * Keys are either added straight into the tree or, in bulk mode, collected and put in by Rebuild,
 * which sorts them and inserts from the middle outwards. Find, Walk and the insert count show the
 * result from outside. A value type that notes its assignments shows the order of insertion, which
 * decides both the shape of the tree and which of several equal keys wins.
 */
#include "morvanelib/core/ternary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CIntTree = CTernary<int, -1>;

std::vector<int> WalkValues(const CIntTree& tree)
{
    std::vector<int> values;
    tree.Walk([&values](int value) { values.push_back(value); });
    return values;
}

// "count" ends on the path of "Country", so both a key inside a longer one and its extension are
// covered. "coun" lies on that path too but carries no value, and so gives the null value -1.
TEST(TernaryTest, FindIgnoresLetterCaseButNotPrefixesOrExtensions)
{
    CIntTree tree;
    tree.Add("Country", 7);
    tree.Add("count", 3);
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"Country", 7}, {"country", 7}, {"COUNTRY", 7}, {"cOuNtRy", 7}, {"COUNT", 3},
        {"coun", -1},   {"countryx", -1}, {"ountry", -1}, {"", -1},       {"c", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(tree.Find(c.key), c.expected);
        EXPECT_EQ(tree.Find(CString(c.key)), c.expected);
    }
}

TEST(TernaryTest, KeysDifferingInCaseShareOneEntry)
{
    CIntTree tree;
    tree.Add("Country", 1);
    tree.Add("country", 2);
    EXPECT_EQ(tree.Find("COUNTRY"), 2);
    // The count rises with each insertion, also when it overwrites, so it can be larger than the
    // number of entries that Walk visits.
    EXPECT_EQ(tree.GetInsertCount(), 2);
    EXPECT_EQ(WalkValues(tree), (std::vector<int>{2}));
}

TEST(TernaryTest, OnlyAsciiLettersFold)
{
    CIntTree tree;
    tree.Add("\xC9t\xC9", 1);
    EXPECT_EQ(tree.Find("\xC9T\xC9"), 1);
    // 0xE9 is the small form of 0xC9 in Windows-1252, yet the tree keeps them apart.
    EXPECT_EQ(tree.Find("\xE9t\xE9"), -1);
}

TEST(TernaryTest, WalkIsAscendingByLowerCasedSignedBytes)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> order;  // indexes into keys
    };
    // As signed bytes 0xC9 is -55 and 0xE9 is -23, so both come before 'a' at 97. '_' is 95, below
    // the small letters, so folding to capitals instead would move it behind them.
    const Case cases[] = {
        {"prefix first", {"b", "Ab", "a", "abc"}, {2, 1, 3, 0}},
        // '_' lies between the upper and lower case letters.
        {"underscore", {"B", "_", "a"}, {1, 2, 0}},
        {"high bytes first", {"a", "\xE9", "\xC9"}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIntTree tree;
        for (size_t index = 0; index < c.keys.size(); ++index)
            tree.Add(c.keys[index].c_str(), static_cast<int>(index));
        EXPECT_EQ(WalkValues(tree), c.order);
    }
}

TEST(TernaryTest, BulkKeysAppearOnlyAfterRebuild)
{
    const char* keys[] = {"kappa", "alpha", "Iota", "eta", "beta",
                          "Theta", "zeta", "delta", "gamma", "epsilon"};
    CIntTree tree;
    tree.SetBulkMode();
    for (int index = 0; index < 10; ++index)
        tree.Add(keys[index], index);
    for (const char* key : keys)
        EXPECT_EQ(tree.Find(key), -1) << key;
    tree.Rebuild();
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(tree.Find(keys[index]), index) << keys[index];
    EXPECT_EQ(tree.GetInsertCount(), 10);

    // A second Rebuild finds nothing to insert; if the collected keys were kept, the count would
    // rise to 20.
    tree.Rebuild();
    EXPECT_EQ(tree.GetInsertCount(), 10) << "the pending list is left empty";
    tree.Add("omega", 11);
    EXPECT_EQ(tree.Find("omega"), 11) << "Rebuild ends bulk mode";
}

// The spellings of one name sort apart case-sensitively but share one entry,
// so the value that stays is that of the record inserted last.
TEST(TernaryTest, RebuildInsertsMiddleFirst)
{
    struct Case {
        int count;
        int lastInserted;
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 2}, {4, 0}, {5, 4}, {10, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> spellings;
        for (int bits = 0; bits < c.count; ++bits) {
            std::string spelling = "abcd";
            for (int letter = 0; letter < 4; ++letter) {
                // The bits of the index choose the capitals, the highest bit for the first letter:
                // index 0 is "abcd", 1 is "abcD", 2 is "abCd". A higher index therefore sorts
                // earlier.
                if (bits & (8 >> letter))
                    spelling[letter] = static_cast<char>(spelling[letter] - 'a' + 'A');
            }
            spellings.push_back(spelling);
        }
        // More capitals sort first, so they come in descending order.
        CIntTree tree;
        tree.SetBulkMode();
        for (int index = 0; index < c.count; ++index)
            tree.Add(spellings[index].c_str(), index);
        tree.Rebuild();
        // Turns a sorted place back into the index that was added, as the list was added in
        // descending order. For 10 keys the place inserted last is 6, so the value that stays is
        // 10 - 1 - 6 = 3.
        const int sortedLast = c.count - 1 - c.lastInserted;
        EXPECT_EQ(tree.Find("abcd"), sortedLast);
        EXPECT_EQ(tree.GetInsertCount(), c.count);
    }
}

// Needs a stable sort: the later 2 goes in first and the earlier 1 overwrites it. If the sort
// could swap equal keys, the surviving value would be left to chance.
TEST(TernaryTest, EqualBulkKeysKeepTheirOrder)
{
    CIntTree tree;
    tree.SetBulkMode();
    tree.Add("x", 1);
    tree.Add("x", 2);
    tree.Rebuild();
    // Of two records the first is inserted last.
    EXPECT_EQ(tree.Find("x"), 1);
}

TEST(TernaryTest, ClearDropsTreeAndPendingKeysButStaysInBulkMode)
{
    CIntTree tree;
    tree.Add("north", 1);
    tree.SetBulkMode();
    tree.Add("south", 2);
    tree.Clear();
    EXPECT_EQ(tree.Find("north"), -1);
    EXPECT_EQ(tree.GetInsertCount(), 0);
    tree.Add("east", 3);
    EXPECT_EQ(tree.Find("east"), -1);
    tree.Rebuild();
    EXPECT_EQ(tree.Find("east"), 3);
    EXPECT_EQ(tree.Find("south"), -1);
}

TEST(TernaryTest, ZeroIsAValueWhenNullIsMinusOne)
{
    CIntTree tree;
    tree.Add("zero", 0);
    EXPECT_EQ(tree.Find("zero"), 0);
    EXPECT_EQ(WalkValues(tree), (std::vector<int>{0}));
}

// "two" ends inside "twofold", so a value in the middle of a path must be freed as well. A total
// of exactly 3 rules out both a missed value and one deleted twice.
TEST(TernaryTest, OwningTreeFreesItsValuesOnce)
{
    int destroyed = 0;
    struct CCounted {
        int* destroyed;
        ~CCounted() { ++*destroyed; }
    };
    struct COwningTree : CTernary<CCounted*> {
        ~COwningTree() override { DeleteValues(); }
    };
    {
        COwningTree tree;
        tree.Add("one", new CCounted{&destroyed});
        tree.Add("two", new CCounted{&destroyed});
        tree.Add("twofold", new CCounted{&destroyed});
        EXPECT_EQ(tree.Find("absent"), nullptr);
    }
    EXPECT_EQ(destroyed, 3);
}

// A value that notes every store into a node, so that a test sees the order
// in which Rebuild inserts its records.
std::vector<int> g_stores;

// Assignments are noted but copy construction is not, so passing values around by construction
// leaves no trace. The list must be cleared after the keys are added and before Rebuild.
struct CTracked {
    int id = -1;
    CTracked& operator=(const CTracked& other)
    {
        id = other.id;
        g_stores.push_back(id);
        return *this;
    }
};

TEST(TernaryTest, RebuildInsertsInBalancedOrder)
{
    struct Case {
        int count;
        std::vector<int> order;
    };
    // The order goes level by level: for 10 keys first 5, then 2 and 8, then 1, 3, 7 and 9, and
    // last 0, 4 and 6. Counts above 10 would break the table, since "k10" sorts before "k2".
    const Case cases[] = {
        {5, {2, 1, 3, 0, 4}},
        {7, {3, 1, 5, 0, 2, 4, 6}},
        {10, {5, 2, 8, 1, 3, 7, 9, 0, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CTernary<CTracked> tree;
        tree.SetBulkMode();
        // Added in reverse, the list sorts them to "k0" ... "k9".
        for (int index = c.count - 1; index >= 0; --index)
            tree.Add(CString(("k" + std::to_string(index)).c_str()), CTracked{index});
        g_stores.clear();
        tree.Rebuild();
        EXPECT_EQ(g_stores, c.order);
    }
}

// The root should split the keys evenly: had "a" gone in first, "b" and "c" would hang in a chain
// on one side.
TEST(TernaryTest, FirstBulkInsertIsTheRoot)
{
    CTernary<CTracked> tree;
    tree.SetBulkMode();
    tree.Add("b", CTracked{1});
    tree.Add("a", CTracked{0});
    tree.Add("c", CTracked{2});
    g_stores.clear();
    tree.Rebuild();
    EXPECT_EQ(g_stores, (std::vector<int>{1, 0, 2})) << "'b' is inserted first, at the root";
    EXPECT_EQ(tree.Find("a").id, 0);
    EXPECT_EQ(tree.Find("c").id, 2);
}

}  // namespace
