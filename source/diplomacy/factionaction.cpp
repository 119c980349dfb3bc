/*
 * Handles a country's entry into a faction, either asked for by the joiner or offered by the
 * leader. GetJoiner and GetLeader map actor and recipient onto those roles, and the tests and
 * texts build on them. A proposal reaches a player through ShowProposal, or the scripts through
 * GetAIAcceptance; the answer is the action's type, on which Execute runs Accept or Decline. Only
 * Accept changes countries and relations, and it does so before it looks at the local player.
 */
#include "source/diplomacy/factionaction.h"

#include <cstring>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/economy/alignment.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askoffers.h"

namespace
{

constexpr int kFactionIcon = 8;

// An unknown country gives the null faction instead of a null pointer, so the callers here ask
// IsValid rather than test the pointer.
CFaction* FactionOf(const CCountryTag& tag)
{
    const CCountry* country = CountryOf(tag);
    return country ? country->GetFaction() : GetNullFaction();
}

// Leaves the joiner's alliance with each member, in member order.
void EndAlliancesWithMembers(const CCountryTag& joiner, const CFaction& faction)
{
    for (const auto* node = faction.GetMembers().GetHead(); node; node = node->next) {
        CDiplomacyStatus* status = FindStatus(joiner, node->value);
        if (status != nullptr && status->HasAlliance())
            EndRelationInSlot(*status, kSlotAlliance);
    }
}

} // namespace

CFactionAction::CFactionAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CFactionAction::CFactionAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CFactionAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CFactionAction::GetTypeToken() const
{
    return kKeywordFactionAction;
}

std::unique_ptr<CDiplomaticAction> CFactionAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CFactionAction(*this));
}

// One script function scores both directions. The recipient also fills the third country slot, so
// the tags are laid out alike for a request and an invitation; the action goes along as the fifth
// argument, after the nil AI object and the three tags. A script error scores 0.
int CFactionAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_InviteToFaction", GetActor(), GetRecipient(), GetRecipient(),
                          this);
}

// Accept charges this to the actor in both directions: a leader pays for its invitation, a joiner
// for its request.
CFixedPoint CFactionAction::GetCost() const
{
    return GetDiplomacyDefine(GetValue() ? kDiplomacyJoinFactionInfluenceCost : kDiplomacyInviteFactionInfluenceCost);
}

bool CFactionAction::IsValid() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr || actor->IsGovernmentInExile() ||
        recipient->IsGovernmentInExile())
        return false;
    // Looked up afresh on each call, so an open offer stops being valid when the leader loses the
    // lead or the joiner enters a faction. With the flag set the recipient must lead and the actor
    // be free; with it clear the roles swap.
    const CFaction* faction = FactionOf(GetLeader());
    return faction->IsValid() && faction->GetFactionLeader() == GetLeader() && !FactionOf(GetJoiner())->IsValid();
}

bool CFactionAction::IsSelectable() const
{
    return GetFailedTest() == nullptr;
}

// The returned key also steers GetFailureText, which compares it by content, so a renamed key must
// be renamed there too. The first failure wins, so the order decides which reason the player
// reads; the null tests must stay first because the later ones dereference both countries.
const char* CFactionAction::GetFailedTest() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || recipient == nullptr)
        return "ACT_NO_SELF";
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return "ENROUTE";
    if (recipient->IsSubject())
        return "DIP_THEY_PUPPET";
    if (actor->GetDiplomaticInfluence() < GetCost())
        return "DIP_NO_INFL";
    // Neutrality and alignment concern whoever would join: the actor of a request, the recipient
    // of an invitation.
    const CCountry& joiner = GetValue() ? *actor : *recipient;
    const CFixedPoint limit =
        GetDiplomacyDefine(GetValue() ? kDiplomacyJoinFactionNeutrality : kDiplomacyInviteFactionNeutrality);
    if (CAllianceAction::GetEffectiveNeutrality(joiner) > limit)
        return GetValue() ? "DIP_TO_NEUTR_THREAT" : "DIP_THEY_TO_NEUTR_THREAT";
    const CFaction* faction = FactionOf(GetLeader());
    // The distance is asked only of a valid faction with an ideology group; lacking either counts
    // as too far away.
    if (!faction->IsValid() || faction->GetIdeologyGroup() == nullptr ||
        !joiner.GetAlignment().IsWithinJoinDistance(*faction))
        return GetValue() ? "FACTION_DISTANCE" : "FACTION_DISTANCE_2";
    return nullptr;
}

CString CFactionAction::GetRequirementText() const
{
    const char* failed = GetFailedTest();
    if (failed == nullptr)
        return RequirementText(GetValue() ? "JOINFACTIONDESC" : "INVITEFACTIONDESC");
    return GetFailureText(failed);
}

CString CFactionAction::GetFailureText(const char* key) const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return RequirementText(key);
    if (std::strcmp(key, "ENROUTE") == 0)
        return DiplomatEnrouteText();
    if (std::strcmp(key, "DIP_THEY_PUPPET") == 0)
        return GetLocalisedText(here, key, "OVERLORD", GetLocalisedText(here, recipient->GetOverlord().GetName()));
    if (std::strcmp(key, "DIP_NO_INFL") == 0)
        return NoInfluenceText(GetCost(), 0);
    const CCountry& joiner = GetValue() ? *actor : *recipient;
    // The substring covers both the actor's and the recipient's neutrality key. The limit is
    // picked as in GetFailedTest; if the two differed, the text would quote a limit other than the
    // one that failed.
    if (std::strstr(key, "NEUTR_THREAT") != nullptr) {
        const CFixedPoint limit =
        GetDiplomacyDefine(GetValue() ? kDiplomacyJoinFactionNeutrality : kDiplomacyInviteFactionNeutrality);
        return GetLocalisedText(here, key,
                                {{"VAL", TwoDecimals(CAllianceAction::GetEffectiveNeutrality(joiner))},
                                 {"LIM", CString::FromFixedPoint(limit)}});
    }
    // Here VAL is the limit and VALC the joiner's own distance, whereas in the neutrality text VAL
    // is the country's own value and LIM the limit. A faction without an ideology group shows a
    // distance of zero.
    if (std::strstr(key, "FACTION_DISTANCE") != nullptr) {
        const CFaction* faction = FactionOf(GetLeader());
        const float distance =
            faction->GetIdeologyGroup() ? joiner.GetAlignment().GetDistance(*faction->GetIdeologyGroup()) : 0.0f;
        return GetLocalisedText(
            here, key,
            {{"VAL", TwoDecimals(GetDefines()->GetAlignment(kAlignmentFactionJoinDist))},
             {"FACTION", faction->GetName()},
             {"VALC", CString::FromFloatDecimals(distance, 2)}});
    }
    return RequirementText(key);
}

CString CFactionAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString faction = FactionOf(GetLeader())->GetName();
    const CString first =
        GetValue() ? GetLocalisedText(here, "JOINFACTIONNEWDESC", "FACTION", faction)
                   : GetLocalisedText(here, "INVITEFACTIONNEWDESC",
                                      {{"COUNTRY", GetLocalisedText(here, GetRecipient().GetName())},
                                       {"FACTION", faction}});
    return first + "\n" + GetLocalisedText(here, "DIP_INFLUENCECOST", "COST", TwoDecimals(GetCost()));
}

void CFactionAction::Execute()
{
    if (GetType() == ACCEPT)
        Accept();
    else if (GetType() == DECLINE)
        Decline();
    RefreshDiplomacyScreens();
}

// The joiner, then its subjects in country-list order, join; the joiner's
// alliances with the members end.
void CFactionAction::Accept()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* joiner = CountryOf(GetJoiner());
    CFaction* faction = FactionOf(GetLeader());
    if (actor == nullptr || joiner == nullptr || !faction->IsValid())
        return;
    // The cost falls due on acceptance, so a declined proposal is free.
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetCost());
    CNoticeVariables variables = GetNoticeVariables(*this);
    variables.emplace_back("FACTION", faction->GetName());
    variables.emplace_back("COMMENT", "FACTIONCOMMENT_" + faction->GetTag());
    joiner->JoinFaction(faction, false, true);
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        // The joiner is skipped because it has joined above already. Only its direct subjects
        // follow; a subject of another overlord is passed over.
        if (country != nullptr && country != joiner && country->IsSubject() && country->GetOverlord() == GetJoiner())
            country->JoinFaction(faction, false, true);
    }
    // Runs for the joiner alone; alliances of the subjects that came along are not looked at here.
    EndAlliancesWithMembers(GetJoiner(), *faction);

    // From here on the code only informs the local player, who may differ between machines, so
    // changes to the game belong above. The recipient gave the answer itself and gets no message.
    const CCountryTag& player = state.GetPlayerCountry();
    if (player.IsNull() || player == GetRecipient())
        return;
    // Read after the joining, so the membership is the new one. An accepted invitation reaches a
    // third country's player through the last branch, even if that country is a member.
    const bool member = faction->GetMembers().Contains(player);
    if (player == GetActor() && !GetValue()) {
        PlayDiplomaticSound("diplomaticsuccess");
        CMessageHandler::GetInstance().ShowMessageOfType("FACTIONINVITEACCEPT", GetActor(), GetRecipient(), variables);
    } else if (member && GetValue()) {
        PlayDiplomaticSound("diplomaticsuccess");
        CMessageHandler::GetInstance().ShowMessageOfType("FACTIONJOINACCEPT", GetActor(), GetRecipient(), variables);
    } else {
        CMessageHandler::GetInstance().ShowMessageOfType("FACTIONJOINACCEPTOTHER", GetActor(), GetRecipient(),
                                                       variables);
    }
}

// Changes no country or relation: the actor's player hears of the refusal, and on other machines
// nothing happens.
void CFactionAction::Decline()
{
    if (!(GetCurrentGameState().GetPlayerCountry() == GetActor()))
        return;
    const CFaction* faction = FactionOf(GetLeader());
    CNoticeVariables variables = GetNoticeVariables(*this);
    variables.emplace_back("FACTION", faction->GetName());
    const CString comment = "FACTIONCOMMENTBAD_" + faction->GetTag();
    variables.emplace_back("BAD_COMMENT", comment);
    variables.emplace_back("COMMENT_BAD", comment);
    PlayDiplomaticSound("diplomaticfailure");
    CMessageHandler::GetInstance().ShowMessageOfType(GetValue() ? "FACTIONJOINDECLINCE" : "FACTIONINVITEDECLINCE",
                                                   GetActor(), GetRecipient(), variables);
}

void CFactionAction::ShowProposal(CKovIdler& idler) const
{
    // An action that already carries its answer must not raise another offer.
    if (GetType() != PROPOSE)
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskFaction>(idler, *this), kFactionIcon, GetActor());
}
