#include "source/economy/spypresence.h"

#include <algorithm>

void CSpyPresence::Reset()
{
    m_level = CFixedPoint();
    m_priority = 0;
    m_mission = 0;
    m_date = CKovDate();
}

void CSpyPresence::SetLevel(CFixedPoint level)
{
    m_level = std::clamp(level, CFixedPoint(0), CFixedPoint(10));
}
