/*
 * Lets a faction member draw another country towards its faction, or stop doing so. The faction is
 * the actor's, looked up anew by GetFaction for each test. Two questions run through the code:
 * whether the faction already influences the recipient, which bars a start, and whether the actor
 * itself does, which a stop requires. IsValid, IsSelectable and GetRequirementText use them before
 * the order is given, and Execute asks them again before Start or StopInfluence changes the game.
 */
#include "source/diplomacy/influencenation.h"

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

// Shared by IsSelectable, GetRequirementText and Start, so the price tested and shown is the price
// charged.
CFixedPoint InfluenceCost()
{
    return GetDefines()->GetDiplomacy(kDiplomacyInfluenceInfluenceCost);
}

} // namespace

CInfluenceNation::CInfluenceNation(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CInfluenceNation::CInfluenceNation(const CCountryTag& actor, const CCountryTag& recipient)
    : CInfluenceNation(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CInfluenceNation::GetTypeToken() const
{
    return kKeywordInfluence;
}

std::unique_ptr<CDiplomaticAction> CInfluenceNation::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CInfluenceNation(*this));
}

const CFaction& CInfluenceNation::GetFaction() const
{
    const CCountry* actor = CountryOf(GetActor());
    // With no country for the actor the null faction is returned, so callers always have an object
    // to query.
    return actor ? *actor->GetFaction() : *GetNullFaction();
}

bool CInfluenceNation::IsInfluencedByFaction() const
{
    const CCountry* recipient = CountryOf(GetRecipient());
    if (recipient == nullptr)
        return false;
    const CStaticModifier* modifier = GetFaction().GetInfluenceModifier();
    // The faction's modifier settles the matter before the members are walked, and it counts even
    // if no member has a running influence.
    if (modifier != nullptr && recipient->HasCountryModifier(modifier))
        return true;
    for (const auto* node = GetFaction().GetMembers().GetHead(); node; node = node->next) {
        // The recipient comes first because the question is put to the influenced side. With the
        // tags swapped, it would ask whether the member is being influenced by the recipient.
        const CDiplomacyStatus* status = FindStatus(GetRecipient(), node->value);
        if (status != nullptr && status->IsBeingInfluenced())
            return true;
    }
    return false;
}

bool CInfluenceNation::IsInfluencedByActor() const
{
    // Narrower than IsInfluencedByFaction. If A and B share a faction and only B influences the
    // recipient, this is false for A while the faction test is true, so A can neither start nor
    // stop.
    const CDiplomacyStatus* status = FindStatus(GetRecipient(), GetActor());
    return status != nullptr && status->IsBeingInfluenced();
}

bool CInfluenceNation::IsRecipientAtWarWithFaction() const
{
    const CCountry* recipient = CountryOf(GetRecipient());
    // A recipient at peace needs no walk through the members.
    if (recipient == nullptr || !recipient->IsAtWar())
        return false;
    // Goes through the whole faction of the actor, so a war with one fellow member counts as much
    // as a war with the actor.
    for (const auto* node = GetFaction().GetMembers().GetHead(); node; node = node->next) {
        const CDiplomacyStatus* status = FindStatus(GetRecipient(), node->value);
        if (status != nullptr && status->HasWar())
            return true;
    }
    return false;
}

// A stop wants the actor's own influence on the recipient.
bool CInfluenceNation::IsValid() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr || status->HasWar())
        return false;
    if (!GetFaction().IsValid() || !actor->Exists() || !recipient->Exists())
        return false;
    const CCountryTag& overlord = recipient->GetOverlord();
    // A null tag and index 0 both pass as having no overlord. Otherwise the overlord must be the
    // actor: it may influence its own subject, but not the subject of a third country.
    if (!(overlord.IsNull() || overlord.GetIndex() == 0 || overlord == GetActor()))
        return false;
    // A start that meets an existing influence is still valid here. IsSelectable and Execute are
    // the ones that refuse it.
    return GetValue() || IsInfluencedByActor();
}

bool CInfluenceNation::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || !IsValid() || IsRecipientAtWarWithFaction())
        return false;
    // Price and existing influence matter only to a start, so an actor with no influence left can
    // still stop. The war test above binds both.
    return !GetValue() || (!IsInfluencedByFaction() && actor->GetDiplomaticInfluence() >= InfluenceCost());
}

CString CInfluenceNation::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || status == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    // A stop is answered before the price and war tests, so their texts appear only for a start.
    if (!GetValue())
        return RequirementText("STOPNFLDESC");
    if (actor->GetDiplomaticInfluence() < InfluenceCost())
        return NoInfluenceText(InfluenceCost());
    if (status->HasWar())
        return RequirementText("WEWAR");
    if (IsRecipientAtWarWithFaction())
        return RequirementText("THEY_AT_WAR_WITH_FACTION");
    // Comes last because its text has to search the members for the relation to name.
    if (IsInfluencedByFaction())
        return GetAlreadyInfluencedText();
    return RequirementText("INFLDESC");
}

// Names the last member that influences the recipient or that an alignment
// links to it, with the end of that relation.
CString CInfluenceNation::GetAlreadyInfluencedText() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    // The two statuses describe the same pair from either side and are set together, so that the
    // date below belongs to the member that is named.
    const CDiplomacyStatus* named = nullptr;
    const CDiplomacyStatus* backward = nullptr;
    for (const auto* node = GetFaction().GetMembers().GetHead(); node; node = node->next) {
        const CDiplomacyStatus* theirs = FindStatus(GetRecipient(), node->value);
        const CDiplomacyStatus* ours = FindStatus(node->value, GetRecipient());
        // The alignment is looked for in both directions, since either side's status may report
        // it. There is no break on a match: if the first and third members match, the third is
        // named.
        if (theirs != nullptr && (theirs->IsBeingInfluenced() || theirs->IsAligning() ||
                                  (ours != nullptr && ours->IsAligning()))) {
            named = theirs;
            backward = ours;
        }
    }
    // Reached when the recipient holds only the faction's modifier: IsInfluencedByFaction is then
    // true, but no member has a relation to name.
    if (named == nullptr)
        return RequirementText("ERROR");
    CString date;
    // An influence takes precedence over an alignment, and the recipient's side over the member's.
    // The date stays empty if none of the three relations is found.
    if (named->GetInfluence() != nullptr)
        date = named->GetInfluence()->GetEndDate().ToDisplayText();
    else if (named->GetAlign() != nullptr)
        date = named->GetAlign()->GetEndDate().ToDisplayText();
    else if (backward != nullptr && backward->GetAlign() != nullptr)
        date = backward->GetAlign()->GetEndDate().ToDisplayText();
    // The named status was looked up from the recipient, so its target is the member.
    return GetLocalisedText(here, "DIP_ALLREADY_INF",
                            {{"NATION", named->GetTarget().GetName()},
                             {"RECIPIENT", GetRecipient().GetName()},
                             {"DATE", date}});
}

CString CInfluenceNation::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString recipient = GetRecipient().GetName();
    if (!GetValue())
        return GetLocalisedText(here, "STOPINFLNEWDESC", "RECIPIENT", recipient);
    // The faction is needed only for a start, where it fills both the name and the text about
    // leaning towards it.
    const CFaction& faction = GetFaction();
    return GetLocalisedText(here, "INFLNEWDESC",
                            {{"RECIPIENT", recipient},
                             {"TIME", GetPeriodText(kDiplomacyDaysOfInfluenceRelationChange, true)},
                             {"VAL", GetAlignTowardsText(faction)},
                             {"FACTION", faction.GetName()}});
}

void CInfluenceNation::Execute()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return;
    if (!GetValue()) {
        // A fellow member's influence is not enough to go on: the actor can end only its own.
        if (!IsInfluencedByActor())
            return;
        actor->StopInfluence(GetRecipient());
    } else {
        // Repeats the faction tests at execution time. If another member's influence took hold
        // after the order was given, nothing is created and nothing is charged.
        if (!GetFaction().IsValid() || IsInfluencedByFaction())
            return;
        Start();
    }
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

void CInfluenceNation::Start()
{
    // Relies on Execute having checked the actor, whose country is used below without a test. The
    // relation is initialised before it is registered and handed to the diplomacy.
    auto* influence = new CInfluence();
    influence->Init(GetActor(), GetRecipient(), GetDate());
    influence->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(influence);
    // The cost is negated by subtracting it from zero: a cost of 5 changes the actor's influence
    // by -5.
    CountryOf(GetActor())->ChangeDiplomaticInfluence(CFixedPoint() - InfluenceCost());
    CNoticeVariables variables = GetNoticeVariables(*this);
    AddDrawVariables(variables, GetFaction(), GetPeriodText(kDiplomacyDaysOfInfluenceRelationChange, true));
    ShowDiplomaticNotice(*this, {"WEINFLUENCE", "THEYINFLUENCE", "OTHERINFLUENCE"}, variables);
}
