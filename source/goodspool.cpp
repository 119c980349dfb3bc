#include "source/goodspool.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"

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
