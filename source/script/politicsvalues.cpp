/*
 * Holds the lookups that the politics conditions and effects share, so that both treat a missing
 * ideology or minister alike.
 */
#include "source/script/politicsvalues.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/script/eventscope.h"

CIdeology* RulingIdeologyOf(const CCountry& country)
{
    CIdeology* ideology = country.GetRulingIdeology();
    // Callers can then test for null alone and need not know of the null ideology.
    return ideology && ideology->IsValid() ? ideology : nullptr;
}

CString IdeologyNameIn(const CIdeology* ideology, const CEventScope& scope)
{
    if (ideology && ideology->IsValid())
        return ideology->GetCountryName(scope.GetOwnCountry());
    return CString(kColourBad) + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_SUCH_IDEOLOGY") + kColourEnd;
}

CMinister* MinisterOfId(int id)
{
    // The sign is checked before the cast, which would turn -1 into 4294967295. An id of 0 gives
    // null as well.
    return id > 0 ? FindMinister(static_cast<unsigned int>(id)) : nullptr;
}

CIdeologyData& OrganisationOf(CCountry& country)
{
    return country.AccessIdeologyOrganization();
}

CIdeologyData& PopularityOf(CCountry& country)
{
    return country.AccessIdeologyPopularity();
}
