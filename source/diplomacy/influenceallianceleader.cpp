/*
 * Starts or stops a country's alignment towards the faction that the recipient leads. The tests
 * share GetFaction, which looks the recipient's faction up anew on each call, and IsAligning,
 * which decides whether there is something to stop or nothing yet to start. IsValid holds the
 * rules on the two countries, IsSelectable adds the influence price and a war test over the whole
 * faction, and GetRequirementText words the obstacles. Execute asks about the alignment again
 * before it changes anything, then leaves the work to Start or to the actor's StopAlign and
 * refreshes both relation lists.
 */
#include "source/diplomacy/influenceallianceleader.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/factiondrawtext.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"

namespace
{

// The test, the refusal text and the charge all take the price from here, so they cannot drift
// apart.
CFixedPoint AlignCost()
{
    return GetDefines()->GetDiplomacy(kDiplomacyAlignInfluenceCost);
}

} // namespace

CInfluenceAllianceLeader::CInfluenceAllianceLeader(const CCountryTag& actor, const CCountryTag& recipient,
                                                   const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CInfluenceAllianceLeader::CInfluenceAllianceLeader(const CCountryTag& actor, const CCountryTag& recipient)
    : CInfluenceAllianceLeader(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CInfluenceAllianceLeader::GetTypeToken() const
{
    return kKeywordInfluenceLeaders;
}

std::unique_ptr<CDiplomaticAction> CInfluenceAllianceLeader::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CInfluenceAllianceLeader(*this));
}

const CFaction& CInfluenceAllianceLeader::GetFaction() const
{
    // Returns a reference to the live faction, not a copy. If the recipient has no country the
    // null faction stands in, so callers can ask for its modifier and members without testing a
    // pointer first.
    const CCountry* recipient = CountryOf(GetRecipient());
    return recipient ? *recipient->GetFaction() : *GetNullFaction();
}

bool CInfluenceAllianceLeader::IsAligning() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || status == nullptr)
        return false;
    // The modifier counts even without an align relation to this recipient, so an actor that holds
    // it can stop but not start. A faction without a modifier leaves the relation as the only
    // sign.
    const CStaticModifier* modifier = GetFaction().GetInfluenceModifier();
    return status->IsAligning() || (modifier != nullptr && actor->HasCountryModifier(modifier));
}

bool CInfluenceAllianceLeader::IsAtWarWithFaction() const
{
    const CCountry* actor = CountryOf(GetActor());
    // An actor at war with nobody is answered without walking the members.
    if (actor == nullptr || !actor->IsAtWar())
        return false;
    for (const auto* node = GetFaction().GetMembers().GetHead(); node; node = node->next) {
        const CDiplomacyStatus* status = FindStatus(GetActor(), node->value);
        // War with a single member is enough. A member without a status towards the actor counts
        // as not at war, and an empty faction gives false.
        if (status != nullptr && status->HasWar())
            return true;
    }
    return false;
}

// A start also wants the recipient to lead a faction and the actor not yet
// aligning; a stop wants it aligning.
bool CInfluenceAllianceLeader::IsValid() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr || status->HasWar())
        return false;
    // These conditions come before the value flag is read, so they bind a stop as much as a start:
    // the actor must be outside any faction, neither side a subject, and both must exist.
    if (actor->GetFaction()->IsValid() || actor->IsSubject() || recipient->IsSubject() || !actor->Exists() ||
        !recipient->Exists())
        return false;
    if (!GetValue())
        return IsAligning();
    return GetFaction().IsValid() && GetFaction().GetFactionLeader() == GetRecipient() && !IsAligning();
}

bool CInfluenceAllianceLeader::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    // Influence equal to the cost is enough. The faction test reaches further than IsValid, which
    // looks only at war with the recipient itself.
    return CDiplomaticAction::IsSelectable() && actor != nullptr && actor->GetDiplomaticInfluence() >= AlignCost() &&
           IsValid() && !IsAtWarWithFaction();
}

CString CInfluenceAllianceLeader::GetRequirementText() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // Past this point status can be used freely. The tests below run in order and the first that
    // applies gives the text.
    if (actor == nullptr || status == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (actor->GetDiplomaticInfluence() < AlignCost())
        return NoInfluenceText(AlignCost());
    if (status->HasWar())
        return RequirementText("WEWAR");
    const CFaction& faction = GetFaction();
    if (!faction.IsValid())
        return RequirementText("ALIGN_NO_FACTION");
    if (GetValue() && !(faction.GetFactionLeader() == GetRecipient()))
        return GetLocalisedText(here, "ALIGN_NOT_LEADER",
                                {{"FACTION", faction.GetName()},
                                 {"LEADER", GetLocalisedText(here, faction.GetFactionLeader().GetName())}});
    // Asks the status rather than the broader IsAligning of this class, because the text needs the
    // end date of an actual relation. The modifier alone would leave GetAlign with nothing to
    // read.
    if (GetValue() && status->IsAligning())
        return GetLocalisedText(here, "ALIGN_ALLREADY_ALL",
                                {{"FACTION", faction.GetName()},
                                 {"DATE", status->GetAlign()->GetEndDate().ToDisplayText()}});
    if (IsAtWarWithFaction())
        return RequirementText("AT_WAR_WITH_FACTION");
    return RequirementText("ALIGNDESC");
}

CString CInfluenceAllianceLeader::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString recipient = GetRecipient().GetName();
    // A stop needs neither faction nor period, so it returns before they are looked up.
    if (!GetValue())
        return GetLocalisedText(here, "STOPALIGNNEWDESC", "RECIPIENT", recipient);
    const CFaction& faction = GetFaction();
    // The period comes from the same define and flag as in Start, so the description and the later
    // notice state the same time.
    return GetLocalisedText(here, "ALIGNNEWDESC",
                            {{"RECIPIENT", recipient},
                             {"TIME", GetPeriodText(kDiplomacyDaysOfAlignRelationChange, false)},
                             {"VAL", GetAlignTowardsText(faction)},
                             {"FACTION", faction.GetName()}});
}

void CInfluenceAllianceLeader::Execute()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return;
    if (!GetValue()) {
        // Without an alignment the order ends here, and the lists are not refreshed.
        if (!IsAligning())
            return;
        actor->StopAlign(GetRecipient());
    } else {
        // Tested again at execution, so a start for an actor that is already aligning adds no
        // second relation and costs nothing.
        if (IsAligning() || !GetFaction().IsValid())
            return;
        Start();
    }
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

void CInfluenceAllianceLeader::Start()
{
    // Execute has already made sure that both countries and the faction are there, which is why
    // the actor is used below without a test. Init must precede Register, as it supplies the two
    // countries and the date.
    auto* align = new CAlign();
    align->Init(GetActor(), GetRecipient(), GetDate());
    align->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(align);
    CountryOf(GetActor())->ChangeDiplomaticInfluence(CFixedPoint() - AlignCost());
    CNoticeVariables variables = GetNoticeVariables(*this);
    // Adds the faction and period to the variables, so it has to run before the notice is shown.
    AddDrawVariables(variables, GetFaction(), GetPeriodText(kDiplomacyDaysOfAlignRelationChange, false));
    ShowDiplomaticNotice(*this, {"WEALIGN", "THEYALIGN", "OTHERALIGN"}, variables);
}
