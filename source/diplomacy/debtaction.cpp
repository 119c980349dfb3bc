/*
 * Handles asking for, granting and revoking permission to run up debts between two countries. The
 * permission is a flag on the borrower's status toward the lender, so a request works on the
 * actor's own status while a revocation works on the recipient's status toward the actor. The
 * value flag tells the two apart and also picks cost, texts and checks. A request changes nothing
 * until an ACCEPT action runs through Execute; a revocation is complete as soon as its proposal
 * executes.
 */
#include "source/diplomacy/debtaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/relation.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askoffers.h"

namespace
{

constexpr int kDebtIcon = 11;

// The null test comes first so that an empty tag never matches an unset player country.
bool IsLocalPlayer(const CCountryTag& tag)
{
    return !tag.IsNull() && GetCurrentGameState().GetPlayerCountry() == tag;
}

} // namespace

CDebtAction::CDebtAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CDebtAction::CDebtAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDebtAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CDebtAction::GetTypeToken() const
{
    return kKeywordDebtactionAction;
}

std::unique_ptr<CDiplomaticAction> CDebtAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CDebtAction(*this));
}

int CDebtAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_Debt", GetActor(), GetRecipient(), GetRecipient());
}

// Granting and revoking have separate prices. The selection test, the texts and the charge in
// Execute all come through here, so they agree on the amount.
CFixedPoint CDebtAction::GetCost() const
{
    return GetDiplomacyDefine(GetValue() ? kDiplomacyAllowDebtInfluenceCost : kDiplomacyRevokeDebtInfluenceCost);
}

bool CDebtAction::IsValid() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    return actor != nullptr && recipient != nullptr && !actor->IsGovernmentInExile() &&
           !recipient->IsGovernmentInExile();
}

// A request needs no allowance yet on the actor's side, a revocation the
// one the actor gave.
bool CDebtAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* own = FindStatus(GetActor(), GetRecipient());
    const CDiplomacyStatus* theirs = FindStatus(GetRecipient(), GetActor());
    // IsValid in this chain also proves that the recipient exists, which the lines below rely on.
    // An actor that is itself a subject can neither ask nor revoke.
    if (!CDiplomaticAction::IsSelectable() || own == nullptr || theirs == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()) || !IsValid() || actor->IsSubject())
        return false;
    // A recipient that is a subject can be dealt with only by its own overlord.
    if (recipient->IsSubject() && !(recipient->GetOverlord() == GetActor()))
        return false;
    // A request looks at the actor's status, where the flag would be set, and fails if it is set
    // already. A revocation looks at the recipient's status and fails if there is nothing to take
    // back.
    if (GetValue() ? own->AllowDebts() : !theirs->AllowDebts())
        return false;
    return actor->GetDiplomaticInfluence() >= GetCost() && !own->HasWar();
}

CString CDebtAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // Tested before the null checks, so that a country that picks itself gets a reason instead of
    // an empty text.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr || status == nullptr)
        return CString();
    if (status->HasWar())
        return RequirementText("WEWAR");
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (actor->GetDiplomaticInfluence() < GetCost())
        return NoInfluenceText(GetCost(), 0);
    return RequirementText(GetValue() ? "ALLOWDEBTDESC" : "REVOKEDEBTDESC");
}

CString CDebtAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString name = GetLocalisedText(here, GetRecipient().GetName());
    const CString cost = CString::FromFixedPointDecimals(GetCost(), 0);
    if (!GetValue())
        return GetLocalisedText(here, "REVOKEDEBTNEWDESC", {{"NAME", name}, {"COST", cost}});
    return GetLocalisedText(
        here, "ALLOWDEBTNEWDESC",
        {{"NAME", name},
         {"YEAR", CString::FromFixedPointDecimals(GetDiplomacyDefine(kDiplomacyYearsToRepayDebt), 0)},
         {"COST", cost}});
}

void CDebtAction::ShowProposal(CKovIdler& idler) const
{
    // A revocation needs no answer, so only a request that is still a proposal becomes an offer.
    if (GetType() != PROPOSE || !GetValue())
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskDebt>(idler, *this), kDebtIcon, GetActor());
}

void CDebtAction::ShowAnswer(const char* sound) const
{
    // Only the asking player's machine shows the answer. Changes to game state must stay outside
    // such tests, or the machines would drift apart.
    if (!IsLocalPlayer(GetActor()))
        return;
    PlayDiplomaticSound(sound);
    CMessageHandler::GetInstance().ShowMessageOfType("DEBTALLOWACCEPT", GetActor(), GetRecipient(),
                                                   GetNoticeVariables(*this));
}

// A declined request tells its asker under the key of the accepted one.
void CDebtAction::Execute()
{
    CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr)
        return;
    // A proposal with the value flag set matches none of the branches below: a request costs and
    // changes nothing until it is answered.
    if (GetType() == PROPOSE && !GetValue()) {
        if (CDiplomacyStatus* theirs = FindStatus(GetRecipient(), GetActor()))
            theirs->SetAllowDebts(false);
        // The charge does not depend on the status having been found.
        actor->ChangeDiplomaticInfluence(CFixedPoint() - GetCost());
        if (IsLocalPlayer(GetRecipient()))
            CMessageHandler::GetInstance().ShowMessageOfType("DEBTREVOKE", GetActor(), GetRecipient(),
                                                           GetNoticeVariables(*this));
    } else if (GetType() == ACCEPT) {
        if (GetValue()) {
            if (CDiplomacyStatus* own = FindStatus(GetActor(), GetRecipient()))
                own->SetAllowDebts(true);
            // The asker pays on acceptance, so a declined request is free.
            actor->ChangeDiplomaticInfluence(CFixedPoint() - GetCost());
        }
        ShowAnswer("diplomaticsuccess");
    } else if (GetType() == DECLINE) {
        ShowAnswer("diplomaticfailure");
    }
}
