#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

// Growable contiguous array whose element access is checked: a bad index or
// range throws std::out_of_range and never touches memory outside the array.
// Capacity grows by half of itself, or to the size needed when that is more.
template <typename T>
class CArray
{
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }

    const T& GetAt(int index) const
    {
        CheckIndex(index);
        return m_items[index];
    }

    void SetAt(int index, const T& value)
    {
        CheckIndex(index);
        m_items[index] = value;
    }

    // The element itself, checked as GetAt, to change in place rather than
    // through a copy; the reference holds until the array changes its size.
    T& GetAtForUpdate(int index)
    {
        CheckIndex(index);
        return m_items[index];
    }

    // Values are taken by copy: they may be elements that growing moves.
    void Add(T value)
    {
        Grow(m_items.size() + 1);
        m_items.push_back(std::move(value));
    }

    void InsertAt(int index, T value)
    {
        CheckRange(index, 0);
        Grow(m_items.size() + 1);
        m_items.insert(m_items.begin() + index, std::move(value));
    }

    void SetSize(int size, T fill = T())
    {
        if (size < 0)
            throw std::out_of_range("CArray: negative size");
        Grow(size);
        m_items.resize(size, fill);
    }

    // Room for that many elements, so that adding up to them allocates no
    // more; the size stays.
    void Reserve(int size)
    {
        if (size > 0)
            Grow(static_cast<size_t>(size));
    }

    void RemoveAt(int index, int count = 1)
    {
        CheckRange(index, count);
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

    void RemoveAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= GetSize())
            throw std::out_of_range("CArray: index out of range");
    }

    // The range may end at the size; count 0 names a position.
    void CheckRange(int index, int count) const
    {
        if (index < 0 || count < 0 || count > GetSize() - index)
            throw std::out_of_range("CArray: range out of range");
    }

    void Grow(size_t needed)
    {
        const size_t capacity = m_items.capacity();
        if (needed > capacity)
            m_items.reserve(std::max(capacity + capacity / 2, needed));
    }

    std::vector<T> m_items;
};
