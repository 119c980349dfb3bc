#pragma once

#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"

// Stand-in until factions come: a name and a leader. The null faction, the
// faction of every country so far, has neither and is no real faction.
class CFaction
{
public:
    CFaction() = default;
    CFaction(const CString& name, const CCountryTag& leader) : m_name(name), m_leader(leader) {}
    virtual ~CFaction() = default;

    bool IsValid() const { return !m_name.IsEmpty(); }
    const CString& GetName() const { return m_name; }
    // The name of the country modifier that draws a country towards the
    // faction.
    CString GetAlignTowardsKey() const { return "align_towards_" + m_name; }
    // The null tag while the faction has no members.
    const CCountryTag& GetFactionLeader() const { return m_leader; }

private:
    CString m_name;
    CCountryTag m_leader;
};

CFaction* GetNullFaction();
