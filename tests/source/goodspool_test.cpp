/*
 * Checks goods names in both directions, from index to name and from name to category, with
 * out-of-range and unmatched input.
 */
#include <gtest/gtest.h>

#include "source/goodspool.h"

namespace {

TEST(GoodsNamesTest, NameTheGoodsInfrastructureAndIcByIndex)
{
    const char* const names[] = {"supplies", "fuel",    "money", "oil", "metal",
                                 "energy",   "raremat", "infra", "ic"};
    for (int index = 0; index < kGoodsNameCount; ++index)
        EXPECT_EQ(GetGoodsName(index), names[index]) << index;
    // An index outside the table, on either side, gives an empty name.
    EXPECT_EQ(GetGoodsName(-1), "");
    EXPECT_EQ(GetGoodsName(kGoodsNameCount), "");

    EXPECT_EQ("resource_" + GetGoodsName(3), "resource_oil");
    EXPECT_EQ(GetGoodsName(3) + "_trade_icon", "oil_trade_icon");
}

// Only the seven goods are found, by exact name; anything else reads as
// supplies.
TEST(GoodsNamesTest, TheSearchByNameCoversTheSevenGoods)
{
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(GetGoodsCategoryByName(GoodsNames[index]), index) << index;
    // "infra" and "ic" have names but are no goods. The 0 they give equals that of supplies.
    for (const char* name : {"infra", "ic", "Oil", "oil ", ""})
        EXPECT_EQ(GetGoodsCategoryByName(name), 0) << name;
}

} // namespace
