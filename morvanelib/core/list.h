#pragma once

#include <new>
#include <type_traits>

// Doubly linked list that survives removal of any node while it is walked.
//
// A caller whose visits may remove nodes calls BeginWalk, follows `next` from
// GetHead (taking the next node before calling out) and calls RemoveMarked
// afterwards. Between the two every removal only marks the node `deleted`:
// marked nodes stay linked, counted, visited and found until RemoveMarked.
// Nested walks are counted, so only the outermost RemoveMarked frees nodes
// and no walk is left holding a freed node.
template <typename T>
class CList
{
public:
    struct CNode
    {
        T value;
        CNode* prev = nullptr;
        CNode* next = nullptr;
        bool deleted = false;
    };

    CList() = default;
    CList(const CList& other) { AppendAll(other); }
    ~CList() { RemoveAll(); }

    // The list's own nodes take the other's values in turn, so that a list
    // assigned one of the same length allocates nothing; the nodes beyond the
    // other's are freed, and those it lacks are made.
    CList& operator=(const CList& other)
    {
        if (this != &other) {
            m_walkDepth = 0;
            CNode* node = m_head;
            const CNode* source = other.m_head;
            for (; node && source; node = node->next, source = source->next) {
                node->value = source->value;
                node->deleted = false;
            }
            if (node) {
                m_tail = node->prev;
                (m_tail ? m_tail->next : m_head) = nullptr;
                for (; node; node = FreeNext(node))
                    --m_count;
            }
            for (; source; source = source->next)
                AddTail(source->value);
        }
        return *this;
    }

    CNode* AddTail(const T& value) { return Link(value, m_tail, nullptr); }
    CNode* AddHead(const T& value) { return Link(value, nullptr, m_head); }

    CNode* InsertBefore(const T& value, CNode* position)
    {
        if (position == m_head)
            return AddHead(value);
        return Link(value, position->prev, position);
    }

    CNode* InsertAfter(const T& value, CNode* position)
    {
        if (!position || position == m_tail)
            return AddTail(value);
        return Link(value, position, position->next);
    }

    CNode* Find(const T& value) const
    {
        for (CNode* node = m_head; node; node = node->next) {
            if (node->value == value)
                return node;
        }
        return nullptr;
    }

    bool Contains(const T& value) const { return Find(value) != nullptr; }
    bool Remove(const T& value) { return RemoveNode(Find(value)); }

    // Every node holding the value, also while the list is walked.
    void RemoveEvery(const T& value)
    {
        for (CNode* node = m_head; node;) {
            CNode* next = node->next;
            if (!node->deleted && node->value == value)
                RemoveNode(node);
            node = next;
        }
    }

    bool RemoveNode(CNode* node)
    {
        if (!node)
            return false;
        if (IsWalking())
            node->deleted = true;
        else
            Unlink(node);
        return true;
    }

    // Moves the node to just after the position (to the head when the
    // position is null) without allocating. Not while the list is walked: a
    // walker could visit the node twice or miss nodes.
    void MoveAfter(CNode* node, CNode* position)
    {
        if (node == position || node->prev == position)
            return;
        Detach(node);
        Attach(node, position, position ? position->next : m_head);
    }

    bool RemoveHead() { return RemoveNode(m_head); }
    bool RemoveTail() { return RemoveNode(m_tail); }

    T& GetHeadData() { return m_head->value; }
    const T& GetHeadData() const { return m_head->value; }
    T& GetTailData() { return m_tail->value; }
    const T& GetTailData() const { return m_tail->value; }

    CNode* GetHead() const { return m_head; }
    CNode* GetTail() const { return m_tail; }
    bool IsEmpty() const { return m_count == 0; }
    int GetSize() const { return m_count; }

    void BeginWalk() { ++m_walkDepth; }
    bool IsWalking() const { return m_walkDepth > 0; }

    // Ends a walk; the outermost one frees every node marked during it.
    void RemoveMarked()
    {
        if (m_walkDepth > 0)
            --m_walkDepth;
        if (IsWalking())
            return;
        for (CNode* node = m_head; node;) {
            CNode* next = node->next;
            if (node->deleted)
                Unlink(node);
            node = next;
        }
    }

    // Frees the nodes; an ongoing walk stays a walk.
    void RemoveAll()
    {
        FreeChain(m_head);
        FreeChain(m_spare);
        m_head = m_tail = m_spare = nullptr;
        m_count = 0;
    }

    // Empties the list without a walk over its nodes, which wait for the
    // values added next: for a list of plain values emptied and filled
    // again every hour, whose nodes lie all over memory.
    void RemoveAllKeepingNodes()
    {
        static_assert(std::is_trivially_destructible_v<T>, "a kept node keeps its value");
        if (m_tail) {
            m_tail->next = m_spare;
            m_spare = m_head;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    // For lists that own the objects their pointers point to.
    void DeleteAll()
    {
        for (CNode* node = m_head; node; node = node->next)
            delete node->value;
        RemoveAll();
    }

    // Marked nodes are copied too: they are still part of the list. Stops at
    // the other's present tail, so a list can append itself once.
    void AppendAll(const CList& other)
    {
        const CNode* last = other.m_tail;
        for (const CNode* node = other.m_head; node; node = node->next) {
            AddTail(node->value);
            if (node == last)
                break;
        }
    }

private:
    CNode* Link(const T& value, CNode* prev, CNode* next)
    {
        CNode* node = MakeNode(value);
        Attach(node, prev, next);
        ++m_count;
        return node;
    }

    CNode* MakeNode(const T& value)
    {
        CNode* node = m_spare;
        if (!node)
            return new CNode{value};
        m_spare = node->next;
        return new (node) CNode{value};
    }

    // Frees the node and answers the one after it.
    static CNode* FreeNext(CNode* node)
    {
        CNode* next = node->next;
        delete node;
        return next;
    }

    static void FreeChain(CNode* node)
    {
        while (node) {
            CNode* next = node->next;
            delete node;
            node = next;
        }
    }

    void Unlink(CNode* node)
    {
        Detach(node);
        delete node;
        --m_count;
    }

    void Attach(CNode* node, CNode* prev, CNode* next)
    {
        node->prev = prev;
        node->next = next;
        (prev ? prev->next : m_head) = node;
        (next ? next->prev : m_tail) = node;
    }

    void Detach(CNode* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
    }

    CNode* m_head = nullptr;
    CNode* m_tail = nullptr;
    // Nodes of RemoveAllKeepingNodes, linked by `next`.
    CNode* m_spare = nullptr;
    int m_count = 0;
    int m_walkDepth = 0;
};

// Keeps a list in ascending order of key(value): inserts the value after the
// last element whose key is not greater, or nothing when an element has the
// same key already. Walks from the tail, so appending in order is quick.
template <typename T, typename TKey>
bool InsertInKeyOrder(CList<T>& list, const T& value, TKey key)
{
    auto* node = list.GetTail();
    while (node && key(node->value) > key(value))
        node = node->prev;
    if (node && key(node->value) == key(value))
        return false;
    if (node)
        list.InsertAfter(value, node);
    else
        list.AddHead(value);
    return true;
}
