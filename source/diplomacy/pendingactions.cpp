/*
 * Builds a trade offer around a route that the action owns from construction on.
 */
#include "source/diplomacy/pendingactions.h"

#include "source/diplomacy/traderoute.h"

CTradeAction::CTradeAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CPendingDiplomaticAction(actor, recipient), m_route(std::make_unique<CTradeRoute>(actor, recipient))
{
}

// Defined here, where CTradeRoute is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
CTradeAction::~CTradeAction() = default;

CFixedPoint CTradeAction::GetTrading(int goods, const CCountryTag& side) const
{
    return side == m_route->GetTo() ? m_route->GetTradedToOf(goods) : m_route->GetTradedFromOf(goods);
}

void CTradeAction::SetTrading(CFixedPoint amount, int goods)
{
    m_route->SetTrading(goods, amount, GetActor(), false);
}

void CTradeAction::SetRoute(const CTradeRoute& route)
{
    m_route = std::make_unique<CTradeRoute>(route);
}
