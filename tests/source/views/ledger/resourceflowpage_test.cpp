/*
 * Checks the ledger page of resource flows, which has a row for each kind of flow and a column for
 * each of the goods. Tests put amounts into the player country's pools, open the page and read
 * rows by key; that key also names the row's localised text. Amounts appear with one decimal, and
 * a negative one leaves its cell empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "tests/source/views/ledger/ledgerpagetest.h"

namespace
{

constexpr int kResourceFlowPage = 8;

using ResourceFlowPageTest = LedgerPageTest;

CCountry& Player()
{
    return *GetCurrentGameState().GetPlayerCountry().GetCountry();
}

TEST_F(ResourceFlowPageTest, FourteenFlowsInTheGoodsColumnsAllZeroOnTheFirstDay)
{
    Open(kResourceFlowPage);
    // The category takes column 0, so goods number n stands in column n + 1.
    std::vector<std::string> headings = {GetLedgerText("LEDGER_CATEGORY").GetString()};
    for (int goods = 0; goods < kGoodsCount; ++goods)
        headings.push_back(GetGoodsKey(goods).GetString());
    EXPECT_EQ(Headings(), headings);
    // Collected in a set because the order of the rows doesn't matter here, just which flows are
    // present.
    std::set<std::string> keys;
    for (const auto& [key, row] : Table().GetRowsByKey()) {
        keys.insert(key.GetString());
        EXPECT_EQ(RowTexts(key), (std::vector<std::string>{GetLedgerText(key.GetString().c_str()).GetString(), "0.0",
                                                           "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}));
    }
    EXPECT_EQ(keys, (std::set<std::string>{"LEDGER_HOME_PRODUCED", "LEDGER_CONVOYED_IN", "LEDGER_CONVOYED_OUT",
                                           "LEDGER_REPAID_DEBT", "LEDGER_INCOMING_DEBT", "LEDGER_CONVERTED_TO",
                                           "LEDGER_CONVERTED_FROM", "LEDGER_PUPPET_FROM", "LEDGER_PUPPET_TO",
                                           "LEDGER_USED_INDUSTRY", "LEDGER_USED_TROOPS", "LEDGER_FROM_EXILES",
                                           "LEDGER_TRADED_FOR", "LEDGER_TRADED_AWAY"}));
    // The category is 130 wide and the goods 70 each, so column n from 1 on starts at 60 + 70n;
    // column 7 starts at 550.
    EXPECT_EQ(HeaderEdges(), (std::vector<std::pair<int, int>>{{0, 130}, {130, 200}, {200, 270}, {270, 340},
                                                               {340, 410}, {410, 480}, {480, 550}, {550, 620}}));
}

TEST_F(ResourceFlowPageTest, EachFlowShowsItsLedgerByGoods)
{
    // Raw values are thousandths: 12345 is 12.345 and shows as 12.3, while -200 is -0.2 and shows
    // as an empty text.
    Player().GetConvoyedInPool().Set(kGoodsSupplies, CFixedPoint::FromRawSaturated(12345));
    Player().GetConvoyedInPool().Set(kGoodsFuel, CFixedPoint::FromRawSaturated(-200));
    Player().AddUsage(kGoodsRareMaterials, CFixedPoint(2));
    Open(kResourceFlowPage);
    const std::vector<std::string> convoyedIn = RowTexts(CString("LEDGER_CONVOYED_IN"));
    ASSERT_EQ(convoyedIn.size(), 8u);
    EXPECT_EQ(convoyedIn[1], "12.3");
    EXPECT_EQ(convoyedIn[2], "");
    // AddUsage ends up in the troops' row, under rare materials in the last column.
    EXPECT_EQ(RowTexts(CString("LEDGER_USED_TROOPS"))[7], "2.0");
    EXPECT_EQ(RowTexts(CString("LEDGER_CONVOYED_OUT"))[1], "0.0");

    // Sorted by supplies, most first.
    m_ledger->GetTable()->Sort(Table().GetColumnKey(1), false);
    // The other flows have no supplies, so sorting downwards must bring this row to the front.
    EXPECT_EQ(Table().GetRows().front().get().front().GetRowKey(), CString("LEDGER_CONVOYED_IN"));
}

} // namespace
