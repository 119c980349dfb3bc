/*
 * Groups one country's units by controlling agent and rebuilds the grouping only when another
 * country is asked for or the command revision has moved. A returned list stays valid until the
 * next rebuild clears the table.
 */
#include "source/ai/controlledunits.h"

#include "source/country/country.h"
#include "source/units/unit.h"

const std::vector<CUnit*>& CControlledUnits::GetUnitsOf(const CCountry& country, const CAIAgent& agent)
{
    if (m_country != &country || m_revision != CUnit::GetCommandRevision())
        Rebuild(country);
    const auto found = m_byAgent.find(&agent);
    return found != m_byAgent.end() ? found->second : m_none;
}

void CControlledUnits::Rebuild(const CCountry& country)
{
    m_byAgent.clear();
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        if (const CAIAgent* agent = node->value->GetControllingAIUnit())
            m_byAgent[agent].push_back(node->value);
    }
    m_country = &country;
    m_revision = CUnit::GetCommandRevision();
}
