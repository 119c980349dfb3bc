#pragma once

#include <vector>

// The OpenAL sources of the sound effects. A copy of a sound takes one when
// it first plays and keeps it; the pool grows by one source whenever none is
// free, and once the device makes no more, it takes back the source of a
// copy that has stopped. An owner is the field of a copy that holds its
// source's index in the pool, -1 without one.
class CSourcePool
{
public:
    explicit CSourcePool(int reserve);
    ~CSourcePool();
    CSourcePool(const CSourcePool&) = delete;
    CSourcePool& operator=(const CSourcePool&) = delete;

    // The owner's source, taking one when it has none; false when there is
    // none to be had.
    bool Acquire(int& owner);
    // Stops the owner's source, detaches its buffer and frees it.
    void Release(int& owner);
    unsigned int GetSource(int index) const { return m_entries[index].source; }

private:
    struct CEntry
    {
        unsigned int source;
        int* owner;
    };

    int Grow();
    int Reclaim();

    std::vector<CEntry> m_entries;
    std::vector<int> m_free;
    // Where the search for a stopped source resumes, so that the one taken
    // back is not always the first.
    int m_reclaimCursor = 0;
};
