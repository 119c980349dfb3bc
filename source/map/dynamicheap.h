#pragma once

#include <functional>
#include <utility>
#include <vector>

// A binary min-heap of payload pointers in the usual heap numbering (the
// root is 1, the children of k are 2k and 2k + 1), kept in one array so the
// tree grows and shrinks one position at a time without allocating. The key
// of a payload is its member `cost`. A new payload moves up while strictly
// below its parent; taking the minimum puts the last payload at the root and
// moves it towards the smaller child (the left one on equal keys) while that
// child is strictly smaller. Payloads belong to the caller.
template <typename T>
class CDynamicHeap
{
public:
    CDynamicHeap() = default;
    CDynamicHeap(const CDynamicHeap&) = delete;
    CDynamicHeap& operator=(const CDynamicHeap&) = delete;
    virtual ~CDynamicHeap() = default;

    virtual T* Top() const { return m_items.empty() ? nullptr : m_items.front(); }
    virtual int GetCount() const { return static_cast<int>(m_items.size()); }
    virtual bool IsEmpty() const { return m_items.empty(); }
    // The largest power of two not above the count: the first node of the
    // deepest row; 0 when empty.
    unsigned int GetLevel() const
    {
        if (m_items.empty())
            return 0;
        unsigned int level = 1;
        while (level * 2 <= m_items.size())
            level *= 2;
        return level;
    }

    virtual T* Pop()
    {
        if (m_items.empty())
            return nullptr;
        T* last = m_items.back();
        m_items.pop_back();
        if (m_items.empty())
            return last;
        T* top = m_items.front();
        SiftDown(last);
        return top;
    }

    virtual void RemoveAll() { m_items.clear(); }

    // The root, then its left subtree, then its right subtree.
    virtual void ForEach(const std::function<void(T*)>& visit) const { Visit(1, visit); }

    void Insert(T* payload)
    {
        m_items.push_back(payload);
        size_t node = m_items.size();
        while (node > 1 && Key(At(node / 2)) > Key(payload)) {
            At(node) = At(node / 2);
            node /= 2;
        }
        At(node) = payload;
    }

private:
    static auto Key(const T* payload) { return payload->cost; }

    // By heap number, from 1.
    T*& At(size_t node) { return m_items[node - 1]; }
    T* At(size_t node) const { return m_items[node - 1]; }

    void SiftDown(T* payload)
    {
        const size_t count = m_items.size();
        size_t node = 1;
        for (;;) {
            size_t child = 2 * node;
            if (child > count)
                break;
            if (child + 1 <= count && Key(At(child + 1)) < Key(At(child)))
                ++child;
            if (!(Key(At(child)) < Key(payload)))
                break;
            At(node) = At(child);
            node = child;
        }
        At(node) = payload;
    }

    void Visit(size_t node, const std::function<void(T*)>& visit) const
    {
        if (node > m_items.size())
            return;
        visit(At(node));
        Visit(2 * node, visit);
        Visit(2 * node + 1, visit);
    }

    std::vector<T*> m_items;
};
