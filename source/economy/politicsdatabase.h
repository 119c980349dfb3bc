#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"

// Key of a political item in its database's name table.
struct CPoliticsKey
{
    template <typename TItem>
    const CString& operator()(const TItem& item) const
    {
        return item.GetKey();
    }
};

// The items of one political kind: a name table of 511 buckets, where a key
// loaded twice finds the later item, and the items in load order, the kind's
// null item at index 0. The database owns its items but the null item, which
// belongs to its kind's getter and outlives every database.
template <typename TItem>
class CPoliticsDataBase
{
public:
    static constexpr unsigned int kBucketCount = 511;

    CPoliticsDataBase() = default;
    CPoliticsDataBase(const CPoliticsDataBase&) = delete;
    CPoliticsDataBase& operator=(const CPoliticsDataBase&) = delete;
    ~CPoliticsDataBase()
    {
        m_names.RemoveAll();
        for (int index = 1; index < m_items.GetSize(); ++index)
            delete m_items.GetAt(index);
    }

    void AddItem(TItem* item)
    {
        m_names.Insert(item);
        m_items.Add(item);
    }

    // Exact and case-sensitive; null when no item has the key.
    TItem* GetByName(const CString& key) const { return m_names.Find(key); }
    // The index must be below the count.
    TItem* GetByIndex(int index) const { return m_items.GetAt(index); }
    int GetCount() const { return m_items.GetSize(); }

private:
    CHashTable<TItem, CPoliticsKey> m_names{kBucketCount};
    CArray<TItem*> m_items;
};
