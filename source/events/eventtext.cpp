/*
 * Turns a text key into the finished text for a scope. FormatEventText looks the key up, attaches
 * a value to each variable name the scope can supply, and has the text put together at the end.
 * Most values are themselves keys and go through the same lookup, while a few are added as they
 * are. Variables of a missing country or province are mostly not attached at all.
 */
#include "source/events/eventtext.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/nameorempty.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/continent.h"
#include "source/map/province.h"
#include "source/map/region.h"
#include "source/script/eventscope.h"

namespace
{

CInternationalizedText Lookup(const CString& key)
{
    return GetText(CSourceLocation("eventwindow", __LINE__), key);
}

// For values that are text keys; a value that is already readable text goes through AddString
// instead.
void AddLookedUp(CInternationalizedText& text, const char* name, const CString& value)
{
    text.AddText(name, Lookup(value));
}

CString RulerTitleOf(const CCountry* country)
{
    return country ? country->GetRulerTitle() : CString();
}

// The scope's own country, else its province's controller.
CCountryTag CountryOfText(const CEventScope& scope)
{
    // The own country wins even if the scope also has a province. With neither, the result is the
    // null tag and the country variables are left out.
    if (!scope.GetOwnCountry().IsNull())
        return scope.GetOwnCountry();
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    return province ? province->GetController() : kNullCountryTag;
}

void AddCountry(CInternationalizedText& text, const CCountryTag& tag)
{
    AddLookedUp(text, "COUNTRY", tag.GetName());
    AddLookedUp(text, "COUNTRYNAME", tag.GetName());
    // May be null although the tag is set. The names come from the tag and need no country, but
    // the title and the capital do.
    const CCountry* country = tag.GetCountry();
    text.AddString("MONARCHTITLE", RulerTitleOf(country));
    text.AddString("COUNTRY_ADJ", tag.GetAdjective());
    const CProvince* capital = country ? FindScopeProvince(country->GetCapital()) : nullptr;
    AddLookedUp(text, "CAPITAL", NameOrEmpty(capital));
}

void AddProvince(CInternationalizedText& text, const CProvince& province, const CCountryTag& ownerTag)
{
    AddLookedUp(text, "PROVINCENAME", province.GetName());
    // A province can lie in several regions; the first in its list gives the name. Without one the
    // variable is still set, to an empty string.
    const auto* region = province.GetRegions().GetHead();
    if (region)
        AddLookedUp(text, "REGIONNAME", region->value->GetName());
    else
        text.AddString("REGIONNAME", CString());
    const CContinent* continent = province.GetContinent();
    text.AddString("CONTINENTNAME", NameOrEmpty(continent));
    // A null owner tag means the province's present owner; a caller passes another tag to have the
    // text name that country instead.
    const CCountryTag& owner = ownerTag.IsNull() ? province.GetOwner() : ownerTag;
    AddLookedUp(text, "OWNERNAME", owner.GetName());
}

} // namespace

CString FormatEventText(CEventScope scope, const CString& key, const CCountryTag& ownerTag)
{
    CInternationalizedText text = Lookup(key);
    const CCountryTag country = CountryOfText(scope);
    // The country of the scope's THIS, which can differ from the country the text speaks of,
    // chosen above.
    const CCountryTag& thisCountry = scope.GetThisScope().GetOwnCountry();
    if (!thisCountry.IsNull())
        AddLookedUp(text, "THISCOUNTRY", thisCountry.GetName());
    if (!scope.GetFromCountry().IsNull())
        AddLookedUp(text, "FROMCOUNTRY", scope.GetFromCountry().GetName());
    if (!country.IsNull())
        AddCountry(text, country);
    // The year's digits go through the lookup like the name keys.
    AddLookedUp(text, "YEAR", CString::FromInt(GetCurrentGameState().GetDate().GetYear()));
    if (const CProvince* province = FindScopeProvince(scope.GetProvince()))
        AddProvince(text, *province, ownerTag);
    return text.GetString(GetSettings()->GetGuiBlock());
}
