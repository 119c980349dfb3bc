#include "source/game/gamestate.h"

// The intel levels come with their own part of the game; until then there is
// nothing to compute.
void CCurrentGameState::RecomputeIntel()
{
}

void CCurrentGameState::QueueRefresh(int provinceId)
{
    if (provinceId > 0)
        m_refreshQueue.push_back(provinceId);
    else if (provinceId == kRefreshAll)
        m_refreshQueue.push_front(kRefreshAll);
}

// The provinces' own refresh comes with the intel levels; a full pass asked
// for runs now.
void CCurrentGameState::RefreshQueuedIntel()
{
    if (!m_refreshQueue.empty() && m_refreshQueue.front() == kRefreshAll)
        RecomputeIntel();
    m_refreshQueue.clear();
}
