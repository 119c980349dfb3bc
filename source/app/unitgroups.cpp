/*
 * Keeps lists of unit ids under ten numbers, bounds-checking the number on storing and reading.
 */
#include "source/app/unitgroups.h"

#include <algorithm>

void CUnitGroups::Store(int group, const std::vector<CID>& ids)
{
    if (IsGroup(group) && !ids.empty())
        m_groups[group] = ids;
}

const std::vector<CID>& CUnitGroups::Get(int group) const
{
    // Get returns a reference, so the empty answer must outlive the call.
    static const std::vector<CID> kNone;
    return IsGroup(group) ? m_groups[group] : kNone;
}

int CUnitGroups::FindGroup(const CID& id) const
{
    for (int group = 0; group < kGroupCount; ++group) {
        if (std::find(m_groups[group].begin(), m_groups[group].end(), id) != m_groups[group].end())
            return group;
    }
    return -1;
}
