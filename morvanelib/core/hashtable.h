#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "morvanelib/core/string.h"

// Key of a table whose items are their own keys (a table of CString).
struct CItemIsKey
{
    template <typename TItem>
    const TItem& operator()(const TItem& item) const
    {
        return item;
    }
};

inline unsigned int GetKeyHash(const CString& key)
{
    return key.GetHash();
}

// Hash table of item pointers in chained buckets; the items are not owned.
// TKeyOf yields the key held inside an item. A key type needs operator== and
// a GetKeyHash overload beside it. The bucket count is fixed: the table never
// rehashes, so every machine walks it in the same order.
template <typename TItem, typename TKeyOf = CItemIsKey>
class CHashTable
{
public:
    using CKey = std::remove_cvref_t<std::invoke_result_t<TKeyOf, const TItem&>>;

    struct CEntry
    {
        TItem* item;
        CEntry* next;
    };

    explicit CHashTable(unsigned int bucketCount)
        : m_bucketCount(bucketCount), m_buckets(new CEntry*[bucketCount]())
    {
    }

    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    ~CHashTable()
    {
        RemoveAll();
        delete[] m_buckets;
    }

    // An equal key already present is kept; the newest item is found first.
    void Insert(TItem* item)
    {
        CEntry*& head = Bucket(TKeyOf{}(*item));
        head = new CEntry{item, head};
        ++m_count;
    }

    TItem* Find(const CKey& key) const
    {
        for (const CEntry* entry = Bucket(key); entry; entry = entry->next) {
            if (TKeyOf{}(*entry->item) == key)
                return entry->item;
        }
        return nullptr;
    }

    // Find for a table of CString keys, given the text of a key that no
    // CString holds: the same bucket and the same item.
    TItem* FindText(std::string_view key) const
    {
        static_assert(std::is_same_v<CKey, CString>, "a table of texts");
        for (const CEntry* entry = m_buckets[CString::HashText(key) % m_bucketCount]; entry; entry = entry->next) {
            if (TKeyOf{}(*entry->item).Equals(key))
                return entry->item;
        }
        return nullptr;
    }

    bool Remove(const CKey& key)
    {
        return RemoveFirst(key, [&key](const TItem* item) { return TKeyOf{}(*item) == key; });
    }

    // Removes the entry of this very item, also where a newer item of the same
    // key shadows it.
    bool RemoveItem(const TItem* item)
    {
        return RemoveFirst(TKeyOf{}(*item), [item](const TItem* candidate) { return candidate == item; });
    }

    // Buckets in index order, each chain from its newest entry.
    template <typename TFunction>
    void ForEach(TFunction&& function) const
    {
        for (unsigned int index = 0; index < m_bucketCount; ++index) {
            for (const CEntry* entry = m_buckets[index]; entry; entry = entry->next)
                function(entry->item);
        }
    }

    // An empty table's buckets need no walk: most tables of a game stay empty.
    void RemoveAll()
    {
        if (m_count == 0)
            return;
        for (unsigned int index = 0; index < m_bucketCount; ++index) {
            for (CEntry* entry = m_buckets[index]; entry;) {
                CEntry* next = entry->next;
                delete entry;
                entry = next;
            }
            m_buckets[index] = nullptr;
        }
        m_count = 0;
    }

    int GetSize() const { return m_count; }

private:
    template <typename TMatch>
    bool RemoveFirst(const CKey& key, TMatch matches)
    {
        for (CEntry** link = &Bucket(key); *link; link = &(*link)->next) {
            CEntry* entry = *link;
            if (matches(entry->item)) {
                *link = entry->next;
                delete entry;
                --m_count;
                return true;
            }
        }
        return false;
    }

    CEntry*& Bucket(const CKey& key) const { return m_buckets[GetKeyHash(key) % m_bucketCount]; }

    int m_count = 0;
    unsigned int m_bucketCount;
    CEntry** m_buckets;
};
