/*
 * Keeps the type token it was given and answers GetTypeToken with it. One constructor leaves both
 * countries null, the other dates the action today; Clone copies the held block too.
 */
#include "source/diplomacy/standindiplomaticaction.h"

#include "source/game/gamestate.h"

CStandInDiplomaticAction::CStandInDiplomaticAction(int token)
    : CDiplomaticAction(kNullCountryTag, kNullCountryTag, CKovDate(), PROPOSE, true), m_token(token)
{
}

CStandInDiplomaticAction::CStandInDiplomaticAction(int token, const CCountryTag& actor, const CCountryTag& recipient)
    : CDiplomaticAction(actor, recipient, GetCurrentGameState().GetDate(), PROPOSE, true), m_token(token)
{
}

std::unique_ptr<CDiplomaticAction> CStandInDiplomaticAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CStandInDiplomaticAction(*this));
}
