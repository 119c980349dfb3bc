/*
 * Rations a pool among several needs. Call Reset, then Add for each need, then GetShare, which
 * fixes the ratio at its first call.
 */
#include "source/map/supplydemand.h"

#include <algorithm>

#include "source/economy/goodspool.h"

namespace {

const CFixedPoint kUnset(-1);
const CFixedPoint kWhole(1);

} // namespace

void CSupplyDemand::Reset()
{
    m_demand.fill(CFixedPoint());
    m_ratio.fill(kUnset);
}

void CSupplyDemand::Add(int goods, CFixedPoint need)
{
    m_demand.at(goods) += need;
}

CFixedPoint CSupplyDemand::GetShare(int goods, CFixedPoint need, const CGoodsPool& pool)
{
    const CFixedPoint available = std::max(pool.Get(goods), CFixedPoint());
    CFixedPoint& ratio = m_ratio.at(goods);
    if (ratio < CFixedPoint()) {
        const CFixedPoint demand = m_demand.at(goods);
        // Pool 4 against demand 10 fixes 0.4, so a need of 5 gets 2. Zero demand takes the first
        // branch and avoids the division.
        ratio = available >= demand ? kWhole : available / demand;
    }
    return std::min(ratio == kWhole ? need : ratio * need, available);
}
