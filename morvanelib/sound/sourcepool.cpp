/*
 * Shares OpenAL sources among copies of sounds. Acquire tries a freed source, then a new one, then
 * one whose playback has stopped. Each entry keeps a pointer to its owner's index field, so that
 * field must stay at its address until Release or Reclaim sets it to -1.
 */
#include "morvanelib/sound/sourcepool.h"

#include <AL/al.h>

CSourcePool::CSourcePool(int reserve)
{
    m_entries.reserve(reserve);
    m_free.reserve(reserve);
}

CSourcePool::~CSourcePool()
{
    for (const CEntry& entry : m_entries)
        alDeleteSources(1, &entry.source);
}

bool CSourcePool::Acquire(int& owner)
{
    if (owner >= 0)
        return true;
    int index = -1;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = Grow();
        if (index < 0)
            index = Reclaim();
        if (index < 0)
            return false;
    }
    m_entries[index].owner = &owner;
    owner = index;
    return true;
}

void CSourcePool::Release(int& owner)
{
    if (owner < 0)
        return;
    CEntry& entry = m_entries[owner];
    alSourceStop(entry.source);
    alSourcei(entry.source, AL_BUFFER, 0);
    entry.owner = nullptr;
    m_free.push_back(owner);
    owner = -1;
}

int CSourcePool::Grow()
{
    // Clears an older error, so that the check below sees only that of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return -1;
    m_entries.push_back({source, nullptr});
    return static_cast<int>(m_entries.size()) - 1;
}

// Runs only when the free list is empty, so each entry has an owner to notify. A source taken but
// not yet started counts as reclaimable too.
int CSourcePool::Reclaim()
{
    const int count = static_cast<int>(m_entries.size());
    for (int step = 0; step < count; ++step) {
        const int index = (m_reclaimCursor + step) % count;
        CEntry& entry = m_entries[index];
        // If the query fails, the source counts as busy.
        ALint state = AL_PLAYING;
        alGetSourcei(entry.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED)
            continue;
        m_reclaimCursor = (index + 1) % count;
        alSourcei(entry.source, AL_BUFFER, 0);
        *entry.owner = -1;
        return index;
    }
    return -1;
}
