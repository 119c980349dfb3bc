/*
 * Tests a chained hash table that stores pointers to items the caller owns. The key is either the
 * item itself or what a functor such as CNameOf takes from it, and its hash modulo the bucket
 * count picks the chain. New items go to the front of their chain, and from that follow the lookup
 * order of equal keys, what Remove takes out and the order ForEach visits in.
 */
#include "morvanelib/core/hashtable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CNamed
{
    CString name;
    int value;
};

// Returns a reference into the item, so the key is read from the item itself and no second copy is
// made.
struct CNameOf
{
    const CString& operator()(const CNamed& item) const { return item.name; }
};

using CNamedTable = CHashTable<CNamed, CNameOf>;

TEST(HashTableTest, NewestOfEqualKeysIsFoundFirst)
{
    CNamed older{"key", 1};
    CNamed newer{"key", 2};
    CNamedTable table(511);
    table.Insert(&older);
    table.Insert(&newer);
    EXPECT_EQ(table.GetSize(), 2);
    EXPECT_EQ(table.Find("key"), &newer);
    // Remove takes the item Find would return, so the older one with the same key comes into view
    // again.
    EXPECT_TRUE(table.Remove("key"));
    EXPECT_EQ(table.Find("key"), &older);
    EXPECT_TRUE(table.Remove("key"));
    EXPECT_FALSE(table.Remove("key"));
    EXPECT_EQ(table.GetSize(), 0);
}

TEST(HashTableTest, RemoveItemTakesOutAShadowedItemOnly)
{
    CNamed older{"key", 1};
    CNamed newer{"key", 2};
    CNamedTable table(511);
    table.Insert(&older);
    table.Insert(&newer);
    // Removal here goes by address and not by key: the older item is taken out from behind the
    // newer one, which Find still returns.
    EXPECT_TRUE(table.RemoveItem(&older));
    EXPECT_FALSE(table.RemoveItem(&older));
    EXPECT_EQ(table.Find("key"), &newer);
    EXPECT_EQ(table.GetSize(), 1);
}

TEST(HashTableTest, KeysMatchExactly)
{
    CNamed item{"Name", 1};
    CNamedTable table(511);
    table.Insert(&item);
    struct Case {
        CString key;
        bool found;
    };
    // The last key holds a terminating zero as its fifth character. A comparison that stopped at
    // the zero would wrongly match it with Name, so the length has to count as well.
    const Case cases[] = {
        {"Name", true},
        {"name", false},
        {"Nam", false},
        {CString("Name\0", 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.GetCharPtr());
        EXPECT_EQ(table.Find(c.key) != nullptr, c.found);
    }
}

// The hash of a byte from 0x80 up is above 2^31; the bucket must still be
// taken as an unsigned remainder.
TEST(HashTableTest, HighBytesHashIntoRange)
{
    CString items[] = {"\xE9", "\xFF\xFF", "caf\xE9"};
    CHashTable<CString> table(8191);
    for (CString& item : items)
        table.Insert(&item);
    for (CString& item : items)
        EXPECT_EQ(table.Find(item), &item);
}

TEST(HashTableTest, ForEachVisitsBucketsInOrderAndChainsNewestFirst)
{
    // With two buckets: a (5917) and c (6039) are odd, b (5978) even.
    CString items[] = {"a", "b", "c"};
    CHashTable<CString> table(2);
    for (CString& item : items)
        table.Insert(&item);
    std::vector<const CString*> visited;
    table.ForEach([&visited](const CString* item) { visited.push_back(item); });
    // Bucket 0 holds b alone. Bucket 1 got a and then c, and gives c first.
    EXPECT_EQ(visited, (std::vector<const CString*>{&items[1], &items[2], &items[0]}));
}

TEST(HashTableTest, RemoveAllEmptiesEveryChain)
{
    CString items[] = {"a", "b", "c"};
    CHashTable<CString> table(2);
    for (CString& item : items)
        table.Insert(&item);
    table.RemoveAll();
    EXPECT_EQ(table.GetSize(), 0);
    int visits = 0;
    table.ForEach([&visits](const CString*) { ++visits; });
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(table.Find("a"), nullptr);
    // The items are locals of this test; RemoveAll unlinks them and leaves their contents alone.
    EXPECT_EQ(items[0].GetLength(), 1) << "items are not freed";
}

// A text that no CString holds finds what the same key finds: the newest of
// equal keys, exactly matched, high bytes included.
TEST(HashTableTest, FindTextFindsWhatTheKeyFinds)
{
    CNamed older{"key", 1};
    CNamed newer{"key", 2};
    CNamed high{"\xe9t\xe9", 3};
    CNamedTable table(511);
    table.Insert(&older);
    table.Insert(&newer);
    table.Insert(&high);
    for (const char* key : {"key", "\xe9t\xe9", "Key", "ke", "keys", ""})
        EXPECT_EQ(table.FindText(key), table.Find(key)) << key;
    EXPECT_EQ(table.FindText("key"), &newer);
    EXPECT_EQ(table.FindText("\xe9t\xe9"), &high);
    // Both ways of hashing must agree on bytes from 0x80 up, or FindText would search another
    // bucket than the one the item was put in.
    EXPECT_EQ(CString::HashText("\xe9t\xe9"), CString("\xe9t\xe9").GetHash());
}

}  // namespace
