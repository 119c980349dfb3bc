/*
 * Handles the offer, acceptance, refusal and breaking of an alliance between an actor and a
 * recipient. GetValue tells the directions apart: true is for forming an alliance, false for
 * ending one. IsSelectable and IsValid build on the shared checks in IsBarred, while
 * GetRequirementText words the matter for the player. An offer is put to the recipient by
 * ShowProposal and changes nothing until the action executes as ACCEPT; ending an alliance needs
 * no answer and takes effect at once.
 */
#include "source/diplomacy/allianceaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askoffers.h"

namespace
{

constexpr int kAllianceIcon = 2;
// What a broken alliance costs the relation beyond the define.
const CFixedPoint kCancelRelationHit(30);

} // namespace

CAllianceAction::CAllianceAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CAllianceAction::CAllianceAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CAllianceAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CAllianceAction::GetTypeToken() const
{
    return kKeywordAllianceaction;
}

std::unique_ptr<CDiplomaticAction> CAllianceAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CAllianceAction(*this));
}

int CAllianceAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_Alliance", GetActor(), GetRecipient(), GetRecipient(), this);
}

CFixedPoint CAllianceAction::GetEffectiveNeutrality(const CCountry& country)
{
    const CDiplomacyStatus* status = FindStatus(country.GetCountryTag(), country.GetHighestThreat());
    // The threat the country sees in its highest threat lowers its neutrality: 70 with a threat of
    // 25 gives 45. Without a status record nothing is taken off.
    return country.GetNeutrality() - (status ? status->GetThreat() : CFixedPoint());
}

CFixedPoint CAllianceAction::GetCost() const
{
    return GetDiplomacyDefine(GetValue() ? kDiplomacyJoinAllianceInfluenceCost : kDiplomacyLeaveAllianceInfluenceCost);
}

bool CAllianceAction::IsAnothersSubject() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    // A subject can deal with its own overlord, but counts as another's subject for every other
    // actor.
    return recipient != nullptr && recipient->IsSubject() && !(recipient->GetOverlord() == GetActor());
}

bool CAllianceAction::IsBarred() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // A missing country or status record bars the action, so code that runs after IsBarred has
    // returned false can use both countries without a null check.
    if (actor == nullptr || recipient == nullptr || status == nullptr)
        return true;
    // The present state must be the opposite of the wanted one. An offer between allies compares
    // true with false and is barred, and so is breaking an alliance that isn't there. War between
    // the two bars both directions.
    if (status->HasAlliance() != !GetValue() || status->HasWar())
        return true;
    // An alliance can't be broken while either side is at war with anyone. Forming one is still
    // open then, as long as the two don't fight each other.
    if (!GetValue() && (actor->IsAtWar() || recipient->IsAtWar()))
        return true;
    // Influence equal to the cost is enough; only less than that bars the action.
    return actor->IsSubject() || IsAnothersSubject() || actor->GetDiplomaticInfluence() < GetCost();
}

bool CAllianceAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    // A diplomat already on the way to the recipient blocks a new choice. This and the neutrality
    // limit are tested here and not in IsValid, so they don't stop an action that is already under
    // way.
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || recipient == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    const CFixedPoint limit = GetDiplomacyDefine(kDiplomacyAllianceNeutralityLimit);
    // Both countries must be at or below the limit, and a value equal to it passes. Ending an
    // alliance ignores neutrality.
    if (GetValue() && (GetEffectiveNeutrality(*actor) > limit || GetEffectiveNeutrality(*recipient) > limit))
        return false;
    return !IsBarred();
}

bool CAllianceAction::IsValid() const
{
    if (IsBarred())
        return false;
    if (!GetValue())
        return true;
    const CCountry* actor = GetActor().GetCountry();
    // Members of the same faction can't form an alliance on top of it. The HasFaction test comes
    // first so that two countries outside any faction, which might compare as equal, aren't
    // refused.
    return !actor->HasFaction() || actor->GetFaction() != GetRecipient().GetCountry()->GetFaction();
}

CString CAllianceAction::GetRequirementText() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // The first test that applies supplies the text, so the order decides which reason the player
    // sees when there are several.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr || recipient == nullptr || status == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (status->HasWar())
        return RequirementText("WEWAR");
    if (actor->IsSubject())
        return RequirementText("SUBJECT");
    const CFixedPoint limit = GetDiplomacyDefine(kDiplomacyAllianceNeutralityLimit);
    // The actor is looked at before the recipient, so its own neutrality is reported when both are
    // over the limit.
    for (const auto& [country, key] : {std::pair(actor, "DIP_TO_NEUTR_THREAT"),
                                       std::pair(recipient, "DIP_THEY_TO_NEUTR_THREAT")}) {
        const CFixedPoint neutrality = GetEffectiveNeutrality(*country);
        if (GetValue() && neutrality > limit)
            return NeutralityLimitText(key, neutrality, limit);
    }
    if (actor->GetDiplomaticInfluence() < GetCost())
        return NoInfluenceText(GetCost());
    // With none of the reasons above, the text describes the offer or the break itself.
    return RequirementText(GetValue() ? "OFFERALLIANCEDESC" : "CANCELALLIANCEDESC");
}

CString CAllianceAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    return GetLocalisedText(here, GetValue() ? "ALLIANCENEWDESC" : "BREAKALLIANCENEWDESC", "COUNTRY",
                            GetLocalisedText(here, GetRecipient().GetName())) +
           "\n" + GetLocalisedText(here, "DIP_INFLUENCECOST", "COST", TwoDecimals(GetCost()));
}

void CAllianceAction::Execute()
{
    // The direction is tested before the type, so a break runs whatever its type is. A mere
    // proposal to form an alliance changes nothing here, but the screens are refreshed in each
    // case.
    if (!GetValue())
        Cancel();
    else if (GetType() == ACCEPT)
        Accept();
    else if (GetType() == DECLINE)
        ShowDiplomaticNotice(*this, {"MILALLREJECT", "MILALLWEREJECT", "MILLALLJOINREJECTOTHER", "diplomaticfailure"},
                             GetNoticeVariables(*this));
    RefreshDiplomacyScreens();
}

void CAllianceAction::Accept()
{
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return;
    auto* alliance = new CAlliance();
    // The alliance starts on the date of the action, not on the current date of the game state.
    alliance->Init(GetActor(), GetRecipient(), GetDate());
    alliance->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(alliance);
    actor->ChangeRelation(GetRecipient(), GetDiplomacyDefine(kDiplomacyAllianceRelationChange));
    // The influence is charged to the actor on acceptance, so a declined offer costs none here.
    // Subtracting from an empty CFixedPoint negates the define: a cost of 5 becomes a change of
    // -5.
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyJoinAllianceInfluenceCost));
    ShowDiplomaticNotice(*this, {"MILALLACCEPT", "MILALLWEACCEPT", "MILLALLINVACCEPTOTHER", "diplomaticsuccess"},
                         GetNoticeVariables(*this));
    // The lists are updated after the alliance has been added, so that both countries pick it up.
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

// Without an alliance there is nothing to break; no command gets here then.
void CAllianceAction::Cancel()
{
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr || !status->HasAlliance())
        return;
    // The alliance is ended before the penalties and the notice, and the relation lists are
    // updated at the end, when it is already gone.
    EndRelationInSlot(*status, kSlotAlliance);
    actor->ChangeRelation(GetRecipient(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyAllianceRejectRelationChange));
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyLeaveAllianceInfluenceCost));
    ShowDiplomaticNotice(*this, {"MILALLWEBAN", "MILALLBAN", "MILALLBANOTHER"}, GetNoticeVariables(*this));
    // This comes on top of the penalty from the define, after the notice has been shown. With a
    // define of 20 the relation is asked to change by -20 and then by -30.
    actor->ChangeRelation(GetRecipient(), CFixedPoint() - kCancelRelationHit);
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

void CAllianceAction::ShowProposal(CKovIdler& idler) const
{
    // Only a fresh offer asks the recipient for an answer. Replies and broken alliances open no
    // window.
    if (GetType() != PROPOSE || !GetValue())
        return;
    // The idler takes over ownership of the offer window, which is filed under the actor as the
    // country that asks.
    idler.AddDiplomaticOffer(std::make_unique<CAskAlliance>(idler, *this), kAllianceIcon, GetActor());
}
