#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/cheatswitches.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kProposalLifetimeHours = 72;

// The answer goes to every machine through this machine's session.
void PostAnswer(CDiplomaticAction& action)
{
    GetCurrentGameState().Post(action.CreateCommand());
}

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
    for (const auto* node = m_pendingActions.GetHead(); node; node = node->next) {
        CDiplomaticAction* action = node->value;
        if (!action->RequiresAnswer() || action->GetType() != CDiplomaticAction::PROPOSE)
            continue;
        action->SetType(CDiplomaticAction::ACCEPT);
        PostAnswer(*action);
    }
    ClearPendingDiplomaticActions();
}

// The foreign minister's daily pass: each open proposal is accepted with the
// chance of its score. Only one trade is taken a day; a further trade that
// would be taken waits for the next pass, every other copy is dropped.
void CCountry::AnswerPendingProposals(CCurrentGameState& state)
{
    if (!DropsStaleProposals(state) || m_pendingActions.IsEmpty())
        return;
    CList<CDiplomaticAction*> heldBack;
    bool tradeTaken = false;
    for (const auto* node = m_pendingActions.GetHead(); node; node = node->next) {
        CDiplomaticAction* action = node->value;
        if (!action->RequiresAnswer() || action->GetType() != CDiplomaticAction::PROPOSE)
            continue;
        // The draw is taken either way, so that the switch leaves the
        // generator's count as it was.
        const int chance = IsYesMenCountry(action->GetActor()) ? 100 : action->GetAIAcceptance();
        const bool accept = state.GetAIRandom().GetInteger() % 100 < chance;
        const bool trade = action->GetTypeToken() == kKeywordTradeAction;
        if (accept && trade && tradeTaken) {
            heldBack.AddTail(action);
            continue;
        }
        tradeTaken = tradeTaken || (accept && trade);
        action->SetType(accept ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE);
        CLogStream(__FILE__, __LINE__, LOG_GAME) << m_tag.GetLetters() << (accept ? " accepts " : " declines ")
                                                 << action->GetMessageKey() << " of " << action->GetActor().GetLetters()
                                                 << "\n";
        PostAnswer(*action);
    }
    SetPendingDiplomaticActions(heldBack);
}
