#include "source/views/diplomacy/diplomacydialog.h"

#include "morvanelib/net/command.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"

CDiplomacyDialog::CDiplomacyDialog(std::unique_ptr<CDiplomaticAction> proposal, const CKovDate& expiry,
                                   bool declineWhenInvalid)
    : m_proposal(std::move(proposal)), m_expiry(expiry), m_declineWhenInvalid(declineWhenInvalid)
{
}

CDiplomacyDialog::~CDiplomacyDialog() = default;

bool CDiplomacyDialog::Update()
{
    if (!m_answered &&
        (m_expiry < GetCurrentGameState().GetDate() || (m_declineWhenInvalid && !m_proposal->IsValid())))
        Decline();
    return !m_answered;
}

void CDiplomacyDialog::Answer(bool agree)
{
    if (m_answered)
        return;
    m_answered = true;
    m_proposal->SetType(agree ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE);
    GetCurrentGameState().Post(m_proposal->CreateCommand());
}
