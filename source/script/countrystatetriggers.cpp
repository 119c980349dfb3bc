/*
 * Tests and describes whether the scope's own country is led by the AI or governs from exile. Each
 * test compares the state with the scripted value, and both descriptions choose their key through
 * one shared helper.
 */
#include "source/script/countrystatetriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"

namespace
{

// A yes/no line takes its "not" key when the negation equals the value.
CString GetStateText(bool negated, bool value, const char* notKey, const char* key)
{
    // For value true, the "not" key is taken when negated; for value false, when not negated.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), negated == value ? notKey : key);
}

} // namespace

bool CIsAiTrigger::IsTrue(CEventScope& scope)
{
    const CCountryTag& tag = scope.GetOwnCountry();
    // The null tag is ruled out first, since otherwise a scope without a country could match the
    // value "no".
    return !tag.IsNull() && GetCurrentGameState().IsAIControlled(tag) == m_value;
}

CString CIsAiTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return GetStateText(negated, m_value, "IS_NOT_AI", "IS_AI") + "\n";
}

bool CIsGovernmentInExileTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    return country && country->IsGovernmentInExile() == m_value;
}

CString CIsGovernmentInExileTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    return CString(kColourNeutral) + scope.GetOwnCountry().GetName() + " " + kColourEnd +
           GetStateText(negated, m_value, "IS_NOT_IN_EXILE", "IS_IN_EXILE") + "\n";
}
