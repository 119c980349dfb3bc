/*
 * Carries a diplomatic action between machines and applies it there. Reading builds the action
 * from its keyword; IsAllowedFrom then checks the sender, IsValid the state of the game, and
 * Execute makes the change. Both checks share the same tests of the countries and the answer
 * state, and both fail once reading has marked the command as refused. Execute sends the diplomat,
 * runs the action and leaves a copy with the other country.
 */
#include "source/diplomacy/diplomaticactioncommand.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/relation.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

CDiplomaticActionCommand::CDiplomaticActionCommand() : CCommand(kType)
{
}

CDiplomaticActionCommand::CDiplomaticActionCommand(std::unique_ptr<CDiplomaticAction> action)
    : CCommand(kType), m_action(std::move(action))
{
}

CDiplomaticActionCommand::~CDiplomaticActionCommand() = default;

const CDiplomaticAction& CDiplomaticActionCommand::GetAction() const
{
    return m_action ? *m_action : *GetNullDiplomaticAction();
}

// With no action held, this returns the shared null object, and a change made through it would
// reach every user of that object. Execute avoids this because the null action is never valid.
CDiplomaticAction& CDiplomaticActionCommand::Action()
{
    return m_action ? *m_action : *GetNullDiplomaticAction();
}

void CDiplomaticActionCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    // Without an action only the base keys are written: the null action's token is 0, which names
    // no kind to read back.
    if (m_action)
        writer.WriteObject(m_action->GetTypeToken(), *m_action);
}

void CDiplomaticActionCommand::ReadField(CTokenReader& reader, int key)
{
    std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(key);
    if (!action) {
        CCommand::ReadField(reader, key);
        return;
    }
    // One command holds one action. A second block, or a value that does not open with a brace, is
    // skipped whole so that reading goes on at the next key, while m_refused keeps the command
    // from passing its checks.
    if (m_action || reader.GetValue().type != kTokenOpenBrace) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Refused a diplomatic action command with a second or malformed action in " << reader.GetFileName()
            << "\n";
        m_refused = true;
        reader.SkipValue();
        return;
    }
    m_action = std::move(action);
    reader.ReadObject(m_action.get());
}

bool CDiplomaticActionCommand::NamesTwoCountries() const
{
    const CDiplomaticAction& action = GetAction();
    return CountryOf(action.GetActor()) != nullptr && CountryOf(action.GetRecipient()) != nullptr &&
           !action.GetActor().IsNull() && !action.GetRecipient().IsNull() &&
           action.GetActor().GetIndex() != action.GetRecipient().GetIndex();
}

// An answer only to a kind of action that awaits one: a declaration answered
// "accepted" would otherwise run again for its actor.
bool CDiplomaticActionCommand::IsAnswerableIfAnswer() const
{
    const CDiplomaticAction& action = GetAction();
    // A proposal passes at once and an unknown state fails at once; only DECLINE and ACCEPT go on
    // to the test below.
    if (!action.HasKnownType() || action.GetType() == CDiplomaticAction::PROPOSE)
        return action.HasKnownType();
    // The question is put to a copy turned back into a proposal, as a kind may reply differently
    // for an answer. The carried action keeps its state.
    const std::unique_ptr<CDiplomaticAction> proposal = action.Clone();
    proposal->SetType(CDiplomaticAction::PROPOSE);
    return proposal->RequiresAnswer();
}

bool CDiplomaticActionCommand::IsAllowedFrom(const CCommandSender& sender)
{
    // These tests must come first: GetActingCountry takes any state other than PROPOSE for an
    // answer by the recipient, even an unknown one.
    if (m_refused || !NamesTwoCountries() || !IsAnswerableIfAnswer())
        return false;
    return ControlsCountry(sender, GetActingCountry());
}

int CDiplomaticActionCommand::GetActingCountryIndex()
{
    return GetActingCountry().GetIndex();
}

const CCountryTag& CDiplomaticActionCommand::GetActingCountry() const
{
    return GetAction().GetActingCountry();
}

bool CDiplomaticActionCommand::IsValid()
{
    const CDiplomaticAction& action = GetAction();
    if (m_refused || !NamesTwoCountries() || !IsAnswerableIfAnswer())
        return false;
    // The actor's country is used below without a null test because NamesTwoCountries has already
    // found it.
    if (action.GetType() != CDiplomaticAction::PROPOSE) {
        if (!action.IsAnswerAwaited())
            return false;
    } else if (action.UsesDiplomat() && CountryOf(action.GetActor())->HasDiplomatEnroute(action.GetRecipient())) {
        return false;
    }
    return action.IsValid();
}

// The copy for the other side is the recipient's proposal to answer, or the
// actor's news of the answer.
void CDiplomaticActionCommand::Execute()
{
    CDiplomaticAction& action = Action();
    CCountry* actor = CountryOf(action.GetActor());
    CCountry* recipient = CountryOf(action.GetRecipient());
    if (actor != nullptr && recipient != nullptr && action.IsValid()) {
        const bool proposal = action.GetType() == CDiplomaticAction::PROPOSE;
        // A proposal is made today, whatever date its sender wrote.
        if (proposal)
            action.SetDate(GetCurrentGameState().GetDate());
        // The diplomat leaves with the date just set, the same one the clone below carries, so
        // that IsAnswerAwaited can later match the two. A call to an ally sends none.
        if (proposal && action.GetTypeToken() != kKeywordCallaction)
            actor->SendDiplomat(action.GetRecipient().GetIndex(), action.GetDate());
        action.Execute();
        if (proposal) {
            // The clone is taken after the action has run, and release hands the raw pointer over
            // to the country.
            recipient->AddPendingDiplomaticAction(action.Clone().release());
        } else {
            actor->AddPendingDiplomaticAction(action.Clone().release());
            actor->UpdateRelationLists();
            recipient->UpdateRelationLists();
        }
    }
    // Runs even when the action was not applied.
    RefreshDiplomacyScreens();
}

CDiplomaticActionCommand::CDiplomaticActionCommand(const CDiplomaticActionCommand& other)
    : CCommand(other), m_action(other.m_action ? other.m_action->Clone() : nullptr), m_refused(other.m_refused)
{
    // Clone has set the copy's last command date to the action's date, so the real one is restored
    // here.
    if (m_action)
        m_action->SetLastCommandDate(other.m_action->GetLastCommandDate());
}

std::unique_ptr<CCommand> CDiplomaticActionCommand::Clone(const CString&) const
{
    // Plain new is needed because make_unique cannot reach the private copy constructor. The name
    // is not used.
    return std::unique_ptr<CCommand>(new CDiplomaticActionCommand(*this));
}
