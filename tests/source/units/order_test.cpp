#include "source/units/order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/combat/combat.h"
#include "source/units/landorders.h"
#include "source/units/navalorder.h"
#include "source/units/orderkinds.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/provinceworld.h"

namespace {

const std::string kFreshOrder = "stance=1\nstart_date=\"1.1.1.0\"\ndeath_date=\"1.1.1.0\"\nreturn_to_base=no\n"
                                "time=2\npriority=0\nstop=-1.000\n";

// The test world held by Germany, the clock at noon of a day in 1936.
class OrderTest : public CProvinceWorldTest
{
protected:
    static constexpr CKovDate kNow = CKovDate(1936, 3, 1, 12);

    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id = kWestmark; id <= kSandreach; ++id)
            SetHolders(id, kGer, kGer);
        GetCurrentGameState().SetDate(kNow);
    }

    template <typename TUnit>
    void Place(TUnit& unit, int country, int province)
    {
        unit.SetOwner(Tag(country));
        unit.SetSubUnitCount(1);
        unit.SetStrength(CFixedPoint(3), CFixedPoint(3));
        unit.SetLocation(&Province(province));
    }

    // Gives the unit an order of the kind as the set-order command does.
    static COrder& Give(CUnit& unit, int type, CProvince* target, const CKovDate& start = CKovDate())
    {
        unit.SetDatePair(start, CKovDate());
        COrder* order = CreateOrderByType(&unit, type, target);
        unit.SetOrder(order);
        return *order;
    }

    static void Advance(int hours)
    {
        CKovDate date = GetCurrentGameState().GetDate();
        date.AddHours(hours);
        GetCurrentGameState().SetDate(date);
    }
};

TEST_F(OrderTest, AFreshOrderWritesTheBaseKeysInOrder)
{
    const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, kKeywordMoveOrder, nullptr));
    EXPECT_EQ(WriteToText(*order), kFreshOrder);
    order->SetTargetId(CID{41, 7});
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
        const std::unique_ptr<COrder> copy(CreateOrderByType(nullptr, type, nullptr));
        ReadFromText(*copy, text + "}");
        EXPECT_EQ(WriteToText(*copy), text) << index;
    }
    EXPECT_EQ(CreateOrderByType(nullptr, kKeywordProvince, nullptr), nullptr);
}

// A naval block: return_to_base and priority a second time with the naval
// values, then the naval counts.
const std::string kNavalBlock = "province=11\nstance=0\nstart_date=\"1.1.1.0\"\ndeath_date=\"1.1.1.0\"\n"
                                "return_to_base=yes\ntime=2\npriority=0\nstop=-1.000\nreturn_to_base=no\npriority=3\n"
                                "capital=1\nsub_unit=2\nother=3\n";

TEST_F(OrderTest, AKindStillToComeKeepsItsOwnPairsAfterTheBaseKeys)
{
    const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, kKeywordPatrol, nullptr));
    ReadFromText(*order, kNavalBlock + "}");
    EXPECT_TRUE(order->IsReturningToBase());
    EXPECT_EQ(order->GetPriority(), 0);
    EXPECT_EQ(WriteToText(*order), kNavalBlock);
    EXPECT_FALSE(order->CanExecute());
    EXPECT_TRUE(order->HourlyUpdate());
}

TEST_F(OrderTest, ANavalOrderReadsTheRepeatedKeysIntoTheirOwnFields)
{
    CNavy fleet;
    Place(fleet, kGer, kOpenSea);
    fleet.SetBase(Province(kIsle).GetNavalBase());
    const std::unique_ptr<COrder> order(CreateOrderByType(&fleet, kKeywordReserves, nullptr));
    ReadFromText(*order, kNavalBlock + "}");
    EXPECT_TRUE(order->IsReturningToBase());
    EXPECT_EQ(order->GetPriority(), 0);
    EXPECT_EQ(order->GetTarget(), 3);
    EXPECT_TRUE(order->IsNavalOrder());
    EXPECT_EQ(WriteToText(*order), kNavalBlock);
    // A reserve that sent its fleet home keeps lying in reserve after a load.
    EXPECT_TRUE(order->HourlyUpdate());
}

TEST_F(OrderTest, ARebaseMovesTheBaseAtOnceAndEndsOnArrival)
{
    CNavy fleet;
    Place(fleet, kGer, kNarrows);
    fleet.SetBase(Province(kNorthcape).GetNavalBase());
    const std::unique_ptr<COrder> check(CreateOrderByType(&fleet, kKeywordRebase, &Province(kIsle)));
    EXPECT_FALSE(check->CanExecute()) << "no naval base on the Isle yet";
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    EXPECT_TRUE(check->CanExecute());
    SetHolders(kIsle, kFra, kFra);
    EXPECT_FALSE(check->CanExecute()) << "a foreign port";
    SetHolders(kIsle, kGer, kGer);

    COrder& order = Give(fleet, kKeywordRebase, &Province(kIsle));
    EXPECT_EQ(fleet.GetPath().GetTailData(), kIsle);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_EQ(fleet.GetBase(), Province(kIsle).GetNavalBase());
    fleet.SetLocation(&Province(kIsle));
    EXPECT_FALSE(order.HourlyUpdate());
    EXPECT_NE(WriteToText(order).find("capital=0\nsub_unit=0\nother=0\n"), std::string::npos);
}

TEST_F(OrderTest, AReserveLiesInItsPortUntilTheFleetIsMovedAway)
{
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    CNavy fleet;
    Place(fleet, kGer, kIsle);
    fleet.SetRange(CFixedPoint(1000));
    COrder& order = Give(fleet, kKeywordReserves, &Province(kIsle));
    EXPECT_TRUE(order.CanExecute());
    EXPECT_EQ(fleet.GetBase(), Province(kIsle).GetNavalBase());
    EXPECT_FALSE(order.IsReturningToBase());
    EXPECT_TRUE(order.HourlyUpdate());
    fleet.SetLocation(&Province(kOpenSea));
    EXPECT_FALSE(order.HourlyUpdate());

    // Given away from its port, it sends the fleet home and never ends by itself.
    COrder& home = Give(fleet, kKeywordReserves, &Province(kIsle));
    EXPECT_TRUE(home.IsReturningToBase());
    EXPECT_EQ(fleet.GetPath().GetTailData(), kIsle);
    fleet.SetLocation(&Province(kIsle));
    fleet.EnterProvince(false);
    EXPECT_TRUE(home.HourlyUpdate());
    fleet.SetRange(CFixedPoint());
    fleet.SetBase(Province(kWestmark).GetNavalBase());
    EXPECT_FALSE(home.CanExecute()) << "out of range of the base";
}

TEST_F(OrderTest, ANavalOrderEndsInTheFirstHourOfAFleetWithoutBase)
{
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    CNavy fleet;
    Place(fleet, kGer, kOpenSea);
    COrder& order = Give(fleet, kKeywordRebase, &Province(kIsle));
    fleet.SetBase(nullptr);
    EXPECT_FALSE(order.HourlyUpdate());
}

TEST_F(OrderTest, ASavedProvinceOutsideTheMapRefusesTheSave)
{
    const std::unique_ptr<COrder> order(CreateOrderByType(nullptr, kKeywordMoveOrder, nullptr));
    for (const char* id : {"0", "15", "-3"})
        EXPECT_THROW(ReadFromText(*order, std::string("province=") + id + " }"), CFileException) << id;
    ReadFromText(*order, "province=9 stance=0 stance=2 }");
    EXPECT_EQ(order->GetTargetProvince(), &Province(kMidfield));
    EXPECT_EQ(order->GetStance(), kStancePassive);
}

TEST_F(OrderTest, AMoveFromThePastPlansOnlyWhenGivenAndAFutureOneAtItsHour)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    COrder& order = Give(army, kKeywordMoveOrder, &Province(kMidfield));
    EXPECT_TRUE(order.CanExecute());
    ASSERT_EQ(army.GetPath().GetSize(), 1);
    army.EnterProvince(false);
    EXPECT_FALSE(order.HourlyUpdate()) << "a later hour never plans again";

    CKovDate start = kNow;
    start.AddHours(2);
    COrder& later = Give(army, kKeywordMoveOrder, &Province(kMidfield), start);
    EXPECT_FALSE(army.IsMoving());
    Advance(1);
    EXPECT_TRUE(later.HourlyUpdate());
    EXPECT_FALSE(army.IsMoving());
    Advance(1);
    EXPECT_TRUE(later.HourlyUpdate());
    EXPECT_EQ(army.GetPath().GetHeadData(), kMidfield);
    army.SetLocation(&Province(kMidfield));
    army.UpdateOrderHourly();
    EXPECT_EQ(army.GetOrder()->GetType(), kKeywordNone);
    EXPECT_EQ(army.GetOrderType(), kKeywordNone);
}

TEST_F(OrderTest, AnArmyInBattleOrNotNextToTheTargetGetsNoMove)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    const std::unique_ptr<COrder> far(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kHighcrag)));
    EXPECT_FALSE(far->CanExecute());
    const std::unique_ptr<COrder> near(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kMidfield)));
    army.SetInCombat(true);
    EXPECT_FALSE(near->CanExecute());
}

TEST_F(OrderTest, ASupportAttackSavesCombatOnlyOnceItFought)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    SetHolders(kMidfield, kFra, kFra);
    const std::unique_ptr<COrder> check(CreateOrderByType(&army, kKeywordSupportAttack, &Province(kMidfield)));
    EXPECT_FALSE(check->CanExecute()) << "not at war";
    DeclareWar(kGer, kFra);
    EXPECT_TRUE(check->CanExecute());

    COrder& order = Give(army, kKeywordSupportAttack, &Province(kMidfield));
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_FALSE(army.IsMoving()) << "no battle to join yet";
    CCombat battle(kCombatLand);
    Province(kMidfield).AddCombat(&battle);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_TRUE(army.IsMoving());
    EXPECT_EQ(WriteToText(order).find("combat"), std::string::npos);
    army.SetInCombat(true);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_NE(WriteToText(order).find("combat=yes\n"), std::string::npos);
    army.SetInCombat(false);
    army.UpdateOrderHourly();
    EXPECT_EQ(army.GetOrder()->GetType(), kKeywordNone);
    EXPECT_FALSE(army.IsMoving());
    Province(kMidfield).RemoveCombat(&battle);
}

TEST_F(OrderTest, ASupportAttackWhoseBattleEndsOnTheWayHaltsTheArmy)
{
    DeclareWar(kGer, kFra);
    SetHolders(kMidfield, kFra, kFra);
    CArmy army;
    Place(army, kGer, kRiverbend);
    COrder& order = Give(army, kKeywordSupportAttack, &Province(kMidfield));
    CCombat battle(kCombatLand);
    Province(kMidfield).AddCombat(&battle);
    order.HourlyUpdate();
    ASSERT_TRUE(army.IsMoving());
    Province(kMidfield).RemoveCombat(&battle);
    army.UpdateOrderHourly();
    EXPECT_FALSE(army.IsMoving());
    EXPECT_EQ(army.GetOrder()->GetType(), kKeywordNone);
}

TEST_F(OrderTest, ARedeploymentStaysWithinOneSupplyNetwork)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    // The capital's area reaches Sandreach across the seam, not Midfield.
    Country(kGer).SetCapital(kRiverbend);
    MakeArea({kRiverbend, kSandreach});
    for (int id : {kRiverbend, kSandreach, kMidfield})
        Province(id).UpdateCapitalConnection();
    ASSERT_NE(Province(kRiverbend).GetCapitalConnection(), Province(kMidfield).GetCapitalConnection());
    const std::unique_ptr<COrder> across(CreateOrderByType(&army, kKeywordStrategicRedeployment, &Province(kMidfield)));
    EXPECT_FALSE(across->CanExecute());
    COrder& order = Give(army, kKeywordStrategicRedeployment, &Province(kSandreach));
    EXPECT_TRUE(order.CanExecute());
    EXPECT_EQ(army.GetPath().GetTailData(), kSandreach);
    EXPECT_TRUE(order.HourlyUpdate());
    army.SetLocation(&Province(kSandreach));
    army.EnterProvince(false);
    EXPECT_FALSE(order.HourlyUpdate());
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
    EXPECT_FALSE(idle.IsActive());
    air.UpdateOrderHourly();
    ASSERT_TRUE(air.IsMoving());
    EXPECT_EQ(air.GetPath().GetTailData(), kWestmark);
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
    Give(air, kKeywordMoveOrder, &Province(kOpenSea), CKovDate(1936, 5, 1));
    air.UpdateOrderHourly();
    EXPECT_EQ(air.GetOrderType(), kKeywordCarrierProtection);
    EXPECT_EQ(air.GetOrder()->GetTargetProvince(), &Province(kOpenSea));
    EXPECT_EQ(air.GetStartDate(), CKovDate());
    air.SetBase(nullptr);
}

} // namespace
