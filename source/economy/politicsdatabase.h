#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

// One line of a political database's load on the setup channel:
// kind " #" index " tag = " key " name = " name, then the suffix.
void LogPoliticalItem(const char* kind, int index, const CString& key, const CString& name,
                      const CString& suffix = CString());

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

    // The entries "key = { ... }" of a file, after the null item at index 0:
    // each is made by make(key, index), takes its place and reads its block.
    template <typename TMake>
    void LoadEntries(CTokenReader& reader, TItem* nullItem, TMake make)
    {
        AddItem(nullItem);
        while (NextBlockEntry(reader)) {
            TItem* item = make(CString(reader.GetKey().text), GetCount());
            AddItem(item);
            reader.ReadObject(item);
        }
    }

    // A line per item, the null item's included.
    void LogItems(const char* kind) const
    {
        for (int index = 0; index < GetCount(); ++index)
            LogPoliticalItem(kind, index, GetByIndex(index)->GetKey(), GetByIndex(index)->GetName());
    }

    // Exact and case-sensitive; null when no item has the key.
    TItem* GetByName(const CString& key) const { return m_names.Find(key); }
    // The index must be below the count.
    TItem* GetByIndex(int index) const { return m_items.GetAt(index); }
    int GetCount() const { return m_items.GetSize(); }
    const CArray<TItem*>& GetItems() const { return m_items; }

private:
    CHashTable<TItem, CPoliticsKey> m_names{kBucketCount};
    CArray<TItem*> m_items;
};
