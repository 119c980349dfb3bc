#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"

class CGoodsPool;

// The day's supplies and fuel demand of the units that draw from a province,
// and the share of it that the province's pool covers. The share is fixed at
// the day's first draw of each good, so that units drawing later are not
// served from a pool that earlier draws already shrank against an unchanged
// demand. Rebuilt every day, never saved.
class CSupplyDemand
{
public:
    // Goods 0 supplies and 1 fuel.
    static constexpr int kGoods = 2;

    // No demand, no share fixed.
    void Reset();
    void Add(int goods, CFixedPoint need);
    CFixedPoint Get(int goods) const { return m_demand.at(goods); }
    // A need's part of the pool: all of it while the pool covers the day's
    // demand, else the need times pool / demand, never more than the pool
    // still holds.
    CFixedPoint GetShare(int goods, CFixedPoint need, const CGoodsPool& pool);

private:
    std::array<CFixedPoint, kGoods> m_demand{};
    // Pool / demand of the day's first draw, at most 1; negative until then.
    std::array<CFixedPoint, kGoods> m_ratio{CFixedPoint(-1), CFixedPoint(-1)};
};
