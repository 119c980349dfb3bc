#pragma once

#include <unordered_map>
#include <vector>

class CAIAgent;
class CCountry;
class CUnit;

// A country's units by the agent that controls them, each agent's in the
// country's order, so that an agent's hourly sorting need not walk all the
// country's units; made again in one walk once the units' command revision
// has moved on.
class CControlledUnits
{
public:
    const std::vector<CUnit*>& GetUnitsOf(const CCountry& country, const CAIAgent& agent);

private:
    void Rebuild(const CCountry& country);

    // Null until the first table is made.
    const CCountry* m_country = nullptr;
    unsigned long long m_revision = 0;
    // Looked up by agent only, never walked: its order cannot reach the game.
    std::unordered_map<const CAIAgent*, std::vector<CUnit*>> m_byAgent;
    const std::vector<CUnit*> m_none;
};
