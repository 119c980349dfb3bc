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
    auto copy = std::make_unique<CStandInDiplomaticAction>(m_token);
    copy->m_block = m_block;
    return copy;
}
