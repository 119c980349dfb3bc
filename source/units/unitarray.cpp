/*
 * Keeps a list's units as an array between calls; one object must serve one list, since the test
 * below does not compare which list it gets.
 */
#include "source/units/unitarray.h"

#include "source/units/unit.h"

const std::vector<CUnit*>& CUnitArray::Of(const CList<CUnit*>& units)
{
    if (m_kept && m_revision == CUnit::GetCommandRevision() && static_cast<int>(m_units.size()) == units.GetSize())
        return m_units;
    m_units.clear();
    for (const auto* node = units.GetHead(); node; node = node->next)
        m_units.push_back(node->value);
    m_revision = CUnit::GetCommandRevision();
    m_kept = !units.IsWalking();
    return m_units;
}
