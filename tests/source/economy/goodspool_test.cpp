/*
 * Checks the names of the goods and the pool that holds one amount for each of them. The name
 * tests cover the lookup by index, the search by name and the localised display text. The pool
 * tests cover writing, reading, clamping and the handing over of a share of the trade goods.
 * Amounts are fixed point with three decimals, and several tests compare raw thousandths to pin
 * down the rounding.
 */
#include <gtest/gtest.h>

#include "source/economy/goodspool.h"

#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/common/testtexts.h"

namespace {

TEST(GoodsNamesTest, NameTheGoodsInfrastructureAndIcByIndex)
{
    const char* const names[] = {"supplies", "fuel",    "money", "oil", "metal",
                                 "energy",   "raremat", "infra", "ic"};
    for (int index = 0; index < kGoodsNameCount; ++index)
        EXPECT_EQ(GetGoodsName(index), names[index]) << index;
    // An index on either side of the range gives an empty name, so callers may pass one without a
    // check of their own.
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
    // Infra and ic have names at 7 and 8 but are no goods. Case and a trailing blank count as
    // differences. Since 0 is also the index of supplies, the result alone does not tell a miss
    // from a hit.
    for (const char* name : {"infra", "ic", "Oil", "oil ", ""})
        EXPECT_EQ(GetGoodsCategoryByName(name), 0) << name;
}

TEST(GoodsPoolTest, WritesNonZeroAmountsWithFuelAfterCrudeOil)
{
    CGoodsPool pool;
    EXPECT_FALSE(pool.HasAny());
    pool.Set(kGoodsSupplies, CFixedPoint(12.5f));
    pool.Set(kGoodsFuel, CFixedPoint(2));
    pool.Set(kGoodsMoney, CFixedPoint(-3));
    pool.Set(kGoodsCrudeOil, CFixedPoint(1));
    EXPECT_TRUE(pool.HasAny());
    const std::string text = Written(false, [&](CTokenWriter& writer) { pool.WriteFields(writer); });
    // Goods at 0 get no line, while negative amounts do. Fuel comes last although its index is 1,
    // so the written order is not the index order.
    EXPECT_EQ(text, "supplies=12.500\nmoney=-3.000\ncrude_oil=1.000\nfuel=2.000\n");
}

TEST(GoodsPoolTest, ClampingRaisesNegativesBeforeItLowersToTheLimit)
{
    CGoodsPool pool;
    pool.Set(kGoodsSupplies, CFixedPoint(12.5f));
    pool.Set(kGoodsMoney, CFixedPoint(-3));
    EXPECT_EQ(Written(false, [&](CTokenWriter& writer) { pool.WriteFields(writer); }),
              "supplies=12.500\nmoney=-3.000\n");
    pool.Set(kGoodsMetal, CFixedPoint(1000000));
    // The three amounts cover the three outcomes: -3 is raised to 0, 12.5 stays and 1000000 is cut
    // to the limit.
    pool.ClampAll(CFixedPoint(999999));
    EXPECT_EQ(pool.Get(kGoodsMoney), CFixedPoint());
    EXPECT_EQ(pool.Get(kGoodsSupplies), CFixedPoint(12.5f));
    EXPECT_EQ(pool.Get(kGoodsMetal), CFixedPoint(999999));
    // A limit below 0 wins over the raise to 0.
    pool.ClampAll(CFixedPoint(-1));
    // 12.5 is not raised, then is lowered to -1. In the opposite order it would be lowered to -1
    // and raised to 0 again.
    EXPECT_EQ(pool.Get(kGoodsSupplies), CFixedPoint(-1));
}

// Supplies and fuel are no trade goods: the share, the clearing and the
// test leave them alone.
TEST(GoodsPoolTest, TradeGoodsAreMoneyToRareMaterials)
{
    CGoodsPool pool;
    pool.Set(kGoodsSupplies, CFixedPoint(4));
    pool.Set(kGoodsFuel, CFixedPoint(2));
    EXPECT_FALSE(pool.HasTradeGoods());
    CFixedPoint money;
    money.SetRaw(3001);
    pool.Set(kGoodsMoney, money);
    pool.Add(kGoodsRareMaterials, CFixedPoint(-2));
    pool.Add(kGoodsRareMaterials, CFixedPoint(1));
    EXPECT_TRUE(pool.HasTradeGoods());

    // Half of 3.001 is 1.5005, cut to 1.500 for the share. The pool keeps the other 1.501, so the
    // two parts still add up to the old amount. A negative amount is split in the same way: -1
    // becomes -0.500 on both sides.
    const CGoodsPool share = pool.TakeShare(CFixedPoint(0.5f));
    EXPECT_EQ(share.Get(kGoodsMoney).GetRaw(), 1500);
    EXPECT_EQ(pool.Get(kGoodsMoney).GetRaw(), 1501);
    EXPECT_EQ(share.Get(kGoodsRareMaterials).GetRaw(), -500);
    EXPECT_EQ(pool.Get(kGoodsRareMaterials).GetRaw(), -500);
    EXPECT_EQ(share.Get(kGoodsSupplies), CFixedPoint());
    EXPECT_EQ(share.Get(kGoodsFuel), CFixedPoint());
    EXPECT_EQ(pool.Get(kGoodsSupplies), CFixedPoint(4));

    pool.ClearTradeGoods();
    EXPECT_FALSE(pool.HasTradeGoods());
    EXPECT_EQ(pool.Get(kGoodsFuel), CFixedPoint(2));
}

TEST(GoodsNamesTest, TheGoodsKeyIsTheLocalisedDisplayName)
{
    CreateEnglishTexts("RAREMAT_IRO;Rare Materials;x\nIC_IRO;Industry;x\n");
    EXPECT_EQ(GetGoodsKey(6), "Rare Materials");
    EXPECT_EQ(GetGoodsKey(8), "Industry");
    EXPECT_EQ(GetGoodsKey(9), "");
    // The text database is global, so it is taken away again before other tests run.
    SetTextDatabase(nullptr);
}

TEST(GoodsPoolTest, ReadingSetsTheNamedAmountsOnly)
{
    CGoodsPool pool;
    pool.Set(kGoodsMetal, CFixedPoint(7));
    // The text starts inside the block, and the closing brace ends the reading. The unknown key is
    // passed over with its value and leaves the reader in order, so energy after it is still read.
    CTokenReader reader(new CTextLexer(MakeTextSource("fuel = 2.5 unknown = 3 energy = 1 }")), "UNNAMED_SESSION");
    pool.Read(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(pool.Get(kGoodsFuel), CFixedPoint(2.5f));
    EXPECT_EQ(pool.Get(kGoodsCrudeOil), CFixedPoint());
    EXPECT_EQ(pool.Get(kGoodsEnergy), CFixedPoint(1));
    // Reading does not clear the pool first: an amount that the text does not name keeps its old
    // value.
    EXPECT_EQ(pool.Get(kGoodsMetal), CFixedPoint(7));
}

} // namespace
