#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Indices in ascending order, each once, in one block: a mesh vertex's few
// neighbours and faces are walked far more often than they change, and are
// copied with the mesh.
class CSortedIndexSet
{
public:
    using const_iterator = std::vector<int>::const_iterator;

    const_iterator begin() const { return m_indices.begin(); }
    const_iterator end() const { return m_indices.end(); }
    std::size_t Size() const { return m_indices.size(); }
    bool IsEmpty() const { return m_indices.empty(); }
    bool Contains(int index) const { return std::binary_search(m_indices.begin(), m_indices.end(), index); }

    void Insert(int index)
    {
        const auto at = std::lower_bound(m_indices.begin(), m_indices.end(), index);
        if (at == m_indices.end() || *at != index)
            m_indices.insert(at, index);
    }
    void Erase(int index)
    {
        const auto at = std::lower_bound(m_indices.begin(), m_indices.end(), index);
        if (at != m_indices.end() && *at == index)
            m_indices.erase(at);
    }
    void Clear() { m_indices.clear(); }

    bool operator==(const CSortedIndexSet& other) const { return m_indices == other.m_indices; }

private:
    std::vector<int> m_indices;
};
