/*
 * Maps goods indices to their text names, and handles the arithmetic and the save format of a pool
 * of seven amounts. The name lookups by index accept nine entries, the seven goods plus two used
 * for display, while the pool holds the goods alone. Trade goods are the run of categories from
 * kFirstTradeGood to the end of the array, so the order of the enum carries meaning. Saving and
 * loading share the table kGoodsKeys, which pairs a category with its keyword.
 */
#include "source/economy/goodspool.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/localisedtext.h"

const CString GoodsNames[kGoodsNameCount] = {"supplies", "fuel",    "money", "oil", "metal",
                                             "energy",   "raremat", "infra", "ic"};

const CString& GetGoodsName(int index)
{
    if (index < 0 || index >= kGoodsNameCount)
        return GetEmptyString();
    return GoodsNames[index];
}

int GetGoodsCategoryByName(const CString& name)
{
    // The search ends before the two display entries, so "infra" and "ic" give 0 just as an
    // unknown name does, and a caller cannot tell that result from "supplies".
    for (int index = 0; index < kGoodsCount; ++index) {
        if (GoodsNames[index] == name)
            return index;
    }
    return 0;
}

CString GetGoodsKey(int index)
{
    static const char* const kDisplayKeys[kGoodsNameCount] = {
        "SUPPLIES_IRO", "FUEL_IRO",    "MONEY_IRO", "CRUDE_OIL_IRO", "METAL_IRO",
        "ENERGY_IRO",   "RAREMAT_IRO", "INFRA_IRO", "IC_IRO"};
    if (index < 0 || index >= kGoodsNameCount)
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kDisplayKeys[index]);
}

namespace {

// Money, crude oil, metal, energy and rare materials.
constexpr int kFirstTradeGood = kGoodsMoney;

struct CGoodsKey
{
    int category;
    int keyword;
};

// In the order of the save block.
constexpr CGoodsKey kGoodsKeys[] = {
    {kGoodsSupplies, 1074}, {kGoodsMoney, 1075}, {kGoodsCrudeOil, 1076}, {kGoodsFuel, 1077},
    {kGoodsMetal, 1078},    {kGoodsEnergy, 1079}, {kGoodsRareMaterials, 1080},
};

} // namespace

bool CGoodsPool::HasAny() const
{
    return std::any_of(m_amounts.begin(), m_amounts.end(), [](CFixedPoint amount) { return amount != CFixedPoint(); });
}

bool CGoodsPool::HasTradeGoods() const
{
    return std::any_of(m_amounts.begin() + kFirstTradeGood, m_amounts.end(),
                       [](CFixedPoint amount) { return amount != CFixedPoint(); });
}

void CGoodsPool::ClearTradeGoods()
{
    std::fill(m_amounts.begin() + kFirstTradeGood, m_amounts.end(), CFixedPoint());
}

void CGoodsPool::ClampAll(CFixedPoint limit)
{
    // A limit below 0 wins over the floor: amount 3 with limit -1 becomes 3, then -1.
    for (CFixedPoint& amount : m_amounts)
        amount = std::min(std::max(amount, CFixedPoint()), limit);
}

CGoodsPool CGoodsPool::TakeShare(CFixedPoint fraction)
{
    CGoodsPool share;
    for (int category = kFirstTradeGood; category < kGoodsCount; ++category) {
        share.m_amounts[category] = m_amounts[category] * fraction;
        // Subtracting the share already computed keeps what stays plus what moves equal to the old
        // amount, whatever the product lost by truncation.
        m_amounts[category] -= share.m_amounts[category];
    }
    return share;
}

void CGoodsPool::WriteFields(CTokenWriter& writer)
{
    for (const CGoodsKey& key : kGoodsKeys) {
        // ReadField does not restore a zero left out here, so a pool must be empty before it loads
        // a saved block.
        if (m_amounts[key.category] != CFixedPoint())
            writer.WriteFixedPoint(key.keyword, m_amounts[key.category]);
    }
}

void CGoodsPool::ReadField(CTokenReader& reader, int key)
{
    for (const CGoodsKey& goodsKey : kGoodsKeys) {
        if (goodsKey.keyword == key) {
            reader.ReadFixedPoint(m_amounts[goodsKey.category]);
            return;
        }
    }
    reader.SkipValue();
}
