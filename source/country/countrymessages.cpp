/*
 * Tells whether a tag is the local player's and copies that country's text variables for use in
 * messages.
 */
#include "source/country/countrymessages.h"

#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

bool IsLocalPlayerCountry(const CCountryTag& tag)
{
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    // A null tag is never local, even when the player's own tag is null.
    return state && !tag.IsNull() && state->GetPlayerCountry() == tag;
}

CMessageVariables GetLocalPlayerVariables(bool ministersOnly)
{
    CMessageVariables variables;
    CCountry* local = GetCommandCountry(GetCurrentGameState().GetPlayerCountry());
    if (!local)
        return variables;
    // This empties the country's stored variables, so the call is not a mere read.
    if (ministersOnly)
        local->ClearTextVariables();
    const CCountry::CTextVariableList& list =
        ministersOnly ? local->AddMinisterTextVariables() : local->GetTextVariables();
    for (const auto* node = list.GetHead(); node; node = node->next)
        variables.push_back(node->value);
    return variables;
}
