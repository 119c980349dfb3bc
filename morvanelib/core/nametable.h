#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "morvanelib/core/string.h"

// A table from case-insensitive names to values, for the children of a
// window: the lookups of CTernary (only A to Z fold, an empty name is never
// stored, adding a stored name replaces its value) without a node for every
// letter. Names sit in one array, found through an open-addressed index of
// their folded hashes.
template <typename T>
class CNameTable
{
public:
    T Find(const CString& name) const { return Find(name.GetCharPtr()); }

    T Find(const char* name) const
    {
        if (m_index.empty() || *name == '\0')
            return T{};
        const std::uint32_t hash = FoldedHash(name);
        for (std::size_t slot = hash & Mask(); m_index[slot] != kFree; slot = (slot + 1) & Mask()) {
            const CEntry& entry = m_entries[m_index[slot]];
            if (entry.hash == hash && FoldedEqual(entry.name.GetCharPtr(), name))
                return entry.value;
        }
        return T{};
    }

    void Add(const CString& name, const T& value)
    {
        if (name.IsEmpty())
            return;
        Reserve(m_entries.size() + 1);
        const std::uint32_t hash = FoldedHash(name.GetCharPtr());
        std::size_t slot = hash & Mask();
        for (; m_index[slot] != kFree; slot = (slot + 1) & Mask()) {
            CEntry& entry = m_entries[m_index[slot]];
            if (entry.hash == hash && FoldedEqual(entry.name.GetCharPtr(), name.GetCharPtr())) {
                entry.value = value;
                return;
            }
        }
        m_index[slot] = static_cast<std::uint32_t>(m_entries.size());
        m_entries.push_back({hash, name, value});
    }

    // Room for that many names without growing.
    void Reserve(std::size_t count)
    {
        m_entries.reserve(count);
        if (count * 2 <= m_index.size())
            return;
        std::size_t size = kMinimumIndex;
        while (size < count * 2)
            size *= 2;
        m_index.assign(size, kFree);
        for (std::size_t stored = 0; stored < m_entries.size(); ++stored) {
            std::size_t slot = m_entries[stored].hash & Mask();
            while (m_index[slot] != kFree)
                slot = (slot + 1) & Mask();
            m_index[slot] = static_cast<std::uint32_t>(stored);
        }
    }

    void Clear()
    {
        m_entries.clear();
        m_index.clear();
    }

private:
    struct CEntry
    {
        std::uint32_t hash;
        CString name;
        T value;
    };

    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    static constexpr std::size_t kMinimumIndex = 8;

    static char Fold(char character) { return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character; }

    // FNV-1a over the folded bytes.
    static std::uint32_t FoldedHash(const char* name)
    {
        std::uint32_t hash = 2166136261u;
        for (; *name != '\0'; ++name)
            hash = (hash ^ static_cast<unsigned char>(Fold(*name))) * 16777619u;
        return hash;
    }

    static bool FoldedEqual(const char* left, const char* right)
    {
        for (; *left != '\0' && Fold(*left) == Fold(*right); ++left, ++right) {
        }
        return Fold(*left) == Fold(*right);
    }

    std::size_t Mask() const { return m_index.size() - 1; }

    std::vector<CEntry> m_entries;
    std::vector<std::uint32_t> m_index;
};
