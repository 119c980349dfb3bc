#pragma once

#include "source/country/countrytag.h"

// How one country judges another's military strength through its spies: the
// more of them there, the surer the judgement. The judgement draws from the
// game state's AI generator, so only the AI uses it. Lua calls it
// "CAIIntel".
class CAIIntel
{
public:
    // Reads our spy level in their country once.
    CAIIntel(const CCountryTag& ours, const CCountryTag& theirs);

    // Our spy level there over 10.
    float GetFactor() const { return m_factor; }
    // 1.2 less the factor, within 0.2 and 1.0.
    float GetUncertaintyFactor() const { return m_uncertainty; }
    // Their own spies at home over 10.
    float GetTheirFactor() const;
    // Our spy level there is below 1.
    bool HasNoIntel() const;
    float CalculateOurMilitaryStrength() const;
    // The strength of the units we see, and that of the others with noise
    // that shrinks with the uncertainty: one draw per unit and one more.
    float CalculateTheirPercievedMilitaryStrengh() const;

private:
    CCountryTag m_ours;
    CCountryTag m_theirs;
    float m_factor = 0.0f;
    float m_uncertainty = 1.0f;
};
