/*
 * Checks how units draw supplies and fuel from the pool of the province that serves them. The
 * first fixture is a small world in which a test stocks pools, runs a day's draw with DrawDay and
 * reads the units' levels, the pools and the ledgers. A level is the share of the need that was
 * met, from 0 to 1. The second fixture plays the sample game by the hour, to show that an army in
 * a foreign hub's province stays without supplies and sets out for no hostile province.
 */
#include <gtest/gtest.h>

#include "morvanelib/tokens/keywordids.h"
#include "source/economy/goodspool.h"
#include "source/map/area.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "morvanelib/net/session.h"
#include "source/game/headlessgame.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/game/samplegame.h"

namespace {

// Germany holds all land, its acting capital and supply source Westmark.
class UnitSupplyTest : public CCombatWorldTest
{
protected:
    static constexpr int kSupplyPoolDays = 15;
    // Index of the define that scales a redeploying army's supply need, as handed to
    // SetMilitaryDefines.
    static constexpr int kStratRedepSupplyMod = 96;

    void SetUp() override
    {
        // The capital is set before the areas and the network are built on it. If Northcape is not
        // linked to Westmark, the fatal assertion keeps the test body from running.
        CCombatWorldTest::SetUp();
        Country(kGer).SetActingCapitalId(kWestmark);
        BuildAllOwnerAreas();
        GetCurrentGameState().BuildSupplyNetwork();
        ASSERT_EQ(Province(kNorthcape).GetCapitalConnection(), kWestmark);
    }

    // An army of the country whose one brigade needs the supplies and fuel.
    CArmy& DeployNeeding(int country, int province, float supplies, float fuel)
    {
        CArmy& army = Deploy(country, province);
        // Fetched before the new brigade joins, while the head is sure to be the one Deploy made.
        // That one is removed so that its own need cannot add to the figures; removal leaves it to
        // the caller to delete.
        CSubUnit* plain = army.GetSubUnitList().GetHeadData();
        AddSubUnitOf(army, MakeSubUnitType({{kStatSupplyConsumption, supplies}, {kStatFuelConsumption, fuel}}));
        army.RemoveSubUnit(plain);
        delete plain;
        return army;
    }

    CGoodsPool& Pool(int province) { return Province(province).GetPool(); }

    // Sets the amounts rather than adding to them, so what an earlier day left does not count.
    static void Stock(CGoodsPool& pool, float supplies, float fuel)
    {
        pool.Set(kGoodsSupplies, CFixedPoint(supplies));
        pool.Set(kGoodsFuel, CFixedPoint(fuel));
    }

    // Demand is registered for all units before any level is updated, because a share depends on
    // the sum: two units needing 3 each must count as 6 before a pool of 3 can give each of them
    // half.
    static void DrawDay()
    {
        GetCurrentGameState().RegisterSupplyDemand();
        GetCurrentGameState().UpdateAllSupplyLevels();
    }
};

TEST_F(UnitSupplyTest, UnitsSharingAShortPoolGetEqualLevelsAndEmptyIt)
{
    CArmy& first = DeployNeeding(kGer, kNorthcape, 3, 1);
    CArmy& second = DeployNeeding(kGer, kNorthcape, 3, 1);
    Stock(Pool(kNorthcape), 3, 1);
    CList<int> path;
    path.AddTail(kHighcrag);
    // A path is what makes the second army count as moving, the one difference between the two.
    second.SetPath(path);
    DrawDay();
    CFixedPoint supplies;
    CFixedPoint fuel;
    Province(kNorthcape).GetSupplyNeed(supplies, fuel);
    EXPECT_EQ(supplies, CFixedPoint(6)) << "the flow sees the units drawing there";
    EXPECT_EQ(fuel, CFixedPoint(2));
    EXPECT_EQ(first.GetSupplies(), CFixedPoint(0.5f));
    EXPECT_EQ(second.GetSupplies(), CFixedPoint(0.5f));
    EXPECT_EQ(Pool(kNorthcape).Get(kGoodsSupplies), CFixedPoint());
    EXPECT_EQ(first.GetFuel(), CFixedPoint(0.5f)) << "an idle army's level is kept up to date";
    EXPECT_EQ(second.GetFuel(), CFixedPoint(0.5f));
    // Both armies show a fuel level of 1 / 2 = 0.5, but just the moving one takes its 0.5 out of
    // the pool of 1.
    EXPECT_EQ(Pool(kNorthcape).Get(kGoodsFuel), CFixedPoint(0.5f)) << "only the moving army takes fuel";
}

TEST_F(UnitSupplyTest, AFullPoolCoversTheNeedAndAnEmptyOneTakesNothing)
{
    CArmy& army = DeployNeeding(kGer, kNorthcape, 2, 0);
    Stock(Pool(kNorthcape), 5, 0);
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint(1));
    EXPECT_EQ(Pool(kNorthcape).Get(kGoodsSupplies), CFixedPoint(3));
    Stock(Pool(kNorthcape), 0, 0);
    // With a fuel need of 0 there is no share to work out, so this level has to survive the day.
    // Supplies are needed, and their level falls from 1 to 0.
    army.SetFuel(CFixedPoint(0.3f));
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint());
    EXPECT_EQ(army.GetFuel(), CFixedPoint(0.3f)) << "no fuel need keeps the level";
    EXPECT_EQ(Pool(kNorthcape).Get(kGoodsSupplies), CFixedPoint());
}

TEST_F(UnitSupplyTest, AUnitNeedingNothingKeepsItsLevel)
{
    CArmy& army = DeployNeeding(kGer, kNorthcape, 0, 0);
    // A level that is neither 0 nor 1 shows that the day neither empties nor fills a unit without
    // needs.
    army.SetSupplies(CFixedPoint(0.25f));
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint(0.25f));
}

TEST_F(UnitSupplyTest, TheNeedGrowsWithComponentsAndModifiersButNotWithLostStrength)
{
    CArmy& army = DeployNeeding(kGer, kNorthcape, 2, 1);
    // A weakened brigade still needs its full 2. The modifier of 0.5 then raises supplies to 2 *
    // 1.5 = 3 and fuel to 1.5, unless the plain need is asked for.
    army.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(1));
    EXPECT_EQ(army.GetSupplyConsumption(), CFixedPoint(2));
    Country(kGer).GetGlobalModifier().AddValue(
        CModifierEntry(CFixedPoint(0.5f), GetModifierDefinition(kModifierSupplyConsumption)));
    EXPECT_EQ(army.GetSupplyConsumption(), CFixedPoint(3));
    EXPECT_EQ(army.GetFuelConsumption(), CFixedPoint(1.5f));
    EXPECT_EQ(army.GetSupplyConsumption(true), CFixedPoint(2)) << "plain";
}

TEST_F(UnitSupplyTest, ARedeployingArmyNeedsNoFuelAndScaledSupplies)
{
    // Half of the need of 2 leaves 1 for supplies, while fuel falls to 0 whatever the define says.
    SetMilitaryDefines({{kStratRedepSupplyMod, "0.5"}});
    CArmy& army = DeployNeeding(kGer, kNorthcape, 2, 1);
    army.SetOrder(CreateOrderByType(&army, kKeywordStrategicRedeployment, &Province(kSandreach)));
    ASSERT_EQ(army.GetOrderType(), kKeywordStrategicRedeployment);
    EXPECT_EQ(army.GetSupplyConsumption(), CFixedPoint(1));
    EXPECT_EQ(army.GetFuelConsumption(), CFixedPoint());
}

TEST_F(UnitSupplyTest, AHubHeldByNoFriendYieldsNothing)
{
    CArmy& army = DeployNeeding(kIta, kNorthcape, 1, 1);
    Stock(Pool(kNorthcape), 10, 10);
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint());
    EXPECT_EQ(army.GetFuel(), CFixedPoint());
    // The stock would cover the need ten times over, so the empty levels come from who holds the
    // hub and not from a shortage.
    EXPECT_EQ(Pool(kNorthcape).Get(kGoodsSupplies), CFixedPoint(10));
    CFixedPoint supplies;
    CFixedPoint fuel;
    Province(kNorthcape).GetSupplyNeed(supplies, fuel);
    EXPECT_EQ(supplies, CFixedPoint()) << "it draws nothing there";
}

TEST_F(UnitSupplyTest, AFriendPaysForWhatItDrawsUpToItsOwnPool)
{
    // This tie is what lets Italy's army draw from a German hub, unlike in the test before.
    Country(kIta).SetOverlord(Tag(kGer));
    Country(kIta).SetActingCapitalId(kSandreach);
    SetHolders(kSandreach, kIta, kIta);
    CArmy& army = DeployNeeding(kIta, kNorthcape, 4, 0);
    Stock(Pool(kNorthcape), 10, 0);
    Stock(*Country(kIta).GetPool(), 3, 0);
    Stock(*Country(kGer).GetPool(), 20, 0);
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint(1));
    EXPECT_EQ(Pool(kNorthcape).Get(kGoodsSupplies), CFixedPoint(6));
    // The army draws its full 4, from 10 down to 6, but Italy can pay no more than the 3 it has.
    // Germany's pool grows from 20 to 23, and both ledgers book the 3 paid, not the 4 drawn.
    EXPECT_EQ(Country(kIta).GetPool()->Get(kGoodsSupplies), CFixedPoint()) << "capped by the payer's pool";
    EXPECT_EQ(Country(kGer).GetPool()->Get(kGoodsSupplies), CFixedPoint(23));
    EXPECT_EQ(Country(kIta).GetLedger(kLedgerTradedAway).Get(kGoodsSupplies), CFixedPoint(3));
    EXPECT_EQ(Country(kGer).GetLedger(kLedgerTradedFor).Get(kGoodsSupplies), CFixedPoint(3));
}

TEST_F(UnitSupplyTest, ABasedAirGroupDrawsAtItsBaseAndTakesFuelAwayFromIt)
{
    // Deployed in Northcape but based in Westmark, so that the place it stands in and the place it
    // draws from differ.
    CAir& planes = Deploy<CAir>(kGer, kNorthcape);
    AddSubUnitOf(planes, MakeSubUnitType({{kStatSupplyConsumption, 1}, {kStatFuelConsumption, 2}}));
    planes.SetBase(Province(kWestmark).GetAirBase());
    Stock(Pool(kWestmark), 10, 10);
    DrawDay();
    CFixedPoint supplies;
    CFixedPoint fuel;
    Province(kWestmark).GetSupplyNeed(supplies, fuel);
    EXPECT_EQ(supplies, CFixedPoint(1));
    // The fuel need is reported to the supply flow even though none is taken while the group has
    // no path.
    EXPECT_EQ(fuel, CFixedPoint(2));
    EXPECT_EQ(Pool(kWestmark).Get(kGoodsSupplies), CFixedPoint(9));
    EXPECT_EQ(Pool(kWestmark).Get(kGoodsFuel), CFixedPoint(10)) << "no path, no fuel taken";
    EXPECT_EQ(Country(kGer).GetLedger(kLedgerUsage).Get(kGoodsSupplies), CFixedPoint())
        << "not standing in the capital";
}

TEST_F(UnitSupplyTest, TheDayStartsWithAFreshShare)
{
    CArmy& army = DeployNeeding(kGer, kNorthcape, 2, 0);
    Stock(Pool(kNorthcape), 1, 0);
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint(0.5f));
    // Yesterday's share of 1 / 2 must not carry over: 4 covers the need of 2, so the level is back
    // at 1.
    Stock(Pool(kNorthcape), 4, 0);
    DrawDay();
    EXPECT_EQ(army.GetSupplies(), CFixedPoint(1));
}

// The sample's Hungarian division stands in Brno, which a Czechoslovak hub
// supplies: it draws nothing from the first day on, and at war, as long as
// Brno is Czechoslovak, it sets out into no Czechoslovak province.
class UnitSupplySampleTest : public CSampleGameTest
{
protected:
    static constexpr int kBrno = 219;

    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(77);
    }

    // Returns the first Hungarian army in the province, or null when there is none, which the loop
    // below uses as its sign to stop.
    static CUnit* HungarianArmyIn(const CProvince& province)
    {
        for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->IsArmy() && node->value->GetOwner().GetString() == "HUN")
                return node->value;
        }
        return nullptr;
    }

    CHeadlessGame m_game;
};

TEST_F(UnitSupplySampleTest, AnArmyInAProvinceOfAForeignHubHasNoSuppliesAndStartsNoAttack)
{
    const CProvince& brno = *GetCurrentGameState().GetProvince(kBrno);
    CUnit* army = HungarianArmyIn(brno);
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->GetSupplies(), CFixedPoint()) << "at the start";
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 1)));
    // Makes sure the same army still stands there, so that the level read next belongs to the one
    // checked at the start.
    ASSERT_EQ(HungarianArmyIn(brno), army);
    EXPECT_EQ(army->GetSupplies(), CFixedPoint()) << "after the first day";
    CDeclareWarAction action(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
    // release() gives up the test's ownership of the command, which is the session's from here on.
    m_game.GetGameSession().PostCommand(action.CreateCommand().release());
    for (CKovDate hour(1936, 1, 2, 2); hour < CKovDate(1936, 1, 9); hour.AddHours(1)) {
        ASSERT_TRUE(m_game.RunUntil(hour));
        // Once the army has left or Brno has changed hands the rule under test no longer applies,
        // so the loop ends without a failure. The test comes before the checks, so they never
        // judge an hour in which that has happened.
        if (!HungarianArmyIn(brno) || !(brno.GetController() == LookupCountryTag("CZE")))
            break;
        EXPECT_EQ(army->GetSupplies(), CFixedPoint()) << hour.ToString().GetString();
        EXPECT_FALSE(army->IsDestinationHostile()) << hour.ToString().GetString();
    }
}

} // namespace
