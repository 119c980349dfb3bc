/*
 * Checks, describes and carries out two kinds of agreement on military access, one demanded by the
 * actor and one offered by it. The shared base does the testing and the relation changes, and asks
 * the kind through GetAccessStatus which of the two directed records between the countries holds
 * the flag at stake. A grant waits as a proposal, and Execute sets the flag only once the type is
 * ACCEPT; an ending needs no answer and clears the flag whatever the type. IsSelectable and
 * GetRequirementText go through related conditions, so a new test usually belongs in both.
 */
#include "source/diplomacy/militaryaccessaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/relation.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/askoffers.h"

namespace
{

// An offer's relation changes are fixed, not defines.
const CFixedPoint kOfferAcceptedRelation(10);
const CFixedPoint kOfferRevokedRelation(-20);

CFixedPoint InfluenceCost()
{
    // The same define feeds the test, the refusal text and the charge, so they cannot drift apart.
    // An offer and an ending must meet it as well, though only an answered demand deducts it.
    return GetDiplomacyDefine(kDiplomacyMilaccessInfluenceCost);
}

} // namespace

bool CAccessAction::HasAccess() const
{
    // A pair without a record counts as having no access.
    const CDiplomacyStatus* status = GetAccessStatus();
    return status != nullptr && status->HasMilitaryAccess();
}

bool CAccessAction::IsValid() const
{
    // A grant is valid only while access is missing, an ending only while it exists: flag set with
    // no access gives true != false, flag clear with access gives false != true. War and influence
    // are left to IsSelectable, so a proposal already sent does not lapse here for want of
    // influence.
    return GetAccessStatus() != nullptr && GetValue() != HasAccess();
}

bool CAccessAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // The war is read from the actor's record towards the recipient for both kinds, even for an
    // offer, whose access flag sits in the opposite record. The null tests must precede the use of
    // actor and status.
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || status == nullptr || status->HasWar())
        return false;
    // Influence exactly equal to the cost is enough.
    return actor->GetDiplomaticInfluence() >= InfluenceCost() && IsOwnSelectable();
}

void CAccessAction::ShowProposal(CKovIdler& idler) const
{
    // Answers and endings stop here, so they never open a second question.
    if (!RequiresAnswer())
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskMilitaryAccess>(idler, *this), GetOfferIcon(), GetActor());
}

CString CAccessAction::GetSharedRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    // The diplomat is tested before the influence, so when both stand in the way the player reads
    // about the diplomat. An empty result sends the caller on to its own texts; a missing actor
    // gives that too.
    if (actor != nullptr && actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (actor != nullptr && actor->GetDiplomaticInfluence() < InfluenceCost())
        return NoInfluenceText(InfluenceCost());
    return CString();
}

CString CAccessAction::GetCountryText(const char* key) const
{
    const CCountry* recipient = CountryOf(GetRecipient());
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, "COUNTRY",
                            recipient ? recipient->GetLocalisedName() : CString());
}

void CAccessAction::ChangeRelation(CFixedPoint delta, bool skipBetweenAI) const
{
    const CCurrentGameState& state = GetCurrentGameState();
    // The change is skipped only when both countries are under AI control; one human player in the
    // pair is enough for it to apply.
    if (skipBetweenAI && state.IsAIControlled(GetActor()) && state.IsAIControlled(GetRecipient()))
        return;
    if (CCountry* actor = CountryOf(GetActor()))
        actor->ChangeRelation(GetRecipient(), delta);
}

CMilitaryAccessAction::CMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient,
                                             const CKovDate& date)
    : CAccessAction(actor, recipient, date, PROPOSE, true)
{
}

CMilitaryAccessAction::CMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CMilitaryAccessAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CMilitaryAccessAction::GetTypeToken() const
{
    return kKeywordMilaccess;
}

std::unique_ptr<CDiplomaticAction> CMilitaryAccessAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CMilitaryAccessAction(*this));
}

int CMilitaryAccessAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_DemandMilitaryAccess", GetActor(), GetRecipient(),
                          GetRecipient());
}

CDiplomacyStatus* CMilitaryAccessAction::GetAccessStatus() const
{
    // If A demands access from B, this is A's record towards B.
    return FindStatus(GetActor(), GetRecipient());
}

bool CMilitaryAccessAction::HasTroopsInRecipient() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr)
        return false;
    // Ownership counts, not control: a unit in the recipient's province blocks the ending even if
    // a third country occupies that province. Units without a location are passed over, and the
    // first match settles it.
    for (const auto* node = actor->GetUnits().GetHead(); node; node = node->next) {
        const CProvince* province = node->value->GetLocationProvince();
        if (province != nullptr && province->GetOwner() == GetRecipient())
            return true;
    }
    return false;
}

bool CMilitaryAccessAction::IsOwnSelectable() const
{
    // The grant test equals the base's; only the ending adds a condition, since units left in the
    // land would be there without access.
    if (GetValue())
        return !HasAccess();
    return HasAccess() && !HasTroopsInRecipient();
}

CString CMilitaryAccessAction::GetRequirementText() const
{
    const CString shared = GetSharedRequirementText();
    if (!shared.IsEmpty())
        return shared;
    // The ending's texts come before the war test, so a country that holds access reads why it can
    // or cannot give it up, even at war.
    if (!GetValue() && HasAccess())
        return RequirementText(HasTroopsInRecipient() ? "CANCELMILACCDESC_NOPES_TROOPS" : "CANCELMILACCDESC");
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (status != nullptr && status->HasWar())
        return RequirementText("ISATWAR");
    return RequirementText("MILACCDESC");
}

CString CMilitaryAccessAction::GetDescription() const
{
    return GetCountryText(GetValue() ? "MILACCNEWDESC" : "CANCELMILACCNEWDESC");
}

void CMilitaryAccessAction::Execute()
{
    CCountry* actor = CountryOf(GetActor());
    CDiplomacyStatus* status = GetAccessStatus();
    if (actor == nullptr || status == nullptr)
        return;
    const CNoticeVariables variables = GetNoticeVariables(*this);
    // The flag is tested before the type because an ending is never answered and may still carry
    // PROPOSE.
    if (!GetValue()) {
        // Giving access up uses the same relation define as a refusal, but here it also applies
        // between two AI countries.
        ChangeRelation(GetDiplomacyDefine(kDiplomacyMilaccDeclineRelationChange), false);
        status->SetMilitaryAccess(false);
        ShowDiplomaticNotice(*this, {"WECANMIL", "CANCMILUS", "CANMILOTHE", "diplomaticfailure"}, variables);
    } else if (GetType() == ACCEPT) {
        status->SetMilitaryAccess(true);
        ChangeRelation(GetDiplomacyDefine(kDiplomacyMilaccAcceptRelationChange), false);
        // CFixedPoint() is zero, so this adds the negative of the cost.
        actor->ChangeDiplomaticInfluence(CFixedPoint() - InfluenceCost());
        ShowDiplomaticNotice(*this, {"ACCMILUS", "WEACCMIL", "ACCMILOTHER", "diplomaticsuccess"}, variables);
    } else if (GetType() == DECLINE) {
        ChangeRelation(GetDiplomacyDefine(kDiplomacyMilaccDeclineRelationChange), true);
        // The actor pays for the answer, not for a yes: a refusal costs as much influence as an
        // acceptance, while an open proposal costs nothing yet.
        actor->ChangeDiplomaticInfluence(CFixedPoint() - InfluenceCost());
        ShowDiplomaticNotice(*this, {"DECMILUS", "WEDECMIL", "DECMILOTHER", "diplomaticfailure"}, variables);
    }
    RefreshDiplomacyScreens();
}

COfferMilitaryAccessAction::COfferMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient,
                                                       const CKovDate& date)
    : CAccessAction(actor, recipient, date, PROPOSE, true)
{
}

COfferMilitaryAccessAction::COfferMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient)
    : COfferMilitaryAccessAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int COfferMilitaryAccessAction::GetTypeToken() const
{
    return kKeywordOffermilaccess;
}

std::unique_ptr<CDiplomaticAction> COfferMilitaryAccessAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new COfferMilitaryAccessAction(*this));
}

int COfferMilitaryAccessAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_OfferMilitaryAccess", GetActor(), GetRecipient(),
                          GetRecipient());
}

CDiplomacyStatus* COfferMilitaryAccessAction::GetAccessStatus() const
{
    // The countries are swapped compared with a demand. If A offers access to B, this is B's
    // record towards A, the same one that B's own demand to A would set.
    return FindStatus(GetRecipient(), GetActor());
}

CString COfferMilitaryAccessAction::GetRequirementText() const
{
    const CString shared = GetSharedRequirementText();
    if (!shared.IsEmpty())
        return shared;
    return RequirementText(GetValue() ? "OFFERMILACCDESC" : "REVOKEMILACCTITLE");
}

CString COfferMilitaryAccessAction::GetDescription() const
{
    return GetCountryText(GetValue() ? "OFFERMILACCNEWDESC" : "REVOKEMILACCNEWDESC");
}

// A revocation takes both directions' access, the actor's own too.
void COfferMilitaryAccessAction::Execute()
{
    CDiplomacyStatus* status = GetAccessStatus();
    if (status == nullptr)
        return;
    const CNoticeVariables variables = GetNoticeVariables(*this);
    // As with a demand, the flag decides before the type, so a revocation runs without an answer.
    if (!GetValue()) {
        ChangeRelation(kOfferRevokedRelation, true);
        status->SetMilitaryAccess(false);
        // The opposite record may be missing; the revocation still stands for the first one.
        if (CDiplomacyStatus* own = FindStatus(GetActor(), GetRecipient()))
            own->SetMilitaryAccess(false);
        ShowDiplomaticNotice(*this, {"WECANMIL", "CANCMILUS", "CANMILOTHE"}, variables);
    } else if (GetType() == ACCEPT) {
        status->SetMilitaryAccess(true);
        ChangeRelation(kOfferAcceptedRelation, false);
        ShowDiplomaticNotice(*this, {"OFFACCMILUS", "WEOFFACCMIL", "OFFACCMILOTHER", "diplomaticsuccess"},
                             variables);
    } else if (GetType() == DECLINE) {
        // A declined offer changes neither relations nor influence; it only tells the countries.
        ShowDiplomaticNotice(*this, {"OFFDECMILUS", "WEDECOFFMIL", "DECOFFMILOTHER", "diplomaticfailure"},
                             variables);
    }
    RefreshDiplomacyScreens();
}
