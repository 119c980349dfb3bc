#pragma once

#include <memory>

#include "source/app/updateable.h"
#include "source/game/kovdate.h"

class CDiplomaticAction;

// An incoming offer waiting for the local player's answer, over a copy of
// the proposal. Stands for the offer dialogs until they come: nothing is
// shown, so no one agrees, and the offer is declined by command once it
// expires or, where the kind asks it, once the proposal is no longer valid.
class CDiplomacyDialog : public CUpdateable
{
public:
    CDiplomacyDialog(std::unique_ptr<CDiplomaticAction> proposal, const CKovDate& expiry, bool declineWhenInvalid);
    ~CDiplomacyDialog() override;
    CDiplomacyDialog(const CDiplomacyDialog&) = delete;
    CDiplomacyDialog& operator=(const CDiplomacyDialog&) = delete;

    // False once answered.
    bool Update() override;
    void Agree() { Answer(true); }
    void Decline() { Answer(false); }

    const CDiplomaticAction& GetProposal() const { return *m_proposal; }

private:
    void Answer(bool agree);

    std::unique_ptr<CDiplomaticAction> m_proposal;
    CKovDate m_expiry;
    bool m_declineWhenInvalid;
    bool m_answered = false;
};
