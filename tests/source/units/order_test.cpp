/*
 * Tests what the kinds of order have in common: building one from its token, saving and reading
 * it, answering queries about its kind, and the hourly update of idle units. Orders built without
 * a unit are enough for the text and the queries. The idle tests need a placed unit, because
 * UpdateOrderHourly acts on the unit itself, by moving it or by replacing its order. Written text
 * lacks the closing brace of its block, so the tests add one before reading it back.
 */
#include "source/units/order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/units/orderkinds.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

class OrderTest : public COrderWorldTest
{
};

const std::string kFreshOrder = "stance=1\nstart_date=\"1.1.1.0\"\ndeath_date=\"1.1.1.0\"\nreturn_to_base=no\n"
                                "time=2\npriority=0\nstop=-1.000\n";

TEST_F(OrderTest, AFreshOrderWritesTheBaseKeysInOrder)
{
    const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, kKeywordMoveOrder, nullptr));
    EXPECT_EQ(WriteToText(*order), kFreshOrder);
    order->SetTargetId(CID{41, 7});
    // The province and the target stand ahead of the base keys and are left out when unset, as the
    // order without them shows above.
    const std::unique_ptr<COrder> targeted(CreateOrderByType(nullptr, kKeywordMoveOrder, &Province(kIsle)));
    targeted->SetTargetId(CID{41, 7});
    EXPECT_EQ(WriteToText(*targeted), "province=7\ntarget={\nid=7\ntype=41\n}\n" + kFreshOrder);
}

TEST_F(OrderTest, EveryKindIsBuiltAndRoundTrips)
{
    for (int index = 0; index < kOrderKindCount; ++index) {
        const int type = GetOrderTypeToken(index);
        const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, type, &Province(kOpenSea)));
        ASSERT_NE(order, nullptr) << index;
        EXPECT_EQ(order->GetType(), type);
        order->SetStance(kStancePassive);
        order->SetStop(CFixedPoint(0.25));
        order->SetStartDate(CKovDate(1936, 5, 2, 7));
        const std::string text = WriteToText(*order);
        // Built without a province, so that the copy can only get it from the text.
        const std::unique_ptr<COrder> copy(CreateOrderByType(nullptr, type, nullptr));
        ReadFromText(*copy, text + "}");
        EXPECT_EQ(WriteToText(*copy), text) << index;
    }
    // A token that names no kind of order gives null rather than some default order, so callers
    // with an unchecked token have to test the result.
    EXPECT_EQ(CreateOrderByType(nullptr, kKeywordProvince, nullptr), nullptr);
}

// Naval kinds, engagement missions and the air kinds that take target
// provinces answer so.
TEST_F(OrderTest, EveryKindAnswersTheQueriesOfItsKind)
{
    // The three answers are independent of each other: a sortie is naval but no engagement, and an
    // air rebase takes target provinces without being an engagement either.
    const struct
    {
        int type;
        bool naval;
        bool engagement;
        bool targets;
    } cases[] = {
        {kKeywordNone, false, false, false},          {kKeywordMoveOrder, false, false, false},
        {kKeywordRebase, true, false, false},         {kKeywordJoinFleet, true, false, false},
        {kKeywordPatrol, true, true, false},          {kKeywordSortie, true, false, false},
        {kKeywordConvoyRaid, true, true, false},      {kKeywordStrategicBomb, false, true, true},
        {kKeywordCarrierProtection, false, false, true}, {kKeywordRebaseAir, false, false, true},
        {kKeywordAirReserve, false, false, false},    {kKeywordTransportSuppliesMission, false, true, true},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, c.type, nullptr));
        ASSERT_NE(order, nullptr) << c.type;
        EXPECT_EQ(order->IsNavalOrder(), c.naval) << c.type;
        EXPECT_EQ(order->IsEngagementMission(), c.engagement) << c.type;
        EXPECT_EQ(order->TakesTargetProvinces(), c.targets) << c.type;
    }
}

TEST_F(OrderTest, APatrolReadsTheNavalKeysAndItsTourPlace)
{
    const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, kKeywordPatrol, nullptr));
    ReadFromText(*order, kNavalBlock + "tour_index=2\n}");
    EXPECT_TRUE(order->IsReturningToBase());
    EXPECT_EQ(order->GetPriority(), 0);
    EXPECT_EQ(order->GetTarget(), 3);
    const std::string text = WriteToText(*order);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the text begins with the naval block, ahead of the tour place.
    EXPECT_EQ(text.rfind(kNavalBlock, 0), 0u) << text;
    EXPECT_NE(text.find("tour_index=2"), std::string::npos) << text;
}

TEST_F(OrderTest, ASavedProvinceOutsideTheMapRefusesTheSave)
{
    const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, kKeywordMoveOrder, nullptr));
    // Both ends of the range are tried: 0 and a negative id lie below it, and 15 is already past
    // the last province of this world.
    for (const char* id : {"0", "15", "-3"})
        EXPECT_THROW(ReadFromText(*order, std::string("province=") + id + " }"), CFileException) << id;
    // The same order can still be read after the refusals. Here a repeated stance replaces the
    // earlier one, unlike the repeated keys of a naval order.
    ReadFromText(*order, "province=9 stance=0 stance=2 }");
    EXPECT_EQ(order->GetTargetProvince(), &Province(kMidfield));
    EXPECT_EQ(order->GetStance(), kStancePassive);
}

TEST_F(OrderTest, AnIdleAirGroupFliesHomeAndAnIdleArmyStays)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    Give(army, kKeywordNone, nullptr);
    army.UpdateOrderHourly();
    EXPECT_FALSE(army.IsMoving());

    CAir air;
    Place(air, kGer, kHighcrag);
    air.SetBase(Province(kWestmark).GetAirBase());
    COrder& idle = Give(air, kKeywordNone, nullptr);
    // An idle order is not active, yet the hourly update still runs it and sends the group home.
    EXPECT_FALSE(idle.IsActive());
    air.UpdateOrderHourly();
    ASSERT_TRUE(air.IsMoving());
    EXPECT_EQ(air.GetPath().GetTailData(), kWestmark);
    // Flying home does not replace the order; the group goes on holding the same idle one.
    EXPECT_EQ(air.GetOrder(), &idle);
}

// A carrier standing in a province.
class CTestCarrier : public CUnitBase
{
public:
    explicit CTestCarrier(CProvince* province) : m_province(province) {}
    CProvince* GetProvince() const override { return m_province; }
    bool IsCarrier() const override { return true; }

private:
    CProvince* m_province;
};

TEST_F(OrderTest, AnIdleAirGroupOnACarrierProtectsItWithinTheHourItsOrderEnded)
{
    CTestCarrier carrier(&Province(kOpenSea));
    CAir air;
    Place(air, kGer, kOpenSea);
    air.SetBase(&carrier);
    // The group already stands in the target province, so the move ends in the first update, and
    // that same call must find the carrier and order its protection. The start date is set only to
    // show below that it goes back to the default with the ended order.
    Give(air, kKeywordMoveOrder, &Province(kOpenSea), CKovDate(1936, 5, 1));
    air.UpdateOrderHourly();
    EXPECT_EQ(air.GetOrderType(), kKeywordCarrierProtection);
    EXPECT_EQ(air.GetOrder()->GetTargetProvince(), &Province(kOpenSea));
    EXPECT_EQ(air.GetStartDate(), CKovDate());
    air.SetBase(nullptr);
}

} // namespace
