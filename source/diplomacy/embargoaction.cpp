/*
 * Carries out an embargo between two countries, imposed or lifted by the value flag, without
 * waiting for an answer. MayImpose holds the rules about the pair; IsValid applies them to the
 * command, while IsSelectable adds the diplomat, neutrality and influence tests for the screen.
 * The texts read the same defines as the tests and Impose, so the numbers shown are the ones
 * charged. Execute itself tests only that both countries exist, so the rules must have been
 * checked before it runs.
 */
#include "source/diplomacy/embargoaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

CEmbargoAction::CEmbargoAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CEmbargoAction::CEmbargoAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CEmbargoAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CEmbargoAction::GetTypeToken() const
{
    return kKeywordEmbargoAction;
}

std::unique_ptr<CDiplomaticAction> CEmbargoAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CEmbargoAction(*this));
}

bool CEmbargoAction::MayImpose(bool overlordMayImpose) const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr)
        return false;
    // One embargo between two at a time: a second would take the first's
    // place in the records and outlive its lifting.
    if (status->HasAlliance() || status->HasWar() || status->HasEmbargo() || actor->IsSubject())
        return false;
    // A recipient that is no subject passes with either flag. For a subject, the flag must equal
    // whether the actor is its overlord: the actor's own subject passes with true and fails with
    // false, a third country's subject the reverse.
    return !recipient->IsSubject() || ((recipient->GetOverlord() == GetActor()) == overlordMayImpose);
}

bool CEmbargoAction::IsValid() const
{
    // A lifting passes before either country is looked up, so Execute has to test them for null
    // itself.
    return !GetValue() || MayImpose(true);
}

// A screen never offers an embargo on one's own subject; the command
// refuses one on another's.
bool CEmbargoAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    // Lifting costs nothing, so neither influence nor neutrality can hold it back.
    if (!GetValue())
        return true;
    // Both limits are inclusive: neutrality equal to its define and influence equal to the cost
    // still pass. GetRequirementText therefore reports them with strict comparisons.
    return MayImpose(false) &&
           CAllianceAction::GetEffectiveNeutrality(*actor) <= GetDiplomacyDefine(kDiplomacyEmbargoNetrality) &&
           actor->GetDiplomaticInfluence() >= GetDiplomacyDefine(kDiplomacyEmbargoInfluenceCost);
}

CString CEmbargoAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // Tested ahead of the null checks, so a country picking itself gets this reason whether or not
    // a status exists for the pair.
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
    if (!GetValue())
        return RequirementText("CANCELEMBARGODESC");
    const CFixedPoint cost = GetDiplomacyDefine(kDiplomacyEmbargoInfluenceCost);
    if (actor->GetDiplomaticInfluence() < cost)
        return NoInfluenceText(cost, 0);
    const CFixedPoint neutrality = CAllianceAction::GetEffectiveNeutrality(*actor);
    if (neutrality > GetDiplomacyDefine(kDiplomacyEmbargoNetrality))
        return NeutralityLimitText("DIP_TO_NEUTR_THREAT", neutrality, GetDiplomacyDefine(kDiplomacyEmbargoNetrality));
    return RequirementText("EMBARGODESC");
}

CString CEmbargoAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    if (!GetValue())
        return GetLocalisedText(here, "CANCELEMBARGONEWDESC", "RECIPIENT",
                                GetLocalisedText(here, GetRecipient().GetName()));
    // Impose spreads the threat from this same acting capital, so the two places must pick the
    // province alike.
    const CCountry* recipient = CountryOf(GetRecipient());
    return GetLocalisedText(here, "EMBARGONEWDESC", "RECIPIENT", GetLocalisedText(here, GetRecipient().GetName())) +
           "\n" +
           GetLocalisedText(here, "DIP_INFLUENCECOST", "COST",
                            TwoDecimals(GetDiplomacyDefine(kDiplomacyEmbargoInfluenceCost))) +
           "\n" +
           GetLocalisedText(here, "DIP_THREAT",
                            {{"AMOUNT", TwoDecimals(GetDiplomacyDefine(kDiplomacyEmbargoThreatCost))},
                             {"PROV", NameOrEmpty(recipient ? recipient->GetActingCapitalLocation() : nullptr)}});
}

void CEmbargoAction::Execute()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return;
    if (GetValue())
        Impose();
    else
        Lift();
    // The lists are updated only now, when the relation has already been added or ended.
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
    RefreshDiplomacyScreens();
}

// The routes between the two end with no news of their own.
void CEmbargoAction::Impose()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    // The embargo gets its countries and date before it is registered and handed to the diplomacy
    // records as a raw pointer; nothing here deletes it afterwards.
    auto* embargo = new CEmbargo();
    embargo->Init(GetActor(), GetRecipient(), GetDate());
    embargo->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(embargo);
    actor->ChangeRelation(GetRecipient(), GetDiplomacyDefine(kDiplomacyEmbargoRelationChange));
    // The change is a signed amount, so a cost of 2 goes in as 0 - 2 = -2.
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyEmbargoInfluenceCost));
    if (const CProvince* capital = recipient->GetActingCapitalLocation())
        recipient->SpreadThreatByDistance(GetDiplomacyDefine(kDiplomacyEmbargoThreatCost), CFixedPoint(1), *capital);
    ShowDiplomaticNotice(*this, {"WEEMBARGO", "THEYEMBARGO", "OTHEREMBARGO"}, GetNoticeVariables(*this));
    if (CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient()))
        status->EndTradeRoutes();
}

// Gives back nothing of the relation, influence or threat that Impose changed, and reopens no
// trade routes. The notice goes out even when the pair has no status.
void CEmbargoAction::Lift()
{
    if (CDiplomacyStatus* status = FindStatus(GetRecipient(), GetActor()))
        EndRelationInSlot(*status, kSlotEmbargo);
    ShowDiplomaticNotice(*this, {"WECANCELEMBARGO", "THEYCANCELEMBARGO", "OTHERCANCELEMBARGO"},
                         GetNoticeVariables(*this));
}
