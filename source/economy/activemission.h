#pragma once

#include "morvanelib/core/string.h"
#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

// Stand-in until missions come: a country's running mission, kept as its
// saved block; a new one holds no mission. Without a mission database no
// mission succeeds, loses its target or is picked.
class CActiveMission : public CRawBlock
{
public:
    bool HasMission() const { return !IsEmpty(); }
    // The mission's key; empty until missions are read.
    CString GetKey() const { return CString(); }
    bool IsSuccessful() const { return false; }
    // Whether the country the mission aims at owns no land any more.
    bool IsOwnerGone() const { return false; }
    // The country the mission aims at.
    CCountryTag GetScopeCountry() const { return CCountryTag(); }
    void Execute() {}
    // Chooses a mission for the country other than the excluded one, or
    // leaves none.
    void PickNewMission(const CCountryTag&, const CString&) {}
};
