#pragma once

#include <functional>

// A binary min-heap of payload pointers built from linked nodes: the node
// numbers follow the usual heap numbering (the root is 1, the children of k
// are 2k and 2k + 1), so the tree grows and shrinks one node at a time. The
// key of a payload is its member `cost`; equal keys are never swapped, so
// the heap pops them in the order the sifts leave them. Payloads belong to
// the caller.
template <typename T>
class CDynamicHeap
{
public:
    CDynamicHeap() = default;
    CDynamicHeap(const CDynamicHeap&) = delete;
    CDynamicHeap& operator=(const CDynamicHeap&) = delete;
    virtual ~CDynamicHeap() { RemoveAll(); }

    virtual T* Top() const { return m_root ? m_root->payload : nullptr; }
    virtual int GetCount() const { return m_count; }
    virtual bool IsEmpty() const { return m_count == 0; }
    // The largest power of two not above the count: the first node of the
    // deepest row; 0 when empty.
    unsigned int GetLevel() const { return m_level; }

    virtual T* Pop()
    {
        if (m_count == 0)
            return nullptr;
        T* last = RemoveLast();
        if (!m_root)
            return last;
        T* top = m_root->payload;
        SiftDown(last);
        return top;
    }

    virtual void RemoveAll()
    {
        while (m_root)
            RemoveLast();
    }

    // The root, then its left subtree, then its right subtree.
    virtual void ForEach(const std::function<void(T*)>& visit) const { Visit(m_root, visit); }

    void Insert(T* payload)
    {
        if (!m_root) {
            m_count = 1;
            m_level = 1;
            m_root = new CNode{payload};
            return;
        }
        ++m_count;
        if (static_cast<unsigned int>(m_count) >= 2 * m_level)
            m_level *= 2;
        CNode* path[kMaxDepth];
        const int depth = PathTo(m_count, path);
        CNode*& link = m_count % 2 == 0 ? path[depth - 1]->left : path[depth - 1]->right;
        link = new CNode{payload};
        path[depth] = link;
        for (int index = depth - 1; index >= 0; --index) {
            if (!(Key(path[index]->payload) > Key(path[index + 1]->payload)))
                break;
            std::swap(path[index]->payload, path[index + 1]->payload);
        }
    }

private:
    struct CNode
    {
        T* payload;
        CNode* left = nullptr;
        CNode* right = nullptr;
    };

    static constexpr int kMaxDepth = 33;

    static auto Key(const T* payload) { return payload->cost; }

    // Fills path with the nodes from the root down to the parent of node k
    // and answers how many there are.
    int PathTo(int k, CNode** path) const
    {
        unsigned int base = m_level;
        unsigned int span = m_level;
        const unsigned int target = static_cast<unsigned int>(k);
        int depth = 0;
        CNode* node = m_root;
        while (span > 1) {
            path[depth++] = node;
            span /= 2;
            if (target < base + span) {
                node = node->left;
            } else {
                node = node->right;
                base += span;
            }
        }
        return depth;
    }

    T* RemoveLast()
    {
        T* payload = nullptr;
        if (m_count == 1) {
            payload = m_root->payload;
            delete m_root;
            m_root = nullptr;
        } else {
            CNode* path[kMaxDepth];
            const int depth = PathTo(m_count, path);
            CNode*& link = m_count % 2 == 0 ? path[depth - 1]->left : path[depth - 1]->right;
            payload = link->payload;
            delete link;
            link = nullptr;
        }
        --m_count;
        if (static_cast<unsigned int>(m_count) < m_level)
            m_level /= 2;
        return payload;
    }

    void SiftDown(T* payload)
    {
        CNode* node = m_root;
        for (;;) {
            CNode* child = node->left;
            if (node->right && Key(node->right->payload) < Key(node->left->payload))
                child = node->right;
            if (!child || !(Key(child->payload) < Key(payload)))
                break;
            node->payload = child->payload;
            node = child;
        }
        node->payload = payload;
    }

    static void Visit(const CNode* node, const std::function<void(T*)>& visit)
    {
        if (!node)
            return;
        visit(node->payload);
        Visit(node->left, visit);
        Visit(node->right, visit);
    }

    CNode* m_root = nullptr;
    int m_count = 0;
    unsigned int m_level = 0;
};
