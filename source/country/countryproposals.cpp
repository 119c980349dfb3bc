#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kProposalLifetimeHours = 72;
constexpr int kAnsweredByTutorial = 2;

} // namespace

// Only a country whose answer is decided on this machine keeps a proposal:
// one of the AI here, or the local player's.
void CCountry::AddPendingDiplomaticAction(CDiplomaticAction* action)
{
    const CCurrentGameState& state = GetCurrentGameState();
    if (m_aiObject == nullptr && !(m_tag == state.GetPlayerCountry())) {
        delete action;
        return;
    }
    action->SetLastCommandDate(state.GetDate());
    m_pendingActions.AddTail(action);
}

void CCountry::ClearPendingDiplomaticActions()
{
    m_pendingActions.DeleteAll();
}

void CCountry::SetPendingDiplomaticActions(const CList<CDiplomaticAction*>& actions)
{
    if (actions.IsEmpty()) {
        ClearPendingDiplomaticActions();
        return;
    }
    for (const auto* node = m_pendingActions.GetHead(); node; node = node->next) {
        if (!actions.Contains(node->value))
            delete node->value;
    }
    m_pendingActions.RemoveAll();
    for (const auto* node = actions.GetHead(); node; node = node->next)
        m_pendingActions.AddTail(node->value);
}

// A proposal goes stale three days after it last went out.
void CCountry::DropStaleProposals(const CKovDate& today)
{
    m_pendingActions.BeginWalk();
    for (auto* node = m_pendingActions.GetHead(); node; node = node->next) {
        CKovDate expiry = node->value->GetLastCommandDate();
        expiry.AddHours(kProposalLifetimeHours);
        if (!node->deleted && expiry < today) {
            delete node->value;
            m_pendingActions.RemoveNode(node);
        }
    }
    m_pendingActions.RemoveMarked();
}

void CCountry::AnswerPendingActionsForTutorial()
{
    CSession* session = m_idler ? m_idler->GetSession() : nullptr;
    for (const auto* node = m_pendingActions.GetHead(); node; node = node->next) {
        CDiplomaticAction* action = node->value;
        if (!action->IsAcceptable() || action->GetAnswerState() != 0)
            continue;
        action->SetAnswerState(kAnsweredByTutorial);
        std::unique_ptr<CCommand> command = action->CreateCommand();
        if (session != nullptr)
            session->PostCommand(command.release());
    }
    ClearPendingDiplomaticActions();
}
