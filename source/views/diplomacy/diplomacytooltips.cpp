/*
 * Answers the tooltips of the alignment markers and the two neutrality labels. Each function
 * returns true when the widget is its own, which tells the caller to stop looking, and false to
 * let the search go on.
 */
#include "source/views/diplomacy/diplomacytooltips.h"

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/button.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/playercountry.h"

namespace
{

CString GetNeutralityEffects(const CCountry& country)
{
    return country.GetGlobalModifier().GetValueBreakdown(kModifierNeutralityChange, CFixedPoint(1));
}

} // namespace

bool GetAlignmentMarkerTooltip(CTextLine& line, const CString& name, const CGuiObject* widget,
                               const std::vector<CDiplomacyView::CAlignmentMarker>& markers)
{
    if (name != CString("alignment_button"))
        return false;
    for (const CDiplomacyView::CAlignmentMarker& marker : markers) {
        CCountry* country = marker.country.GetCountry();
        // The button test comes first because a marker without a button would otherwise match a
        // null widget.
        if (marker.button != nullptr && marker.button == widget && country != nullptr) {
            country->GetFactionDriftTooltip(line);
            return true;
        }
    }
    return false;
}

// Both labels return true even when the country they need has no record; the line then stays as
// the caller passed it.
bool GetNeutralityTooltip(CTextLine& line, const CString& name, const CCountryTag& selected)
{
    const CCountry* country = selected.GetCountry();
    if (name == CString("label_neutrality_value")) {
        if (country != nullptr)
            line.text = GetNeutralityEffects(*country);
        return true;
    }
    if (name != CString("label_our_neutrality_value"))
        return false;
    const CCountry* player = GetPlayerCountryRecord();
    if (player == nullptr)
        return true;
    // With no other country to compare, the player's own change is the main text; otherwise the
    // threat warning takes that place and the change moves to the second text.
    if (country == nullptr || country == player) {
        line.text = GetNeutralityEffects(*player);
        return true;
    }
    player->GetThreatWarningText(line.text, selected);
    line.second = GetNeutralityEffects(*player);
    return true;
}
