/*
 * Settles a war between two countries on terms read from the map, not stored in the action. Each
 * province names its own claimant, and CollectBothSides gathers these claims into what each side
 * gives up. The description and Execute both collect afresh, so the terms carried out are those in
 * force at acceptance, even if claims changed after the proposal was shown. Only an ACCEPT changes
 * anything: it cedes provinces, returns occupied ones, takes countries out of the war and then
 * updates those that fought, in that order.
 */
#include "source/diplomacy/peaceaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/game/gamestatisticsobserver.h"
#include "source/map/province.h"
#include "source/units/unitlist.h"
#include "source/views/diplomacy/askoffers.h"

namespace
{

constexpr int kPeaceIcon = 1;

// The side's terms against the enemy principal, in side order.
void CollectPeaceTerms(const CList<CCountryTag>& side, const CCountryTag& enemy, CPeaceTerms& terms)
{
    for (const auto* node = side.GetHead(); node; node = node->next) {
        const CCountry* country = node->value.GetCountry();
        if (country == nullptr)
            continue;
        CPeaceCession cession{node->value, country->GetPeaceTransfers(enemy)};
        // A country that gives nothing leaves no entry, so an empty cession list means that the
        // side cedes nothing.
        if (cession.provinces.IsEmpty())
            continue;
        for (const auto* province = cession.provinces.GetHead(); province; province = province->next) {
            // Each receiver is listed once, in the order first met: provinces claimed by X, Y and
            // X again give the receivers X, Y.
            const CCountryTag& receiver = province->value->GetPeaceClaimant();
            if (!terms.receivers.Contains(receiver))
                terms.receivers.AddTail(receiver);
        }
        terms.cessions.AddTail(cession);
    }
}

// Province names joined by ", ", with "AND" before the last.
CString FormatProvinceList(const CList<CProvince*>& provinces)
{
    const CSourceLocation here(__FILE__, __LINE__);
    CString text;
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        // A node without a successor is the last one, so three names read "A, B AND C", two read
        // "A AND B" and one stands alone, with AND in the player's language.
        if (node != provinces.GetHead())
            text += node->next ? CString(", ") : " " + GetLocalisedText(here, "AND") + " ";
        text += node->value->GetName();
    }
    return text;
}

// The provinces of the cession that go to the receiver.
CList<CProvince*> ProvincesTo(const CPeaceCession& cession, const CCountryTag& receiver)
{
    CList<CProvince*> provinces;
    for (const auto* node = cession.provinces.GetHead(); node; node = node->next) {
        // The result may be empty, since a giver need not owe something to every receiver of its
        // side's terms.
        if (node->value->GetPeaceClaimant() == receiver)
            provinces.AddTail(node->value);
    }
    return provinces;
}

bool IsFirstOfASide(const CWar& war, const CCountryTag& tag)
{
    // The first country in a side's list is its principal. The lists are tested for emptiness
    // first because an empty one has no head to read.
    return (!war.GetAttackers().IsEmpty() && war.GetAttackers().GetHeadData() == tag) ||
           (!war.GetDefenders().IsEmpty() && war.GetDefenders().GetHeadData() == tag);
}

bool IsInFaction(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->HasFaction();
}

bool IsFactionFollower(const CCountryTag& tag)
{
    // The dereference relies on IsInFaction, which has already ruled out a missing country.
    return IsInFaction(tag) && !tag.GetCountry()->IsFactionLeader();
}

// The province goes to its claimant, who gains it unless it owned it already.
void CedeProvince(CProvince& province, const CKovDate& today)
{
    // Taken as a copy before the transfer, so the comparison and the notice below do not depend on
    // what the transfer does to the claim.
    const CCountryTag claimant = province.GetPeaceClaimant();
    const bool gains = !(province.GetOwner() == claimant);
    province.TransferTo(claimant, today, true, false);
    // The owner is read again, so the gain is counted only if the transfer took effect. A claimant
    // that merely gets its own province back is not counted.
    if (gains && province.GetOwner() == claimant)
        GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnProvinceCeded, claimant);
}

} // namespace

CPeaceAction::CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CPeaceAction::CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CPeaceAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CPeaceAction::GetTypeToken() const
{
    return kKeywordPeaceAction;
}

std::unique_ptr<CDiplomaticAction> CPeaceAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CPeaceAction(*this));
}

int CPeaceAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_PeaceAction", GetActor(), GetRecipient(), GetRecipient());
}

CWar* CPeaceAction::FindWar() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    return status ? status->GetWar() : nullptr;
}

bool CPeaceAction::IsValid() const
{
    // Only the war itself is required. The faction and principal rules apply when choosing the
    // action, so they do not cancel a proposal already sent.
    return FindWar() != nullptr;
}

void CPeaceAction::CollectBothSides(const CWar& war, CPeaceTerms& attackers, CPeaceTerms& defenders)
{
    if (war.GetAttackers().IsEmpty() || war.GetDefenders().IsEmpty())
        return;
    // Each side is measured against the first country of the other. With attackers A1 and A2
    // against D1, D1's transfers are taken towards A1, and those of A1 and A2 towards D1. The
    // output named for a side holds what that side gives, not what it gets.
    CollectPeaceTerms(war.GetDefenders(), war.GetAttackers().GetHeadData(), defenders);
    CollectPeaceTerms(war.GetAttackers(), war.GetDefenders().GetHeadData(), attackers);
}

bool CPeaceAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    // Two faction members cannot make peace through this action, whether or not they share a
    // faction.
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || actor->HasDiplomatEnroute(GetRecipient()) ||
        (IsInFaction(GetActor()) && IsInFaction(GetRecipient())))
        return false;
    const CWar* war = FindWar();
    if (war == nullptr)
        return false;
    for (const CCountryTag* tag : {&GetActor(), &GetRecipient()}) {
        // A follower that takes part in this war must leave the peace to its faction's leader.
        if (IsFactionFollower(*tag) && war->IsPartOfWar(*tag))
            return false;
    }
    for (const CCountryTag* tag : {&GetActor(), &GetRecipient()}) {
        // Outside a faction, only the principal of a side may deal. A faction leader passes both
        // loops even if it is not first in its side's list.
        if (!IsInFaction(*tag) && !IsFirstOfASide(*war, *tag))
            return false;
    }
    return true;
}

// A pair not at war reads as the offer's own description: no war, no
// principals to name.
CString CPeaceAction::GetRequirementText() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    // The order decides which reason is shown when several apply: the faction rule comes before
    // the follower and principal rules.
    if (IsInFaction(GetActor()) && IsInFaction(GetRecipient()))
        return RequirementText("PEACE_FACTION");
    if (IsFactionFollower(GetActor()) || IsFactionFollower(GetRecipient()))
        return RequirementText("PEACE_NOT_LEADER");
    if (const CWar* war = FindWar()) {
        for (const CCountryTag* tag : {&GetActor(), &GetRecipient()}) {
            if (!IsInFaction(*tag) && !IsFirstOfASide(*war, *tag))
                return RequirementText("PEACE_NOT_LEADER");
        }
    }
    return RequirementText("PEACEDESC");
}

CString CPeaceAction::GetDescription() const
{
    const CWar* war = FindWar();
    if (!GetValue() || war == nullptr)
        return CString();
    const CSourceLocation here(__FILE__, __LINE__);
    const char* self = IsFirstOfASide(*war, GetRecipient()) ? "PEACENEWALLY" : "PEACESELF";
    return GetLocalisedText(here, "PEACENEWDESC",
                            {{"COUNTRY", GetLocalisedText(here, GetRecipient().GetName())},
                             {"RESULT", GetTermsText()},
                             {"SELF", GetLocalisedText(here, self)}});
}

CString CPeaceAction::GetTermsText() const
{
    const CWar* war = FindWar();
    if (war == nullptr)
        return CString();
    CPeaceTerms attackers;
    CPeaceTerms defenders;
    CollectBothSides(*war, attackers, defenders);
    // With nothing ceded on either side, one fixed text replaces the list.
    if (attackers.cessions.IsEmpty() && defenders.cessions.IsEmpty())
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PEACENEWWITHE");
    CString text;
    AppendSideText(text, attackers, *war);
    AppendSideText(text, defenders, *war);
    return text;
}

void CPeaceAction::AppendSideText(CString& text, const CPeaceTerms& terms, const CWar& war) const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const bool actorAttacks = war.IsAttacker(GetActor());
    // Receivers form the outer loop, so one receiver's gains stand together, with a line for each
    // giver that owes it something. If D1 gives to A1 and A2 but D2 only to A1, there are three
    // lines: D1 and D2 to A1, then D1 to A2.
    for (const auto* receiver = terms.receivers.GetHead(); receiver; receiver = receiver->next) {
        for (const auto* cession = terms.cessions.GetHead(); cession; cession = cession->next) {
            const CList<CProvince*> provinces = ProvincesTo(cession->value, receiver->value);
            if (provinces.IsEmpty())
                continue;
            // Two flags are compared so that it works from either side: when the actor defends, a
            // defending giver yields false == false and counts as ours.
            const bool ours = war.IsAttacker(cession->value.giver) == actorAttacks;
            text += GetLocalisedText(here, ours ? "PEACENEWPROVUS" : "PEACENEWPROVTHEM", "NATION",
                                     GetLocalisedText(here, cession->value.giver.GetName()));
            text += FormatProvinceList(provinces);
            text += "\xA7W ";
            text += GetLocalisedText(here, "PEACETO", "REC", GetLocalisedText(here, receiver->value.GetName()));
            text += "\n";
        }
    }
}

void CPeaceAction::Execute()
{
    // A refusal leaves the war as it is; only a player who made the proposal hears of it.
    if (GetType() == DECLINE) {
        const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
        if (!player.IsNull() && player == GetActor())
            TellPlayer("PEACEDECLINE", "diplomaticfailure");
        return;
    }
    // An open proposal finds no war here by design and returns, as does an acceptance that arrives
    // after the war has ended.
    CWar* war = GetType() == ACCEPT ? FindWar() : nullptr;
    if (war == nullptr)
        return;
    CPeaceTerms attackerTerms;
    CPeaceTerms defenderTerms;
    // Both sides' terms are complete before the first province changes hands, because ceding
    // alters the ownership that the collecting starts from.
    CollectBothSides(*war, attackerTerms, defenderTerms);
    const CKovDate today = GetCurrentGameState().GetDate();
    for (const CPeaceTerms* terms : {&defenderTerms, &attackerTerms}) {
        for (const auto* cession = terms->cessions.GetHead(); cession; cession = cession->next) {
            for (const auto* node = cession->value.provinces.GetHead(); node; node = node->next)
                CedeProvince(*node->value, today);
        }
    }
    // The lists are copied because the removals below change the war's own lists while these are
    // being walked, and the later loops still need everyone who fought.
    const CList<CCountryTag> attackers = war->GetAttackers();
    const CList<CCountryTag> defenders = war->GetDefenders();
    // Every attacker meets every defender, in both directions: two attackers and three defenders
    // make six pairs and twelve calls. This follows the cessions, so ceded provinces already have
    // their new owners.
    for (const auto* a = attackers.GetHead(); a; a = a->next) {
        for (const auto* d = defenders.GetHead(); d; d = d->next) {
            if (CCountry* attacker = a->value.GetCountry())
                attacker->ReturnOccupiedProvinces(d->value);
            if (CCountry* defender = d->value.GetCountry())
                defender->ReturnOccupiedProvinces(a->value);
        }
    }
    // With two or more on both sides, everyone is taken out. Otherwise removing the lone country
    // is enough to leave the other side without an enemy: one against three removes only the one,
    // and one against one removes both. The sizes come from the copies, so the first removal
    // cannot affect the second test.
    if (attackers.GetSize() >= 2 && defenders.GetSize() >= 2) {
        for (const auto* node = defenders.GetHead(); node; node = node->next)
            war->RemoveDefender(node->value, true);
        for (const auto* node = attackers.GetHead(); node; node = node->next)
            war->RemoveAttacker(node->value, true);
    } else {
        if (attackers.GetSize() == 1)
            war->RemoveAttacker(attackers.GetHeadData(), true);
        if (defenders.GetSize() == 1)
            war->RemoveDefender(defenders.GetHeadData(), true);
    }
    for (const auto* node = attackers.GetHead(); node; node = node->next) {
        if (CCountry* country = node->value.GetCountry()) {
            // Done after the removals, so the strategy is worked out for a country that has left
            // this war.
            country->OnWarStateChanged();
            country->GetStrategy().Update();
            country->GetStrategy().Evaluate(0);
        }
    }
    // A defender's army in its former enemy's land has no access there now.
    for (const auto* node = defenders.GetHead(); node; node = node->next) {
        if (const CCountry* country = node->value.GetCountry())
            CUnitList(country->GetUnits()).ExpelFromInaccessibleProvinces();
    }
    AnnounceAcceptance(*war);
}

void CPeaceAction::AnnounceAcceptance(const CWar& war) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // The acceptance is told to a player who made the proposal or fights among the attackers;
    // other players get no message from here.
    if (player.IsNull() || !(player == GetActor() || war.IsAttacker(player)))
        return;
    TellPlayer("PEACEACCEPT", "diplomaticsuccess");
}

void CPeaceAction::TellPlayer(const char* key, const char* sound) const
{
    PlayDiplomaticSound(sound);
    CMessageHandler::GetInstance().ShowMessageOfType(key, GetActor(), GetRecipient(), GetNoticeVariables(*this));
}

void CPeaceAction::ShowProposal(CKovIdler& idler) const
{
    // Answers carry another type and stop here, so only an open offer is put to the recipient.
    if (GetType() != PROPOSE || !GetValue())
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskPeace>(idler, *this), kPeaceIcon, GetActor());
}
