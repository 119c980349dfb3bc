/*
 * Carries a call to arms from proposal to answer. Execute looks the war up from the actor's status
 * toward the versus country, then branches on the action type: a proposal only marks the recipient
 * in the war, an acceptance goes through Honour and a refusal through Refuse, and both of these
 * clear the mark. The mark lives in the war, not in the action, and it links a proposal to its
 * answer. Honour may go on to CallFaction, which issues further calls of this same class for the
 * recipient's faction.
 */
#include "source/diplomacy/callallyaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/rule.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askcontentoffers.h"

namespace
{

constexpr int kJoinWarIcon = 6;

} // namespace

CCallAllyAction::CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                                 const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true), m_versus(versus)
{
}

CCallAllyAction::CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus)
    : CCallAllyAction(actor, recipient, versus, GetCurrentGameState().GetDate())
{
}

void CCallAllyAction::WriteFields(CTokenWriter& writer)
{
    CDiplomaticAction::WriteFields(writer);
    WriteCountryTag(writer, kKeywordVersus, m_versus);
}

// Keys other than versus fall through to the base reader, so a field added to WriteFields needs
// its own branch here.
void CCallAllyAction::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordVersus)
        m_versus = ReadCountryTag(reader);
    else
        CDiplomaticAction::ReadField(reader, key);
}

// Null when the two countries have no status with each other or no war. The callers test for it,
// because the war can end between a proposal and its answer.
CWar* CCallAllyAction::FindWar() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), m_versus);
    return status ? status->GetWar() : nullptr;
}

void CCallAllyAction::Execute()
{
    CWar* war = FindWar();
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    CCountry* versus = m_versus.GetCountry();
    // Nothing has changed yet at this point, so an answer that comes after the war has ended
    // leaves no cost, mark or notice behind.
    if (war == nullptr || actor == nullptr || recipient == nullptr || versus == nullptr)
        return;
    CNoticeVariables variables = GetNoticeVariables(*this);
    variables.emplace_back("VERSUS", m_versus.GetName());
    if (GetType() == PROPOSE)
        war->SetCalledToArms(GetRecipient(), true, GetValue());
    else if (GetType() == ACCEPT)
        Honour(*war, *actor, *recipient, *versus, variables);
    else if (GetType() == DECLINE)
        Refuse(*war, *actor, *recipient, variables);
}

// The overlord test comes first and ignores size: an overlord with 3 provinces takes over from a
// subject with 10. Otherwise the comparison is strict: an independent recipient with 8 provinces
// takes over from an actor with 5, but not from one that also has 8.
bool CCallAllyAction::TakesOver() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return false;
    if (actor->IsSubject() && actor->GetOverlord() == GetRecipient())
        return true;
    return !recipient->IsSubject() && actor->GetNumberOfOwnedProvinces() < recipient->GetNumberOfOwnedProvinces();
}

void CCallAllyAction::Honour(CWar& war, CCountry& actor, CCountry& recipient, CCountry& versus,
                             CNoticeVariables& variables)
{
    // The actor pays only for a call whose value flag is clear, and only once it is honoured; a
    // refused call costs it no influence.
    if (!GetValue())
        actor.ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyCallallyInfluenceCost));
    war.SetCalledToArms(GetRecipient(), false, false);
    // The recipient is about to fight the versus country, so an alliance or guarantee between them
    // has to end before it joins the war.
    if (CDiplomacyStatus* status = recipient.GetRelation(m_versus)) {
        EndRelationInSlot(*status, kSlotAlliance);
        EndRelationInSlot(*status, kSlotGuarantee);
    }
    const bool takeOver = TakesOver();
    // Military access is held separately in each direction, so both statuses are cleared; a
    // missing one is skipped.
    for (const auto& [from, to] : {std::pair(GetRecipient(), m_versus), std::pair(m_versus, GetRecipient())}) {
        if (CDiplomacyStatus* status = FindStatus(from, to))
            status->SetMilitaryAccess(false);
    }
    // The recipient joins whichever side the actor is on, and the same flag later picks the enemy
    // list and the notice key.
    const bool attacking = war.IsAttacker(GetActor());
    if (attacking) {
        war.AddAttacker(GetRecipient(), true, takeOver);
        // Only a recipient that joins the attackers gains a casus belli, and not when the actor is
        // its overlord.
        if (!(recipient.GetOverlord() == GetActor()))
            recipient.AddCasusBelli(m_versus);
    } else {
        war.AddDefender(GetRecipient(), true, takeOver);
    }
    versus.ChangeRelation(GetRecipient(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyWardecWarDiplomacyHit));
    actor.OnWarStateChanged();
    recipient.OnWarStateChanged();
    versus.OnWarStateChanged();
    // The names listed are those of the side the recipient now fights: the defenders if the actor
    // attacks, else the attackers.
    variables.emplace_back("TARGETLIST", JoinCountryNames(attacking ? war.GetDefenders() : war.GetAttackers()));
    CallFaction(war, recipient);
    const char* recipientKey = GetValue() ? "WEMILALLHONOUR" : attacking ? "FACTIONWAROFF" : "FACTIONWARDEF";
    ShowDiplomaticNotice(*this, {"MILALLHONOUR", recipientKey, "OTHERMILALLHONOUR", "diplomaticsuccess"},
                         variables);
}

// With the alliance-wide rule the recipient's faction follows it, each
// member's call answered at once, so that validity decides alike on every
// machine.
void CCallAllyAction::CallFaction(const CWar& war, const CCountry& recipient) const
{
    // The rule is read from the recipient's own rules, and a recipient without a faction brings
    // nobody along.
    if (!recipient.GetRules().GetValue(kRuleAllianceGuarantee) || !recipient.HasFaction())
        return;
    // The loop walks its own copy of the member list, because the calls executed inside it change
    // war and country state.
    const CList<CCountryTag> members = recipient.GetFaction()->GetMembers();
    for (const auto* node = members.GetHead(); node; node = node->next) {
        if (war.IsDefender(node->value))
            continue;
        // The recipient, now in the war, becomes the caller. The call is set to ACCEPT before it
        // runs, so the member is never asked and takes the Honour path, which can lead back here
        // for that member.
        CCallAllyAction call(GetRecipient(), node->value, m_versus, GetCurrentGameState().GetDate());
        call.SetType(ACCEPT);
        call.CreateCommand()->Execute();
    }
}

void CCallAllyAction::Refuse(CWar& war, CCountry& actor, CCountry& recipient, CNoticeVariables& variables)
{
    // The mark goes first, so that the refused call no longer counts as waiting whichever way this
    // method ends.
    war.SetCalledToArms(GetRecipient(), false, false);
    recipient.ChangeRelation(GetActor(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyAllianceRejectRelationChange));
    actor.AddCasusBelli(GetRecipient());
    CDiplomacyStatus* status = actor.GetRelation(GetRecipient());
    // A recipient that was called without being an ally, such as a guarantor, still takes the
    // relation loss and gives the actor a casus belli, but there is no alliance to break and no
    // notice to show.
    if (status == nullptr || !status->HasAlliance())
        return;
    EndRelationInSlot(*status, kSlotAlliance);
    variables.emplace_back("TARGETLIST",
                           JoinCountryNames(war.IsAttacker(GetActor()) ? war.GetDefenders() : war.GetAttackers()));
    ShowDiplomaticNotice(*this,
                         {"MILALLDISHONOUR", "WEMILALLDISHONOUR", "OTHERMILALLDISHONOUR", "diplomaticfailure"},
                         variables);
}

bool CCallAllyAction::IsValid() const
{
    const CDiplomacyStatus* versusStatus = FindStatus(m_versus, GetRecipient());
    const CWar* war = FindWar();
    if (versusStatus == nullptr || versusStatus->HasWar() || war == nullptr || war->IsPartOfWar(GetRecipient()))
        return false;
    // The mark bars only a second proposal. An answer has to pass while the mark stands, and the
    // ready-made acceptances of CallFaction pass without one.
    return !(GetType() == PROPOSE && war->IsCalledToArms(GetRecipient()));
}

bool CCallAllyAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CWar* war = FindWar();
    // This choice exists only in limited wars; in others CDeclareWarAction has already called the
    // allies itself. Influence equal to the cost is enough.
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || war == nullptr || !war->IsLimited() ||
        actor->GetDiplomaticInfluence() < GetDiplomacyDefine(kDiplomacyCallallyInfluenceCost) ||
        !war->IsActive())
        return false;
    // Only the country at the head of either side's list, its leader, may call others in.
    return war->GetAttackers().GetHeadData() == GetActor() || war->GetDefenders().GetHeadData() == GetActor();
}

CString CCallAllyAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr || GetRecipient().IsNull())
        return CString();
    const CFixedPoint cost = GetDiplomacyDefine(kDiplomacyCallallyInfluenceCost);
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (actor->GetDiplomaticInfluence() < cost)
        return NoInfluenceText(cost);
    return RequirementText("CALLDESC");
}

int CCallAllyAction::GetTypeToken() const
{
    return kKeywordCallaction;
}

std::unique_ptr<CDiplomaticAction> CCallAllyAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CCallAllyAction(*this));
}

int CCallAllyAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_CallAlly", GetActor(), GetRecipient(), GetRecipient(), this);
}

bool CCallAllyAction::IsAnswerAwaited() const
{
    const CWar* war = FindWar();
    return war != nullptr && war->IsCalledToArms(GetRecipient(), GetValue());
}

CString CCallAllyAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    return GetLocalisedText(here, "CALLNEWDESC", "COUNTRY", GetLocalisedText(here, GetRecipient().GetName())) +
           "\n" +
           GetLocalisedText(here, "DIP_INFLUENCECOST", "COST",
                            CString::FromFixedPointDecimals(GetDiplomacyDefine(kDiplomacyCallallyInfluenceCost), 2));
}

void CCallAllyAction::ShowProposal(CKovIdler& idler) const
{
    const CWar* war = FindWar();
    // A call with the value flag clear raises no offer, and neither does one whose war has ended
    // or already includes the recipient.
    if (GetType() != PROPOSE || !GetValue() || war == nullptr || war->IsPartOfWar(GetRecipient()))
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskJoinWar>(idler, *this), kJoinWarIcon, GetActor());
}
