#pragma once

class CCountry;
class CCountryTag;

// The countries some AI rules name outright.
enum EAIFixedTag
{
    kAITagSoviets,
    kAITagFrance,
    kAITagBelgium,
    kAITagLuxembourg,
    kAITagGermany,
    kAIFixedTagCount,
};

// False when the scenario has no country of the fixed tag.
bool IsFixedTag(const CCountryTag& tag, EAIFixedTag which);
// Null when the scenario has no such country.
CCountry* GetFixedCountry(EAIFixedTag which);
