/*
 * Takes a trade agreement from proposal to signing, and ends one. The action owns a private
 * CTradeRoute with its terms, which can be edited, saved and checked without touching a live
 * route. Execute splits three ways: a cancellation acts at once, a proposal records a text of its
 * terms, and an answer clears that record, then agrees or shows a refusal. Agree gives the
 * diplomacy a new copy of the route, while Cancel looks up the live route by the same terms.
 * IsSelectable adds conditions, such as influence and embargoes, that IsValid leaves out.
 */
#include "source/diplomacy/tradeaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diploscore.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/views/diplomacy/askcontentoffers.h"

namespace
{

constexpr int kTradeIcon = 3;

// The trade screen offers each goods up to half the daily trade either way;
// a proposal asking more came from elsewhere.
CFixedPoint GetProposableAmount()
{
    // The raw integer is halved, so an odd value rounds down: raw 25001 gives 12500.
    return CFixedPoint::FromRawSaturated(GetDefines()->GetEconomy(kEconomyMaxDailyTrade).GetRaw() / 2);
}

// A subject dealing with its own overlord is not caught, only one whose overlord is a third
// country. A tag without a country counts as no subject.
bool IsAnothersSubject(const CCountryTag& subject, const CCountryTag& other)
{
    const CCountry* country = CountryOf(subject);
    return country != nullptr && country->IsSubject() && !(country->GetOverlord() == other);
}

CProvince* ProvinceOf(int id)
{
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

} // namespace

// Every constructor makes a route and SetRoute swaps in another, so m_route is never null and is
// dereferenced unchecked.
CTradeAction::CTradeAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true),
      m_route(std::make_unique<CTradeRoute>(actor, recipient))
{
}

CTradeAction::CTradeAction(const CTradeAction& other)
    : CDiplomaticAction(other), m_route(std::make_unique<CTradeRoute>(*other.m_route))
{
}

CTradeAction::CTradeAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CTradeAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

void CTradeAction::WriteFields(CTokenWriter& writer)
{
    CDiplomaticAction::WriteFields(writer);
    writer.WriteObject(kKeywordTrade, *m_route);
}

void CTradeAction::ReadField(CTokenReader& reader, int key)
{
    // The block is read over the existing route, so its from and to may name other countries than
    // the action does; AreTermsSound compares them later. A "trade" key with no block is skipped
    // and leaves the route as it was.
    if (key == kKeywordTrade && reader.GetValue().type == kTokenOpenBrace)
        reader.ReadObject(m_route.get());
    else if (key == kKeywordTrade)
        reader.SkipValue();
    else
        CDiplomaticAction::ReadField(reader, key);
}

int CTradeAction::GetTypeToken() const
{
    return kKeywordTradeAction;
}

std::unique_ptr<CDiplomaticAction> CTradeAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CTradeAction(*this));
}

int CTradeAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_OfferTrade", GetActor(), GetRecipient(), GetRecipient(), this);
}

void CTradeAction::SetActor(const CCountryTag& actor)
{
    CDiplomaticAction::SetActor(actor);
    // The route holds the two tags itself; if they fell behind, AreTermsSound would reject the
    // pair.
    m_route->SetFirst(actor);
}

void CTradeAction::SetRecipient(const CCountryTag& recipient)
{
    CDiplomaticAction::SetRecipient(recipient);
    m_route->SetSecond(recipient);
}

CFixedPoint CTradeAction::GetTrading(int goods, const CCountryTag& side) const
{
    return side.GetIndex() == GetActor().GetIndex() ? m_route->GetTradedFromOf(goods) : m_route->GetTradedToOf(goods);
}

void CTradeAction::SetTrading(CFixedPoint amount, int goods)
{
    const bool rebalance = !(CTradeRoute::AllowsFreeGifts(GetActor()) && CTradeRoute::AllowsFreeGifts(GetRecipient()));
    if (amount < CFixedPoint()) {
        // The sign only picks the sender, and the route stores the size: -5 becomes 5 sent by the
        // actor, which also clears what the recipient sent of the same goods.
        m_route->SetTrading(goods, CFixedPoint() - amount, GetActor(), rebalance);
    } else if (amount > CFixedPoint()) {
        m_route->SetTrading(goods, amount, GetRecipient(), rebalance);
    } else {
        // The route clears the opposite side only for amounts above 0, so a 0 must be set once for
        // each side.
        m_route->SetTrading(goods, amount, GetActor(), rebalance);
        m_route->SetTrading(goods, amount, GetRecipient(), rebalance);
    }
}

void CTradeAction::SetRoute(const CTradeRoute& route)
{
    m_route = std::make_unique<CTradeRoute>(route);
}

std::array<CFixedPoint, CTradeRoute::kGoodsKinds> CTradeAction::GetSide(bool from) const
{
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> amounts{};
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods)
        amounts[goods] = from ? m_route->GetTradedFromOf(goods) : m_route->GetTradedToOf(goods);
    return amounts;
}

// P1, the other's port nearest the responsible country's home, and P2, the
// responsible country's port nearest to P1; null where unusable.
std::pair<CProvince*, CProvince*> CTradeAction::FindPorts() const
{
    const CCountryTag responsible = m_route->GetConvoyResponsible();
    const CCountry* own = CountryOf(responsible);
    const CCountry* other = CountryOf(responsible == GetActor() ? GetRecipient() : GetActor());
    const CProvince* capital = own ? own->GetCapitalLocation() : nullptr;
    const COwnerArea* home = capital ? capital->GetOwnerArea() : nullptr;
    const COwnerArea* ownArea = own ? own->GetCapitalArea() : nullptr;
    const COwnerArea* otherArea = other ? other->GetCapitalArea() : nullptr;
    if (home == nullptr || ownArea == nullptr || otherArea == nullptr)
        return {nullptr, nullptr};
    // The order matters: the other's port is chosen by nearness to the responsible country's home,
    // and only then can the own port be chosen by nearness to that one. If either search or port
    // fails, both come back null, so IsConvoyPossible needs to test just one.
    CProvince* theirs = ProvinceOf(otherArea->FindNearestPortProvince(responsible, home->GetFirstProvinceId()));
    CProvince* ours = theirs ? ProvinceOf(ownArea->FindNearestPortProvince(responsible, theirs->GetId())) : nullptr;
    if (theirs == nullptr || ours == nullptr || !theirs->IsUsablePort() || !ours->IsUsablePort())
        return {nullptr, nullptr};
    return {theirs, ours};
}

bool CTradeAction::IsConvoyPossible() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr || !actor->NeedConvoyToTradeWith(GetRecipient()))
        return true;
    return FindPorts().first != nullptr;
}

// The route is the pair's, either way round, and no amount is negative or
// beyond any daily trade; a proposal's goods (the money is priced) stay
// within what the trade screen offers.
bool CTradeAction::AreTermsSound() const
{
    // An agreement keeps the direction in which it was proposed. When A proposed to B and B
    // cancels, the route still runs from A to B, so both directions must pass.
    const bool forward = m_route->GetFrom() == GetActor() && m_route->GetTo() == GetRecipient();
    const bool backward = m_route->GetFrom() == GetRecipient() && m_route->GetTo() == GetActor();
    if (!forward && !backward)
        return false;
    const CFixedPoint proposable = GetProposableAmount();
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods) {
        // Money and cancellations get the wider limit of 10000. Both limits are inclusive: a
        // proposal of exactly half the daily trade passes, one raw step more fails.
        const CFixedPoint bound = GetValue() && goods != kGoodsMoney ? proposable : CFixedPoint(kMaxDailyAmount);
        for (CFixedPoint amount : {m_route->GetTradedFromOf(goods), m_route->GetTradedToOf(goods)}) {
            if (amount < CFixedPoint() || amount > bound)
                return false;
        }
    }
    return true;
}

bool CTradeAction::IsValid() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (status == nullptr || !AreTermsSound())
        return false;
    // Beyond sound terms, a cancellation needs only a live agreement to end; war and overlords are
    // not looked at here.
    if (!GetValue())
        return status->FindTradeRoute(*m_route) != nullptr;
    return !status->HasWar() && !IsAnothersSubject(GetActor(), GetRecipient()) &&
           !IsAnothersSubject(GetRecipient(), GetActor());
}

bool CTradeAction::IsProposalBarred() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    const CDiplomacyStatus* theirs = FindStatus(GetRecipient(), GetActor());
    // Countries and statuses are dereferenced unchecked, so they must exist before the call.
    // Influence equal to the cost is enough. An actor that is anyone's subject is barred, while
    // the recipient may be the actor's own subject.
    if (status->HasAlliance() || status->HasWar() || actor->IsSubject() ||
        IsAnothersSubject(GetRecipient(), GetActor()) ||
        actor->GetDiplomaticInfluence() < GetDiplomacyDefine(kDiplomacyTradeInfluenceCost))
        return true;
    // Only the number of ports counts here; whether two of them are usable is for IsConvoyPossible
    // to find out.
    if (actor->NeedConvoyToTradeWith(GetRecipient()) && (actor->GetNumOfPorts() == 0 || recipient->GetNumOfPorts() == 0))
        return true;
    // The embargo that counts is the recipient's against the actor, hence the status looked up the
    // other way round.
    return theirs->HasEmbargo();
}

// Ending an agreement needs no alliance: agreements are only made between
// countries that are not allied.
bool CTradeAction::IsCancellationBarred() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // HasWar concerns these two countries alone, while IsAtWar catches a war of either with
    // anyone, so a war elsewhere also blocks cancelling.
    return status->HasWar() || actor->IsAtWar() || recipient->IsAtWar() || actor->IsSubject() ||
           IsAnothersSubject(GetRecipient(), GetActor()) ||
           actor->GetDiplomaticInfluence() < GetDiplomacyDefine(kDiplomacyTradeCancelInfluenceCost);
}

bool CTradeAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    // The null checks must stay ahead of the barred tests, which use the countries unchecked. A
    // diplomat already on the way blocks a cancellation too, though UsesDiplomat is false for one.
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || CountryOf(GetRecipient()) == nullptr ||
        FindStatus(GetRecipient(), GetActor()) == nullptr || actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    return GetValue() ? !IsProposalBarred() : !IsCancellationBarred();
}

CString CTradeAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    const CDiplomacyStatus* theirs = FindStatus(GetRecipient(), GetActor());
    // The first obstacle found supplies the text, so the order of the tests sets which one the
    // player reads. With none found, the general text for the action comes back.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr || recipient == nullptr || status == nullptr || theirs == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (status->HasWar())
        return RequirementText("WEWAR");
    if (actor->IsSubject())
        return RequirementText("SUBJECT");
    const CFixedPoint cost =
        GetDiplomacyDefine(GetValue() ? kDiplomacyTradeInfluenceCost : kDiplomacyTradeCancelInfluenceCost);
    if (actor->GetDiplomaticInfluence() < cost)
        return NoInfluenceText(cost, 0);
    // Embargo and ports matter only to proposals, so a cancellation ends here.
    if (!GetValue())
        return RequirementText("CANCELTRADEDESC");
    if (theirs->HasEmbargo())
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CDIP_EMBARGO", "LIST",
                                recipient->GetLocalisedName());
    if (actor->NeedConvoyToTradeWith(GetRecipient()) && (actor->GetNumOfPorts() == 0 || recipient->GetNumOfPorts() == 0))
        return RequirementText("TRADENO_PORTS");
    return RequirementText("TRADEDESC");
}

CString CTradeAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString country = GetLocalisedText(here, GetRecipient().GetName());
    if (!GetValue())
        return GetLocalisedText(here, "CANCELTRADENEWDESC", "COUNTRY", country) + "\n" +
               GetLocalisedText(here, "DIP_INFLUENCECOST", "COST",
                                TwoDecimals(GetDiplomacyDefine(kDiplomacyTradeCancelInfluenceCost)));
    const CString actorSide = FormatTradeGoods(GetSide(true));
    const CString recipientSide = FormatTradeGoods(GetSide(false));
    if (m_route->GetTradedFromOf(kGoodsMoney) > CFixedPoint()) {
        const bool both = m_route->GetTradedToOf(kGoodsMoney) > CFixedPoint();
        return GetLocalisedText(here, "TRADENEWDESCTWO",
                                {{"COUNTRY", country},
                                 {"BUY", actorSide},
                                 {"SELL", recipientSide},
                                 {"TYPE", GetLocalisedText(here, both ? "TRADE_TRADE" : "TRADE_SELL")}});
    }
    return GetLocalisedText(here, "TRADENEWDESCTWO",
                            {{"COUNTRY", country},
                             {"SELL", actorSide},
                             {"BUY", recipientSide},
                             {"TYPE", GetLocalisedText(here, "TRADE_BUY")}});
}

CString CTradeAction::FormatTradeGoods(const std::array<CFixedPoint, CTradeRoute::kGoodsKinds>& amounts)
{
    const CSourceLocation here(__FILE__, __LINE__);
    // Counts the goods to print so that the loop can pick separators. With three goods, left falls
    // to 2 after the first (a comma follows), to 1 after the second ("AND" follows) and to 0 after
    // the last. The count takes amounts above 0 but the loop prints any other than 0, so no amount
    // may be negative.
    int left = 0;
    for (CFixedPoint amount : amounts)
        left += amount > CFixedPoint() ? 1 : 0;
    CString text;
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods) {
        if (amounts[goods] == CFixedPoint())
            continue;
        --left;
        text += "\xA7Y" + CString::FromFixedPointDecimals(amounts[goods], 2) + " " + GetGoodsKey(goods) + "\xA7W ";
        if (left > 1)
            text += ", ";
        else if (left == 1)
            text += " " + GetLocalisedText(here, "AND");
    }
    return text.IsEmpty() ? GetLocalisedText(here, "TRADE_NOTHING") : text;
}

CString CTradeAction::GetTerms() const
{
    // The text identifies the terms: both tags, then the two raw amounts of each goods in index
    // order, so raw 1500 one way and 0 the other adds " 1500 0". Raw integers make the comparison
    // exact. The recorded and the compared text must both come from this method, or no answer
    // would match.
    CString terms = m_route->GetFrom().GetString() + m_route->GetTo().GetString();
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods)
        terms += " " + CString::FromInt(m_route->GetTradedFromOf(goods).GetRaw()) + " " +
                 CString::FromInt(m_route->GetTradedToOf(goods).GetRaw());
    return terms;
}

bool CTradeAction::IsAnswerAwaited() const
{
    // Comparing the terms rejects an answer whose goods differ from the recorded proposal, even
    // between the same two countries.
    return CDiplomaticAction::IsAnswerAwaited() && (!GetValue() || AreOfferedTerms(GetTerms()));
}

void CTradeAction::ShowProposal(CKovIdler& idler) const
{
    if (GetType() != PROPOSE || !GetValue())
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskTrade>(idler, *this), kTradeIcon, GetActor());
}

void CTradeAction::Execute()
{
    // The value flag is tested before the type, so a cancellation runs whatever its type says.
    if (!GetValue()) {
        Cancel();
    } else if (GetType() == PROPOSE) {
        RecordOfferedTerms(GetTerms());
        RefreshDiplomacyScreens();
    } else {
        // Accepted or not, the answer replaces the record before it takes effect. Any type other
        // than ACCEPT that gets this far is handled as a refusal.
        RecordOfferedTerms(CString());
        if (GetType() == ACCEPT)
            Agree();
        else
            ShowDiplomaticNotice(*this, {"DETRAWITHUS", "WEDETRA", "DETRAWITHOTHER", "diplomaticfailure"},
                                 GetNoticeVariables(*this));
        RefreshDiplomacyScreens();
    }
}

CNoticeVariables CTradeAction::GetGoodsVariables(bool localIsRecipient) const
{
    CNoticeVariables variables = GetNoticeVariables(*this);
    const CString actorSide = FormatTradeGoods(GetSide(true));
    const CString recipientSide = FormatTradeGoods(GetSide(false));
    variables.emplace_back("ACTORS", GetActor().GetName());
    // The local player's own side goes under ACT_TRADE. If the actor sends 5 of a goods for 10
    // money, a player who is the recipient finds the 10 money there and the goods under REC_TRADE.
    variables.emplace_back("ACT_TRADE", localIsRecipient ? recipientSide : actorSide);
    variables.emplace_back("REC_TRADE", localIsRecipient ? actorSide : recipientSide);
    return variables;
}

void CTradeAction::CreateConvoy(CTradeRoute& route) const
{
    // The ports come from the action's m_route although the convoy goes to the route passed in;
    // this holds together because Agree passes a copy with the same terms.
    const auto [theirs, ours] = FindPorts();
    CCountry* responsible = CountryOf(route.GetConvoyResponsible());
    // Without ports the agreement stands with no convoy. Returning ahead of NewConvoyId means that
    // a failed try draws no id.
    if (theirs == nullptr || ours == nullptr || responsible == nullptr)
        return;
    CConvoy* convoy = responsible->CreateConvoy(NewConvoyId(), *ours, *theirs, 0, 0, false);
    route.SetConvoy(*convoy);
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods) {
        if (route.GetTradedFromOf(goods) != CFixedPoint() || route.GetTradedToOf(goods) != CFixedPoint())
            convoy->SetShipped(goods, true);
    }
}

// Terms that no longer hold are dropped without a word on every machine.
void CTradeAction::Agree()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    // This is the route's own rule on gifts and money, which the action's IsValid does not test.
    // It must come before the first change to the game.
    if (!m_route->IsValid())
        return;
    // The action's route dies with the action, so the agreement needs one of its own. The copy
    // brings no convoy along, hence the separate step below.
    auto* route = new CTradeRoute(*m_route);
    route->Init(m_route->GetFirst(), m_route->GetSecond(), GetDate());
    route->Register();
    if (actor->NeedConvoyToTradeWith(GetRecipient()))
        CreateConvoy(*route);
    GetCurrentGameState().GetDiplomacy().AddRelation(route);
    actor->ChangeRelation(GetRecipient(), GetDiplomacyDefine(kDiplomacyTradeRelationChanges));
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyTradeInfluenceCost));
    const bool localIsRecipient = GetCurrentGameState().GetPlayerCountry() == GetRecipient();
    ShowDiplomaticNotice(*this, {"ACTRAWITHUS", "WETRADEAG", "OTHERTRADEAG", "diplomaticsuccess"},
                         GetGoodsVariables(localIsRecipient));
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

// The convoy stays; it only no longer serves the route.
void CTradeAction::Cancel()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // m_route only describes the agreement; what has to end is the live route found through the
    // status. If that is already gone, a repeated cancellation stops below with no penalty or
    // notice.
    CTradeRoute* route = status ? status->FindTradeRoute(*m_route) : nullptr;
    if (route == nullptr)
        return;
    GetCurrentGameState().GetDiplomacy().EndRelation(route);
    actor->ChangeRelation(GetRecipient(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyTradeCancelRelationCost));
    // The notice is built from m_route, so the live pointer is not used again after EndRelation.
    ShowDiplomaticNotice(*this, {"WEBRKTRADE", "BRKTRADEUS", "BRKTRADEOTH"}, GetGoodsVariables(false));
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
    // Execute refreshes the screens in its other branches but not for a cancellation.
    RefreshDiplomacyScreens();
}
