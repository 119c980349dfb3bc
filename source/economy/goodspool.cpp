#include "source/economy/goodspool.h"

#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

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
    for (int index = 0; index < kGoodsCount; ++index) {
        if (GoodsNames[index] == name)
            return index;
    }
    return 0;
}

namespace {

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
    for (const CFixedPoint amount : m_amounts) {
        if (amount != CFixedPoint())
            return true;
    }
    return false;
}

void CGoodsPool::WriteFields(CTokenWriter& writer)
{
    for (const CGoodsKey& key : kGoodsKeys) {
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
