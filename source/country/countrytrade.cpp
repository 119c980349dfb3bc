/*
 * Moves goods between the pools of two countries, by trade routes or by a single supply payment,
 * and books both sides in the traded ledgers. UpdateTrade hands the undeleted routes of the
 * country's relations to RunTradeRoute. That method works on copies of both pools and writes them
 * back only after the last good has passed, so a shortage leaves the real stocks untouched.
 * PayForSupplies changes the pools directly, since it limits the payment to the stock beforehand.
 */
#include <algorithm>
#include <cstdint>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"

namespace
{

// Truncated to 0.001 in 64 bits, as the raw product of two fixed values is.
CFixedPoint Scaled(CFixedPoint amount, CFixedPoint efficiency)
{
    // An amount of 0.007 at an efficiency of 0.505 gives 7 * 505 / 1000 = 3 raw, so 0.003.
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(amount.GetRaw()) * efficiency.GetRaw() /
                                         CFixedPoint::GetScale());
}

// Money can be owed instead of paid while the payer is at war and its
// partner allows debts.
bool OwesInstead(int goods, const CCountry& payer, const CCountryTag& partner, CFixedPoint amount)
{
    if (goods != kGoodsMoney || !payer.IsAtWar())
        return false;
    CDiplomacyStatus* relation = payer.GetRelation(partner);
    if (!relation || !relation->AllowDebts())
        return false;
    // The unpaid amount is noted on the payer's relation; RunTradeRoute still credits the partner
    // with it.
    relation->AddTradeValue(amount);
    return true;
}

void MarkInactive(CTradeRoute& route, const CCountryTag& blamed, const char* reasonKey, int goods)
{
    route.SetInactive(true);
    route.SetInactiveCause(blamed);
    route.SetInactiveText(reasonKey);
    route.SetInactiveGoods(goods);
}

} // namespace

void CCountry::UpdateTrade()
{
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        const CDiplomacyStatus* relation =
            other && !other->GetCountryTag().IsRebelTag() ? GetRelation(other->GetCountryTag()) : nullptr;
        if (!relation)
            continue;
        for (const auto* node = relation->GetTradeRoutes().GetHead(); node; node = node->next) {
            if (!node->deleted)
                RunTradeRoute(*node->value);
        }
    }
}

void CCountry::RunTradeRoute(CTradeRoute& route)
{
    CConvoy* convoy = route.GetConvoy();
    // Checked before the sender is, so the update of either partner can halt the route; -1 stands
    // for no single good.
    if (convoy && !convoy->IsValidRoute()) {
        MarkInactive(route, route.GetConvoyResponsible(), "TRADE_INACTIVE_CONVOY", -1);
        return;
    }
    CCountry* partner = route.GetTo().GetCountry();
    // Runs from the sending side alone, so a route met from both partners moves its goods once.
    if (!(route.GetFrom() == m_tag) || !partner)
        return;
    CGoodsPool mine = *GetPool();
    CGoodsPool theirs = *partner->GetPool();
    const CFixedPoint efficiency = convoy ? convoy->GetEfficiency() : CFixedPoint(1);
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        const CFixedPoint sent = Scaled(route.GetTradedFromOf(goods), efficiency);
        const CFixedPoint received = Scaled(route.GetTradedToOf(goods), efficiency);
        if (!OwesInstead(goods, *this, partner->m_tag, sent))
            mine.Add(goods, sent.Negate());
        if (!OwesInstead(goods, *partner, m_tag, received))
            theirs.Add(goods, received.Negate());
        mine.Add(goods, received);
        theirs.Add(goods, sent);
        // Tested after both directions are booked: 3 in stock, 5 sent and 4 received leaves 2 and
        // passes. When both pools fall short, this country is the one blamed.
        const CCountry* failing =
            mine.Get(goods) < CFixedPoint() ? this : (theirs.Get(goods) < CFixedPoint() ? partner : nullptr);
        if (failing) {
            MarkInactive(route, failing->m_tag, "TRADE_INACTIVE_NO_RES", goods);
            return;
        }
        m_ledgers[kLedgerTradedAway].Add(goods, sent);
        m_ledgers[kLedgerTradedFor].Add(goods, received);
        partner->m_ledgers[kLedgerTradedAway].Add(goods, received);
        partner->m_ledgers[kLedgerTradedFor].Add(goods, sent);
        if (convoy)
            convoy->SetCargo(goods, sent + received);
    }
    // An inactive route is not skipped above, so a halted one is tried again at the next update
    // and revived here once it succeeds.
    route.SetInactive(false);
    *GetPool() = mine;
    *partner->GetPool() = theirs;
}

void CCountry::PayForSupplies(CCountry& seller, int goods, CFixedPoint amount)
{
    CGoodsPool* mine = GetPool();
    CGoodsPool* theirs = seller.GetPool();
    if (!mine || !theirs)
        return;
    // Pays what the stock covers: 10 asked with 4 in stock pays 4, and a stock below zero pays
    // nothing.
    const CFixedPoint paid = std::min(amount, std::max(mine->Get(goods), CFixedPoint()));
    if (paid <= CFixedPoint())
        return;
    mine->Add(goods, paid.Negate());
    theirs->Add(goods, paid);
    m_ledgers[kLedgerTradedAway].Add(goods, paid);
    seller.m_ledgers[kLedgerTradedFor].Add(goods, paid);
}
