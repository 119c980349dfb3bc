/*
 * Answers questions about two countries' alignment and about trade routes. Both distance methods
 * share one squared distance over the two alignment coordinates. The trade check sets the goods of
 * a route against the country's trade ledgers and changes nothing.
 */
#include "source/ai/kovai.h"

#include <cmath>

#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/alignment.h"
#include "source/economy/goodspool.h"

namespace
{

double Difference(CFixedPoint a, CFixedPoint b)
{
    // The first raw value is cast before the subtraction, so the difference is formed in double
    // and cannot overflow an integer.
    return (static_cast<double>(a.GetRaw()) - b.GetRaw()) / CFixedPoint::GetScale();
}

double SquaredAlignmentDistance(const CCountry& a, const CCountry& b)
{
    const CAlignmentPoint& first = a.GetAlignmentCord();
    const CAlignmentPoint& second = b.GetAlignmentCord();
    const double dx = Difference(first.x, second.x);
    const double dy = Difference(first.y, second.y);
    return dx * dx + dy * dy;
}

} // namespace

// Divides the squared distance by the join define without taking a root: coordinates 3 and 4 apart
// give 25, and a define of 50 makes that 0.5.
CFixedPoint CKovAI::GetNormalizedAlignmentDistance(const CCountry& a, const CCountry& b) const
{
    const CFixedPoint join = GetDefines()->GetAlignment(kAlignmentFactionJoinDist);
    return CFixedPoint(SquaredAlignmentDistance(a, b) / join.Get());
}

// The plain distance, in the units of the coordinates: 3 and 4 apart give 5.
CFixedPoint CKovAI::GetCountryAlignmentDistance(const CCountry& a, const CCountry& b) const
{
    return CFixedPoint(std::sqrt(SquaredAlignmentDistance(a, b)));
}

// True when the route would send a good the country already trades for, or bring in one it already
// trades away.
bool CKovAI::AlreadyTradingResourceOtherWay(const CTradeRoute& route) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    // The route's amounts are stored by end, so the country's side decides which one is sent and
    // which received.
    const bool first = route.GetFrom() == m_country;
    const CGoodsPool& tradedFor = country->GetLedger(kLedgerTradedFor);
    const CGoodsPool& tradedAway = country->GetLedger(kLedgerTradedAway);
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        if (goods == kGoodsMoney)
            continue;
        // What the country sends and what it gets on this route.
        const CFixedPoint sent = first ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
        const CFixedPoint got = first ? route.GetTradedToOf(goods) : route.GetTradedFromOf(goods);
        if (sent > CFixedPoint() && tradedFor.Get(goods) > CFixedPoint())
            return true;
        // An incoming amount counts only when the country sends none of the same good on this
        // route.
        if (sent <= CFixedPoint() && got > CFixedPoint() && tradedAway.Get(goods) > CFixedPoint())
            return true;
    }
    return false;
}
