/*
 * Tests the tables behind the kinds of order: tokens to display indexes and back, and the
 * localised names of orders and stances. The names come from a global text database, which the
 * fixture fills before each test.
 */
#include "source/units/orderkinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/testtexts.h"

namespace {

class OrderKinds : public testing::Test
{
protected:
    OrderKinds()
    {
        CreateEnglishTexts("NO_ORDERS;No orders;x\nMOVE_ORDER;Move;x\n"
                           "MOVE_ORDER_DESC;Move to a province;x\nAIR_CONVOY_DESC;Raid convoys;x\n"
                           "ORDER_JOIN_AIR;Join air group;x\nSTAN_AGRESSIVE;Aggressive;x\n"
                           "STAN_PASSIVE;Passive;x\n");
    }
    // The database is global, so it is taken away again; otherwise later tests would find these
    // texts.
    ~OrderKinds() override { SetTextDatabase(nullptr); }
};

TEST_F(OrderKinds, TokensMapToDisplayIndexesInTheirOwnOrder)
{
    struct Case
    {
        int token;
        int index;
    };
    const Case cases[] = {
        {kKeywordNone, 0},         {kKeywordAirConvoyRaid, 11}, {kKeywordMoveOrder, 3},
        {kKeywordStrategicRedeployment, 2}, {kKeywordConvoyRaid, 10}, {kKeywordTransport, 12},
        {kKeywordJoinAir, 32},     {kKeywordProvince, 33},      {0, 33},
    };
    // Index 33 is one past the last kind, 32, and is the answer for a token that names no order.
    for (const Case& c : cases)
        EXPECT_EQ(GetOrderTypeIndex(c.token), c.index) << c.token;
    // Going from index to token and back also shows that no two kinds share a token.
    for (int index = 0; index < kOrderKindCount; ++index)
        EXPECT_EQ(GetOrderTypeIndex(GetOrderTypeToken(index)), index);
}

TEST_F(OrderKinds, NamesAndDescriptionsAreLocalisedAndEmptyOutsideTheTable)
{
    EXPECT_EQ(OrderNameKey(0), CString("No orders"));
    // The idle kind has no text of its own for the description, so its name serves for both.
    EXPECT_EQ(OrderDescKey(0), CString("No orders"));
    EXPECT_EQ(OrderNameKey(3), CString("Move"));
    EXPECT_EQ(OrderDescKey(3), CString("Move to a province"));
    EXPECT_EQ(OrderDescKey(11), CString("Raid convoys"));
    EXPECT_EQ(OrderNameKey(32), CString("Join air group"));
    for (int index : {-1, 33, 1000}) {
        EXPECT_EQ(OrderNameKey(index), CString());
        EXPECT_EQ(OrderDescKey(index), CString());
    }
}

TEST_F(OrderKinds, StancesHaveNamesAndAnUnknownStanceLeavesOneLine)
{
    CLogRecorder log;
    EXPECT_EQ(GetStanceName(0), CString("Aggressive"));
    EXPECT_EQ(GetStanceName(2), CString("Passive"));
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    // An unknown stance gives an empty name and one error line, while the valid stances before it
    // log nothing.
    EXPECT_EQ(GetStanceName(3), CString());
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{"Getting name of non-existant stance\n"});
}

} // namespace
