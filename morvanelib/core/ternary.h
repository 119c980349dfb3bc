#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

// Ternary search tree from case-insensitive names to values; Null is what a
// lookup yields for an absent name. Names that differ only in letter case
// share one entry, and the nodes keep the letter case of the first insertion.
//
// A table filled from a whole data set collects its names in bulk mode and
// inserts them in a balanced order with Rebuild; until then they are absent.
template <typename T, T Null = T{}>
class CTernary
{
public:
    struct CNode
    {
        T value = Null;
        char split;
        CNode* lo = nullptr;
        CNode* hi = nullptr;
        CNode* eq = nullptr;
    };

    struct CRecord
    {
        T value;
        CString key;
        bool inserted = false;
    };

    CTernary() = default;
    CTernary(const CTernary&) = delete;
    CTernary& operator=(const CTernary&) = delete;

    virtual ~CTernary() { DeleteTree(m_root); }

    virtual T Find(const CString& key) const { return Find(key.GetCharPtr()); }

    // An empty key is never stored, so it is absent.
    virtual T Find(const char* key) const
    {
        const CNode* node = m_root;
        while (node && *key) {
            const int difference = Fold(*key) - Fold(node->split);
            if (difference < 0) {
                node = node->lo;
            } else if (difference > 0) {
                node = node->hi;
            } else {
                if (key[1] == '\0')
                    return node->value;
                ++key;
                node = node->eq;
            }
        }
        return Null;
    }

    virtual void SetBulkMode() { m_bulk = true; }

    // Ends bulk mode. Inserting the sorted names middle first keeps the lo/hi
    // branches of their first characters roughly balanced.
    virtual void Rebuild()
    {
        m_bulk = false;
        std::vector<CRecord*> records;
        records.reserve(m_rebuildList.GetSize());
        for (auto* node = m_rebuildList.GetHead(); node; node = node->next)
            records.push_back(&node->value);

        const int count = static_cast<int>(records.size());
        int start = count / 2;
        int step = (count + 1) / 2;
        while (step > 0) {
            for (int index = start; index < count; index += step)
                InsertRecord(*records[index]);
            start /= 2;
            step = step > 2 ? (step + 1) / 2 : step / 2;
        }
        for (CRecord* record : records)
            InsertRecord(*record);
        m_rebuildList.RemoveAll();
    }

    // Pending names are dropped with the tree; the bulk mode stays as it is.
    virtual void Clear()
    {
        DeleteTree(m_root);
        m_root = nullptr;
        m_rebuildList.RemoveAll();
        m_insertCount = 0;
    }

    virtual void Add(const CString& key, const T& value)
    {
        if (m_bulk)
            AddToRebuildList(key, value);
        else
            Insert(key, value);
    }

    // Frees the nodes only; owners free their values first (DeleteValues).
    virtual void DeleteTree(CNode* node)
    {
        if (!node)
            return;
        DeleteTree(node->eq);
        DeleteTree(node->lo);
        DeleteTree(node->hi);
        delete node;
    }

    // Replaces the value of an existing name without freeing the old one.
    // An empty key is ignored.
    void Insert(const CString& key, const T& value)
    {
        const char* rest = key.GetCharPtr();
        if (*rest == '\0')
            return;
        CNode** link = &m_root;
        for (;;) {
            if (!*link)
                *link = new CNode{.split = *rest};
            CNode* node = *link;
            const int difference = Fold(*rest) - Fold(node->split);
            if (difference < 0) {
                link = &node->lo;
            } else if (difference > 0) {
                link = &node->hi;
            } else if (rest[1] == '\0') {
                node->value = value;
                ++m_insertCount;
                return;
            } else {
                ++rest;
                link = &node->eq;
            }
        }
    }

    // Keeps the pending list sorted case-sensitively; equal keys stay in the
    // order in which they came.
    void AddToRebuildList(const CString& key, const T& value)
    {
        const CRecord record{value, key};
        for (auto* node = m_rebuildList.GetHead(); node; node = node->next) {
            if (key < node->value.key) {
                m_rebuildList.InsertBefore(record, node);
                return;
            }
        }
        m_rebuildList.AddTail(record);
    }

    // Visits the stored values in ascending order of their folded names, a
    // name before the names that extend it.
    template <typename TVisit>
    void Walk(TVisit&& visit) const
    {
        WalkNode(m_root, visit);
    }

    // For trees that own the objects their pointer values point to.
    void DeleteValues()
    {
        Walk([](T value) { delete value; });
    }

    int GetInsertCount() const { return m_insertCount; }

private:
    // Only A to Z fold, as in the C locale: the tree's shape and walk order
    // must not depend on the code page.
    static int Fold(char character)
    {
        const int code = static_cast<signed char>(character);
        return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    }

    template <typename TVisit>
    static void WalkNode(const CNode* node, TVisit& visit)
    {
        for (; node; node = node->hi) {
            WalkNode(node->lo, visit);
            if (node->value != Null)
                visit(node->value);
            WalkNode(node->eq, visit);
        }
    }

    void InsertRecord(CRecord& record)
    {
        if (record.inserted)
            return;
        Insert(record.key, record.value);
        record.inserted = true;
    }

    CNode* m_root = nullptr;
    bool m_bulk = false;
    int m_insertCount = 0;
    CList<CRecord> m_rebuildList;
};
