/*
 * Translates between goods indices and short names through one table, in which position is the
 * index.
 */
#include "source/goodspool.h"

namespace {

constexpr int kGoodsCount = 7;

} // namespace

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
    // Stops after the seven goods, so "infra" and "ic" give 0 as unknown names do.
    for (int index = 0; index < kGoodsCount; ++index) {
        if (GoodsNames[index] == name)
            return index;
    }
    return 0;
}
