/*
 * Looks the tag letters up again at each call and treats a null tag as a country the scenario
 * lacks.
 */
#include "source/ai/aifixedtags.h"

#include "source/country/country.h"
#include "source/country/countrytag.h"

namespace
{

// Indexed by EAIFixedTag, so the order must match that enum.
const char* const kFixedTagLetters[kAIFixedTagCount] = {"SOV", "FRA", "BEL", "LUX", "GER"};

} // namespace

bool IsFixedTag(const CCountryTag& tag, EAIFixedTag which)
{
    const CCountryTag named = LookupCountryTag(kFixedTagLetters[which]);
    return !named.IsNull() && named == tag;
}

CCountry* GetFixedCountry(EAIFixedTag which)
{
    const CCountryTag named = LookupCountryTag(kFixedTagLetters[which]);
    return named.IsNull() ? nullptr : named.GetCountry();
}
