/*
 * Checks a convoy on a small test map: how its route sets its capacity, how ships and losses are
 * counted, how it is saved and read, and how it carries goods to its owner's stockpile. The
 * arithmetic tests read a made-up route from save text, where its length and the base at its end
 * are what count. The delivery tests first share out the land and then let the convoy search for a
 * route itself. Efficiency is transports over capacity, so a route has to exist before ships are
 * assigned to match it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/economy/convoy.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"

namespace
{

class ConvoyTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // Attack dates in the tests are chosen against this day: 15 January is five days ago, 19
        // January one.
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 20));
    }

    // A convoy of Germany ending in Westmark along a route of the length,
    // whose provinces are read from a save.
    std::unique_ptr<CConvoy> ConvoyWithRoute(int length)
    {
        std::string path = "start = 7 end = 1 path = { 7";
        // Both ends are written outside the loop, so it adds length - 2 provinces between them: a
        // length of 3 gives 7 11 1.
        for (int index = 2; index < length; ++index)
            path += " 11";
        // The last brace closes the convoy's own block, whose opening brace is not part of the
        // text handed to the reader.
        path += " 1 }\n}";
        auto convoy = std::make_unique<CConvoy>(Tag(kGer));
        ReadFromText(*convoy, path);
        return convoy;
    }

    void SetNavalBase(int id, float level)
    {
        Province(id).SetBuildingLevel(Building("naval_base"), CFixedPoint(level), false);
    }

    void GoToWar()
    {
        DeclareWar(kGer, kFra);
        Country(kGer).UpdateWarState();
    }

    // Germany holds the north but Eastmark, which touches Sandreach, with
    // its capital in Westmark, whose base is large; Sandreach over the sea
    // has a port of its own.
    void HoldNorthAndSandreach(int isleHolder)
    {
        for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland})
            SetHolders(id, kGer, kGer);
        SetHolders(kSandreach, isleHolder, isleHolder);
        SetNavalBase(kWestmark, 10);
        SetNavalBase(kSandreach, 4);
        // Comes after the holders are set, so that the areas follow the new ownership.
        BuildAllOwnerAreas();
        Country(kGer).SetActingCapitalId(kWestmark);
        // A foreign holder rules from Sandreach itself; if Germany holds it, this merely sets
        // Westmark again.
        Country(isleHolder).SetActingCapitalId(isleHolder == kGer ? kWestmark : kSandreach);
    }

    // A resource convoy from Sandreach to Westmark at full efficiency.
    std::unique_ptr<CConvoy> SandreachConvoy()
    {
        auto convoy = std::make_unique<CConvoy>(Tag(kGer));
        convoy->SetEnds(kSandreach, kWestmark);
        convoy->SetShipped(kGoodsMetal, true);
        convoy->FindRoute();
        // Capacity depends on the route's length, so it is read after the search; as many
        // transports as capacity give an efficiency of 1.
        convoy->SetTransports(convoy->GetCapacity());
        return convoy;
    }
};

TEST_F(ConvoyTest, TheRouteLengthAndTheEndsBaseSetTheCapacity)
{
    struct Case
    {
        int length;
        float level;
        int capacity;
    };
    // The expected values fit 1 + length x level / 30, rounded down: 30 x 10 / 30 + 1 = 11 and 9 x
    // 5 / 30 + 1 = 2. A base of level 0 still leaves a capacity of 1.
    for (const Case& c : {Case{30, 10, 11}, Case{2, 5, 1}, Case{9, 5, 2}, Case{30, 0, 1}}) {
        SetNavalBase(kWestmark, c.level);
        EXPECT_EQ(ConvoyWithRoute(c.length)->GetCapacity(), c.capacity) << c.length << " " << c.level;
    }
}

TEST_F(ConvoyTest, EfficiencyIsTransportsOverCapacityUncapped)
{
    SetNavalBase(kWestmark, 5);
    std::unique_ptr<CConvoy> convoy = ConvoyWithRoute(30);
    ASSERT_EQ(convoy->GetCapacity(), 6);
    convoy->SetTransports(3);
    EXPECT_EQ(convoy->GetEfficiency(), CFixedPoint(0.5f));
    // Twice the six needed gives 2 rather than 1; holding the surplus back is left to the
    // delivery.
    convoy->SetTransports(12);
    EXPECT_EQ(convoy->GetEfficiency(), CFixedPoint(2));
}

TEST_F(ConvoyTest, EscortsAreWantedOnlyAtWarAndMoreAfterAnAttack)
{
    SetNavalBase(kWestmark, 10);
    std::unique_ptr<CConvoy> convoy = ConvoyWithRoute(42);
    ASSERT_EQ(convoy->GetCapacity(), 15);
    convoy->SetTransports(12);
    // Five days before the test's date. At peace this attack counts for nothing; at war it makes
    // the difference between 17 and 14 escorts.
    convoy->SetLastAttack(CKovDate(1936, 1, 15));
    convoy->UpdateDesiredEscorts();
    EXPECT_EQ(convoy->GetDesiredEscorts(), 0) << "at peace";
    GoToWar();
    convoy->UpdateDesiredEscorts();
    EXPECT_EQ(convoy->GetDesiredEscorts(), 17);
    // A default date stands for a convoy that was never attacked.
    convoy->SetLastAttack(CKovDate());
    convoy->UpdateDesiredEscorts();
    EXPECT_EQ(convoy->GetDesiredEscorts(), 14) << "never attacked";
}

TEST_F(ConvoyTest, AnAttackSinksNoMoreThanSailsAndMarksTheConvoyAndTheSea)
{
    std::unique_ptr<CConvoy> convoy = ConvoyWithRoute(3);
    convoy->SetTransports(3);
    convoy->SetEscorts(2);
    // The first number is transports sunk, the second escorts sunk. Five of three leaves 0, not
    // -2.
    convoy->OnAttacked(5, 0, Province(kOpenSea), Tag(kFra));
    EXPECT_EQ(convoy->GetTransports(), 0);
    EXPECT_EQ(convoy->GetEscorts(), 2);
    // A negative loss must not add ships, so the transports stay at 0 while one escort goes down.
    convoy->OnAttacked(-1, 1, Province(kOpenSea), Tag(kFra));
    EXPECT_EQ(convoy->GetTransports(), 0);
    EXPECT_EQ(convoy->GetEscorts(), 1);
    EXPECT_EQ(convoy->GetDaysSinceAttack(), 0);
    EXPECT_EQ(Province(kOpenSea).GetLastConvoyAttack(), CKovDate(1936, 1, 20));
}

TEST_F(ConvoyTest, TheSavedFormRoundTripsAndRefusesUnknownProvinces)
{
    std::unique_ptr<CConvoy> convoy = ConvoyWithRoute(3);
    convoy->SetID(CID{42, 7});
    convoy->SetTransports(4);
    convoy->SetEscorts(2);
    convoy->SetLastAttack(CKovDate(1936, 1, 12));
    convoy->SetCargo(kGoodsMetal, CFixedPoint(2.5f));
    convoy->SetForTradeRoute(true);
    convoy->ResetShipFlags();
    const std::string text = WriteToText(*convoy);
    EXPECT_NE(text.find("ship={\n1 1 0 0 0 0 0 }"), std::string::npos) << text;
    CConvoy copy(Tag(kGer));
    // The written text ends without the closing brace that the reader needs, so it is added here.
    ReadFromText(copy, text + "}");
    EXPECT_EQ(WriteToText(copy), text);
    EXPECT_EQ(copy.GetPath().GetSize(), 3);

    CLogRecorder log;
    CConvoy bad(Tag(kGer));
    // Province 999 does not exist: the end falls back to 0 and the whole path is dropped, although
    // 7 is a valid province. The ship list has nine flags where seven are written, and the surplus
    // does not disturb the first seven.
    ReadFromText(bad, "start = 7 end = 999 path = { 7 999 } ship = { 0 0 0 1 1 1 1 1 1 }\n}");
    EXPECT_EQ(bad.GetEndId(), 0);
    EXPECT_TRUE(bad.GetPath().IsEmpty());
    EXPECT_TRUE(bad.IsShipped(kGoodsRareMaterials));
    EXPECT_FALSE(bad.IsShipped(kGoodsSupplies));

    CConvoy negative(Tag(kGer));
    ReadFromText(negative, "escorts = -3 convoys = -5\n}");
    EXPECT_EQ(negative.GetEscorts(), 0);
    EXPECT_EQ(negative.GetTransports(), 0);
}

TEST_F(ConvoyTest, ADeliveryMovesTheCarriedGoodsIntoTheOwnersStockpile)
{
    HoldNorthAndSandreach(kGer);
    std::unique_ptr<CConvoy> convoy = SandreachConvoy();
    ASSERT_TRUE(convoy->IsValidRoute());
    Province(kSandreach).GetPool().Set(kGoodsMetal, CFixedPoint(10));
    Province(kSandreach).GetPool().Set(kGoodsMoney, CFixedPoint(4));
    convoy->Deliver();
    EXPECT_EQ(Country(kGer).GetPool()->Get(kGoodsMetal), CFixedPoint(10));
    EXPECT_EQ(Province(kSandreach).GetPool().Get(kGoodsMetal), CFixedPoint());
    EXPECT_EQ(Province(kSandreach).GetPool().Get(kGoodsMoney), CFixedPoint(4)) << "not carried";
    EXPECT_EQ(convoy->GetDaily().Get(kGoodsMetal), CFixedPoint(10));
    EXPECT_EQ(Country(kGer).GetConvoyedInPool().Get(kGoodsMetal), CFixedPoint(10));
    // The goods of the last delivery must not linger: a run that carries nothing leaves the daily
    // amounts empty.
    convoy->SetTransports(0);
    convoy->Deliver();
    EXPECT_FALSE(convoy->GetDaily().HasAny()) << "no transports, no route";
}

TEST_F(ConvoyTest, MoreTransportsThanTheRouteNeedsMoveNoMoreThanTheSourceHolds)
{
    HoldNorthAndSandreach(kGer);
    std::unique_ptr<CConvoy> convoy = SandreachConvoy();
    // An efficiency of 3 must not turn the 10 metal at the source into 30.
    convoy->SetTransports(convoy->GetCapacity() * 3);
    Province(kSandreach).GetPool().Set(kGoodsMetal, CFixedPoint(10));
    convoy->Deliver();
    EXPECT_EQ(Province(kSandreach).GetPool().Get(kGoodsMetal), CFixedPoint());
    EXPECT_EQ(Country(kGer).GetPool()->Get(kGoodsMetal), CFixedPoint(10));
}

TEST_F(ConvoyTest, AVassalsStockpileKeepsAThousandOfEachGood)
{
    HoldNorthAndSandreach(kFra);
    Country(kFra).SetOverlord(Tag(kGer));
    std::unique_ptr<CConvoy> convoy = SandreachConvoy();
    // Of these 1500, a thousand stay with France and the 500 above that go to its overlord.
    Province(kSandreach).GetPool().Set(kGoodsMetal, CFixedPoint(1500));
    convoy->Deliver();
    EXPECT_EQ(Country(kFra).GetPool()->Get(kGoodsMetal), CFixedPoint(1000));
    EXPECT_EQ(Country(kGer).GetPool()->Get(kGoodsMetal), CFixedPoint(500));
}

TEST_F(ConvoyTest, ARouteIsSearchedAgainExactlyOneDayAfterAnAttack)
{
    HoldNorthAndSandreach(kGer);
    std::unique_ptr<CConvoy> convoy = SandreachConvoy();
    const int length = convoy->GetPath().GetSize();
    ASSERT_GE(length, 2);
    for (int days : {2, 1}) {
        // Taking the convoy off the start province makes a new search visible, because finding a
        // route enters it there again. Attacked on 18 January it stays off; attacked on 19 January
        // it is back.
        Province(kSandreach).RemoveConvoy(convoy.get());
        convoy->SetLastAttack(CKovDate(1936, 1, 20 - days));
        convoy->Deliver();
        EXPECT_EQ(Province(kSandreach).GetConvoys().Contains(convoy.get()), days == 1) << days;
    }
    // The provinces list the convoy by pointer, so unlinking has to clear it from the whole route,
    // not just from the ends.
    convoy->Unlink();
    for (int id = 0; id < kProvinceCount; ++id)
        EXPECT_FALSE(Province(id).GetConvoys().Contains(convoy.get())) << id;
}

} // namespace
