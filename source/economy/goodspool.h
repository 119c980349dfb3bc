#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// The short names of the goods, by goods index: the seven goods, then
// infrastructure and IC, which displays name beside them. Screens build the
// text key "resource_" + name and the sprite name name + "_trade_icon".
constexpr int kGoodsNameCount = 9;
extern const CString GoodsNames[kGoodsNameCount];

// The short name of an index from 0 to 8; empty for any other index.
const CString& GetGoodsName(int index);
// The first of the seven goods whose short name equals the name exactly;
// 0, supplies, when none does.
int GetGoodsCategoryByName(const CString& name);
// The localised name of an index from 0 to 8; empty for any other index.
CString GetGoodsKey(int index);

// The goods, by index.
enum EGoodsCategory
{
    kGoodsSupplies = 0,
    kGoodsFuel = 1,
    kGoodsMoney = 2,
    kGoodsCrudeOil = 3,
    kGoodsMetal = 4,
    kGoodsEnergy = 5,
    kGoodsRareMaterials = 6,
    kGoodsCount = 7,
};

// Seven amounts of goods, one per category: a stockpile or a ledger. Nothing
// clamps on its own; owners clamp where they need to. A bad category is a
// caller error (std::out_of_range).
class CGoodsPool : public CPersistent
{
public:
    CFixedPoint Get(int category) const { return m_amounts.at(category); }
    void Set(int category, CFixedPoint amount) { m_amounts.at(category) = amount; }
    void Add(int category, CFixedPoint amount) { m_amounts.at(category) += amount; }
    void Clear() { m_amounts.fill(CFixedPoint()); }
    // The tradeable goods, money to rare materials, become 0.
    void ClearTradeGoods();
    // Each amount first raised to 0, then lowered to the limit.
    void ClampAll(CFixedPoint limit);
    bool HasAny() const;
    bool HasTradeGoods() const;
    // Moves amount x fraction of each tradeable good, truncated, into the
    // pool it returns; supplies and fuel stay.
    CGoodsPool TakeShare(CFixedPoint fraction);

    // Amounts of 0 are left out; fuel comes after crude oil.
    void WriteFields(CTokenWriter& writer) override;
    // Amounts the block does not name keep their values; other keys are
    // ignored.
    void ReadField(CTokenReader& reader, int key) override;

private:
    std::array<CFixedPoint, kGoodsCount> m_amounts{};
};
