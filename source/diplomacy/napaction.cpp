/*
 * Proposes, concludes and cancels a non-aggression pact between two countries. The value flag
 * chooses between making and breaking the pact, and with it the cost, the conditions and the
 * texts. Execute sends a cleared flag straight to Cancel and otherwise acts on the answer, with
 * Accept creating the relation that Cancel later ends. Both finish by updating the relation lists
 * of the two countries, which has to follow the change to the pact itself.
 */
#include "source/diplomacy/napaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/diplomacy/askoffers.h"

namespace
{

constexpr int kNapIcon = 7;

} // namespace

CNapAction::CNapAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CNapAction::CNapAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CNapAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CNapAction::GetTypeToken() const
{
    return kKeywordNap;
}

std::unique_ptr<CDiplomaticAction> CNapAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CNapAction(*this));
}

int CNapAction::GetAIAcceptance() const
{
    // Unlike the access actions, this one passes itself along, so the scoring can read the action
    // as well as the countries.
    return CallDiploScore(GetRecipient(), "DiploScore_NonAgression", GetActor(), GetRecipient(), GetRecipient(), this);
}

CFixedPoint CNapAction::GetCost() const
{
    // Depends on the flag, so the flag must be set before the cost is asked for or shown.
    return GetDiplomacyDefine(GetValue() ? kDiplomacyNapJoinInfluenceCost : kDiplomacyLeaveNapInfluenceCost);
}

// A proposal between countries that have a pact already is refused too.
bool CNapAction::IsValid() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr || status->HasWar())
        return false;
    // The condition splits on the flag first: a proposal fails if there is an alliance or a pact,
    // a cancellation fails if there is no pact.
    if (GetValue() ? status->HasAlliance() || status->HasNap() : !status->HasNap())
        return false;
    // A pact cannot be cancelled while either country is at war with anyone, not just with each
    // other. A new proposal has no such bar.
    if (!GetValue() && (actor->IsAtWar() || recipient->IsAtWar()))
        return false;
    // A subject can be approached by its own overlord only: if B is A's subject, A may propose to
    // B but C may not. An actor that is a subject itself is refused in either case, for cancelling
    // too.
    const bool anothersSubject = recipient->IsSubject() && !(recipient->GetOverlord() == GetActor());
    return !actor->IsSubject() && !anothersSubject && actor->GetDiplomaticInfluence() >= GetCost();
}

bool CNapAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    // War, subjects and influence are covered by IsValid; the diplomat under way matters only when
    // choosing the action, so it does not invalidate a proposal already sent.
    return CDiplomaticAction::IsSelectable() && actor != nullptr && !actor->HasDiplomatEnroute(GetRecipient()) &&
           IsValid();
}

CString CNapAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // Tested ahead of the null return below, so choosing oneself gets its text even without a
    // status record.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr || status == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (status->HasWar())
        return RequirementText("WEWAR");
    if (actor->IsSubject())
        return RequirementText("SUBJECT");
    if (actor->GetDiplomaticInfluence() < GetCost())
        return NoInfluenceText(GetCost());
    // Also reached when IsValid refuses for a reason without a text above, such as an existing
    // alliance or the recipient being another's subject.
    return RequirementText(GetValue() ? "NAPEDESC" : "CANCELNAPDESC");
}

CString CNapAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString country = GetLocalisedText(here, GetRecipient().GetName());
    const CString cost = GetLocalisedText(here, "DIP_INFLUENCECOST", "COST", TwoDecimals(GetCost()));
    if (GetValue())
        return GetLocalisedText(here, "NAPNEWDESC", "COUNTRY", country) + "\n" + cost;
    const CCountry* recipient = CountryOf(GetRecipient());
    // A recipient without a capital leaves the province name empty, matching Cancel, which then
    // spreads no threat.
    const CProvince* capital = recipient ? recipient->GetCapitalLocation() : nullptr;
    return GetLocalisedText(here, "BREAKNAPNEWDESC", "COUNTRY", country) + "\n" +
           GetLocalisedText(here, "DIP_THREAT",
                            {{"AMOUNT", TwoDecimals(GetDiplomacyDefine(kDiplomacyLeaveNapThreatCost))},
                             {"PROV", NameOrEmpty(capital)}}) +
           "\n" + cost;
}

void CNapAction::Execute()
{
    // The flag goes first because a cancellation takes effect whatever the type. A proposal still
    // open falls through all branches and only refreshes the screens.
    if (!GetValue())
        Cancel();
    else if (GetType() == ACCEPT)
        Accept();
    else if (GetType() == DECLINE) {
        // A refusal touches relations but costs no influence.
        if (CCountry* actor = CountryOf(GetActor()))
            actor->ChangeRelation(GetRecipient(), GetDiplomacyDefine(kDiplomacyNapRejectRelationChange));
        ShowDiplomaticNotice(*this, {"THEYREJECTNAP", "WEREJECTNAP", "OTHERREJECTNAP", "diplomaticfailure"},
                             GetNoticeVariables(*this));
    }
    RefreshDiplomacyScreens();
}

void CNapAction::Accept()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return;
    auto* nap = new CNap();
    // The pact is given its parties and the action's own date, not the date of the answer, before
    // it is registered and added to the diplomacy. No pointer is kept here afterwards.
    nap->Init(GetActor(), GetRecipient(), GetDate());
    nap->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(nap);
    actor->ChangeRelation(GetRecipient(), GetDiplomacyDefine(kDiplomacyNapRelationChange));
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyNapJoinInfluenceCost));
    ShowDiplomaticNotice(*this, {"WENAP", "THEYNAP", "OTHERNAP", "diplomaticsuccess"}, GetNoticeVariables(*this));
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

// The threat starts from the recipient's own capital, not the one it
// governs from.
void CNapAction::Cancel()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // The pact is looked for again, so running a cancellation twice cannot charge influence or
    // spread threat a second time.
    if (actor == nullptr || recipient == nullptr || status == nullptr || !status->HasNap())
        return;
    EndRelationInSlot(*status, kSlotNap);
    // Without a capital there is no starting point, so the threat is left out while the rest of
    // the cancellation goes on.
    if (const CProvince* capital = recipient->GetCapitalLocation())
        recipient->SpreadThreatByDistance(GetDiplomacyDefine(kDiplomacyLeaveNapThreatCost), CFixedPoint(1), *capital);
    // This define is subtracted, whereas the ones for acceptance and refusal are added as they
    // stand: a value of 20 here lowers the relation by 20.
    actor->ChangeRelation(GetRecipient(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyLeaveNapRelationChange));
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyLeaveNapInfluenceCost));
    ShowDiplomaticNotice(*this, {"WECANCELNAP", "THEYCANCELNAP", "OTHERCANCELNAP"}, GetNoticeVariables(*this));
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

void CNapAction::ShowProposal(CKovIdler& idler) const
{
    if (GetType() != PROPOSE || !GetValue())
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskNap>(idler, *this), kNapIcon, GetActor());
}
