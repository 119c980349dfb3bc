/*
 * Checks how a country's convoys are created, routed, given ships and dissolved, on the small map
 * of the province world. A test first hands out provinces, then builds the owner areas and
 * refreshes their naval bases, since convoys run between ports of such areas. It then calls one of
 * the country's update steps and reads the result from the convoy and from the lists of the
 * country, the provinces and the areas, which have to agree. Ships move between a convoy and the
 * country's own stock, so what one loses the other has to gain.
 */
#include <gtest/gtest.h>

#include "source/app/kovidler.h"
#include "source/economy/convoy.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/provinceworld.h"

namespace
{

class CountryConvoysTest : public CProvinceWorldTest
{
protected:
    // Germany holds the north around its capital Westmark (but Eastmark,
    // which touches Sandreach) and Sandreach over the sea, both with naval
    // bases.
    void HoldNorthAndSandreach()
    {
        for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kSandreach})
            SetHolders(id, kGer, kGer);
        for (int id : {kWestmark, kSandreach})
            Province(id).SetBuildingLevel(Building("naval_base"), CFixedPoint(4), false);
        // The order matters: areas are built from the holders set above, and only then can each
        // area collect the naval bases whose levels were set. The two ports lie in separate areas,
        // so both need the refresh.
        BuildAllOwnerAreas();
        for (int id : {kWestmark, kSandreach})
            Province(id).GetOwnerArea()->RefreshNavalBases();
        Country(kGer).SetActingCapitalId(kWestmark);
    }

    // The last argument is true for a supply convoy out to Sandreach; the resource convoys in
    // these tests pass false and run the other way. The country keeps the convoy, so the reference
    // is of no use once an update has dissolved it.
    CConvoy& SupplyConvoyOverseas()
    {
        return *Country(kGer).CreateConvoy(CID{42, 1}, Province(kWestmark), Province(kSandreach), 0, 0, true);
    }

    static bool Lists(const CList<CConvoy*>& list, const CConvoy* convoy)
    {
        // The list holds pointers to non-const convoys and is searched by that type. The cast only
        // serves the comparison; the convoy is not changed.
        return list.Contains(const_cast<CConvoy*>(convoy));
    }

    CKovIdler m_idler;
};

TEST_F(CountryConvoysTest, TheFirstTransportStockIsHalfTheBaseICWhenThereIsNone)
{
    CCountry& germany = Country(kGer);
    // Half of 7 is 3.5, rounded down to 3. With an industry of 20 the half would be 10, but the
    // second call finds a stock of 3 and leaves it.
    germany.SetIndustry(7, 7);
    germany.InitTransports();
    EXPECT_EQ(germany.GetTransports(), 3);
    germany.SetIndustry(20, 20);
    germany.InitTransports();
    EXPECT_EQ(germany.GetTransports(), 3) << "a stock is kept";
}

// Germany's capital is Westmark in the north; France holds the rest of the
// north and the southern edges, Italy only Midfield in the south.
TEST_F(CountryConvoysTest, TradeGoesBySeaBetweenContinentsUnlessTheCapitalAreasTouch)
{
    for (int id : {kWestmark, kNorthcape})
        SetHolders(id, kGer, kGer);
    for (int id : {kHighcrag, kStonepeak, kLakeland, kEastmark, kRiverbend, kSandreach})
        SetHolders(id, kFra, kFra);
    SetHolders(kMidfield, kIta, kIta);
    BuildAllOwnerAreas();
    Country(kGer).SetActingCapitalId(kWestmark);
    Country(kFra).SetActingCapitalId(kHighcrag);
    Country(kIta).SetActingCapitalId(kMidfield);
    // The answer rests on the owner areas around the two capitals, so the areas have to be rebuilt
    // after each change of holders before asking again.
    EXPECT_FALSE(Country(kGer).NeedConvoyToTradeWith(Tag(kFra))) << "one continent";
    EXPECT_TRUE(Country(kGer).NeedConvoyToTradeWith(Tag(kIta)));
    // Italy's capital stays at Midfield. Only the land around it grows, until the two capital
    // areas border each other and goods can go overland.
    SetHolders(kRiverbend, kIta, kIta);
    SetHolders(kSandreach, kIta, kIta);
    BuildAllOwnerAreas();
    EXPECT_FALSE(Country(kGer).NeedConvoyToTradeWith(Tag(kIta))) << "Riverbend touches Westmark";
}

TEST_F(CountryConvoysTest, ANewConvoyIsListedEverywhereAndSailsFullOnlyAtStartUp)
{
    HoldNorthAndSandreach();
    // The current idler tells CreateConvoy whether the game is starting up. It belongs to the
    // fixture, so it is taken out again below before the fixture goes.
    SetCurrentIdler(&m_idler);
    CConvoy& convoy = SupplyConvoyOverseas();
    EXPECT_EQ(convoy.GetID(), (CID{42, 1}));
    EXPECT_TRUE(convoy.IsActive());
    EXPECT_GE(convoy.GetPath().GetSize(), 2);
    EXPECT_EQ(convoy.GetTransports(), 0);
    EXPECT_TRUE(Lists(Country(kGer).GetConvoys(), &convoy));
    // A province on the path has to list the convoy exactly once; a double entry would leave one
    // behind when the convoy is taken off.
    for (const auto* node = convoy.GetPath().GetHead(); node; node = node->next)
        EXPECT_EQ(ConvoyListings(node->value, convoy), 1) << node->value;
    EXPECT_EQ(convoy.GetPath().GetHeadData(), kWestmark);
    EXPECT_EQ(convoy.GetPath().GetTailData(), kSandreach);
    EXPECT_TRUE(Lists(Province(kWestmark).GetOwnerArea()->GetOutgoingConvoys(), &convoy));
    EXPECT_TRUE(Lists(Province(kSandreach).GetOwnerArea()->GetIncomingConvoys(), &convoy));
    // The flag is up only for this one call. The convoy made before it got no transports, while
    // this one is filled to its capacity and gets an escort.
    m_idler.SetStartingUp(true);
    CConvoy& full = *Country(kGer).CreateConvoy(CID{42, 2}, Province(kSandreach), Province(kWestmark), 0, 0, false);
    m_idler.SetStartingUp(false);
    EXPECT_EQ(full.GetTransports(), full.GetCapacity());
    EXPECT_EQ(full.GetEscorts(), 1);
    EXPECT_FALSE(full.IsActive());
    EXPECT_TRUE(full.IsShipped(kGoodsMetal));
    SetCurrentIdler(nullptr);
    // With the sea closed the search fails and the path is lost, but both ports still have to know
    // the convoy, as it may find a way again.
    CloseOpenSeaToGermany();
    convoy.FindRoute();
    EXPECT_TRUE(convoy.HasNoRoute());
    for (int id : {kWestmark, kSandreach})
        EXPECT_EQ(ConvoyListings(id, convoy), 1) << "a route lost keeps the ports";
}

TEST_F(CountryConvoysTest, ALostHomePortDissolvesTheConvoyOffEveryListWithItsShipsKept)
{
    HoldNorthAndSandreach();
    CConvoy& convoy = SupplyConvoyOverseas();
    convoy.SetTransports(3);
    convoy.SetEscorts(2);
    Country(kGer).SetSpareShips(1, 0);
    // A copy, because the convoy and its path are gone once it is dissolved, and the provinces
    // along the old path are still to be checked.
    const CList<int> path = convoy.GetPath();
    // The first run, with both ports held, shows that the update alone doesn't dissolve a convoy;
    // the loss of Sandreach does.
    Country(kGer).UpdateConvoys();
    ASSERT_EQ(Country(kGer).GetConvoys().GetSize(), 1) << "still held";
    SetHolders(kSandreach, kFra, kFra);
    COwnerArea* start = Province(kWestmark).GetOwnerArea();
    Country(kGer).UpdateConvoys();
    EXPECT_TRUE(Country(kGer).GetConvoys().IsEmpty());
    // One spare transport and the convoy's three make 4; no spare escorts and its two make 2.
    EXPECT_EQ(Country(kGer).GetTransports(), 4);
    EXPECT_EQ(Country(kGer).GetEscorts(), 2);
    EXPECT_TRUE(start->GetOutgoingConvoys().IsEmpty());
    for (const auto* node = path.GetHead(); node; node = node->next)
        EXPECT_TRUE(Province(node->value).GetConvoys().IsEmpty()) << node->value;
}

// The last balance's need of transports goes with the saved country and
// comes back with it: the AI reads it before the next day's balance, and a
// loaded game must see what the unbroken one saw. A need of none is not
// written.
TEST_F(CountryConvoysTest, TheLastBalancesNeedOfTransportsIsSavedAndReadBack)
{
    CCountry& germany = Country(kGer);
    const auto written = [&germany] {
        return Written(false, [&germany](CTokenWriter& writer) { germany.WriteFields(writer); });
    };
    // A need of zero leaves the key out altogether, so the search has to fail before the value is
    // read in.
    EXPECT_EQ(written().find("needed_transports"), std::string::npos);
    ReadFromText(germany, "needed_transports = 7");
    EXPECT_EQ(germany.GetTotalNeededTransports(), 7);
    EXPECT_NE(written().find("needed_transports=7"), std::string::npos);
}

TEST_F(CountryConvoysTest, BalancingStripsUnneededConvoysAndTheirEscortsAtPeace)
{
    HoldNorthAndSandreach();
    CConvoy& convoy = SupplyConvoyOverseas();
    convoy.SetTransports(2);
    convoy.SetEscorts(3);
    // The ships are not lost: the two transports and three escorts go back to the country, whose
    // stock rises by the same numbers.
    Country(kGer).BalanceConvoys();
    EXPECT_EQ(convoy.GetTransports(), 0) << "no supply hub asks for it";
    EXPECT_EQ(Country(kGer).GetTransports(), 2);
    EXPECT_EQ(convoy.GetEscorts(), 0);
    EXPECT_EQ(Country(kGer).GetEscorts(), 3);
}

// A supply convoy that found no route brings nothing: the area's other
// port gets a convoy for the need, while its own port stays taken.
TEST_F(CountryConvoysTest, AConvoyWithoutRouteDoesNotCoverItsAreasNeed)
{
    // Riverbend and Sandreach form one area with two ports, and Northcape is the capital with its
    // own. The area has to have two ports, or there would be no other one to turn to.
    for (int id : {kNorthcape, kHighcrag, kStonepeak, kLakeland, kRiverbend, kSandreach})
        SetHolders(id, kGer, kGer);
    for (int id : {kNorthcape, kRiverbend, kSandreach})
        Province(id).SetBuildingLevel(Building("naval_base"), CFixedPoint(4), false);
    BuildAllOwnerAreas();
    for (int id : {kNorthcape, kRiverbend})
        Province(id).GetOwnerArea()->RefreshNavalBases();
    Country(kGer).SetActingCapitalId(kNorthcape);
    COwnerArea& overseas = *Province(kRiverbend).GetOwnerArea();
    ASSERT_EQ(overseas.GetNavalBases().GetSize(), 2);
    for (int id : {kRiverbend, kSandreach})
        Province(id).UpdateCapitalConnection();
    CProvince& hub = Province(overseas.GetProvinces().GetHeadData()->GetSupplyOrigin());
    CProvince& port = Province(overseas.GetFirstNavalBaseId());
    // The day's demand of the units drawing at the hub.
    hub.GetSupplyDemand().Add(kGoodsSupplies, CFixedPoint(3));
    CloseOpenSeaToGermany();
    // Closing the sea must not have cost Germany the ports on which the case rests.
    for (int id : {kNorthcape, kRiverbend, kSandreach})
        ASSERT_EQ(Province(id).GetController(), Tag(kGer));
    // Created after the sea was closed, so it has no route from the start, though its end port is
    // counted as taken.
    CConvoy& stranded = *Country(kGer).CreateConvoy(CID{42, 1}, Province(kNorthcape), port, 0, 0, true);
    ASSERT_TRUE(stranded.HasNoRoute());
    ReadFromText(*GetDefines(), DefinesGroupText("map", CDefines::kMapCount, {}) + "}");

    Country(kGer).UpdateAutoSupplyConvoys();
    // The stranded convoy stays and one is added. The new one has to end at the other port and
    // have a route, or the need would still be uncovered.
    ASSERT_EQ(Country(kGer).GetConvoys().GetSize(), 2);
    const CConvoy& added = *Country(kGer).GetConvoys().GetTailData();
    EXPECT_NE(added.GetEndId(), port.GetId()) << "the stranded convoy's port stays taken";
    EXPECT_FALSE(added.HasNoRoute());
}

TEST_F(CountryConvoysTest, AConvoyWhoseRouteWasNotFoundSearchesItAgainNextDay)
{
    HoldNorthAndSandreach();
    CloseOpenSeaToGermany();
    CConvoy& convoy = SupplyConvoyOverseas();
    ASSERT_TRUE(convoy.GetPath().IsEmpty());
    // The first update searches in vain and still keeps the convoy. Once Midfield is German a way
    // exists, and the next update finds it for the same convoy instead of making a second.
    Country(kGer).UpdateConvoys();
    EXPECT_TRUE(convoy.GetPath().IsEmpty());
    SetHolders(kMidfield, kGer, kGer);
    Country(kGer).UpdateConvoys();
    EXPECT_GE(convoy.GetPath().GetSize(), 2);
    EXPECT_EQ(Country(kGer).GetConvoys().GetSize(), 1);
}

// Escorts are shared by what each convoy wants today: a convoy stripped for
// want of need keeps none, whatever it wanted on an earlier day.
TEST_F(CountryConvoysTest, AStrippedConvoyDrawsNoEscortsBack)
{
    HoldNorthAndSandreach();
    DeclareWar(kGer, kFra);
    Country(kGer).UpdateWarState();
    const CKovDate today = GetCurrentGameState().GetDate();
    // Production at the start port gives the resource convoy something to carry, while no hub asks
    // for the supply convoy.
    Province(kSandreach).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(50));
    CConvoy& resources = *Country(kGer).CreateConvoy(CID{42, 2}, Province(kSandreach), Province(kWestmark), 0, 0, false);
    CConvoy& unneeded = SupplyConvoyOverseas();
    for (CConvoy* convoy : {&resources, &unneeded})
        convoy->SetLastAttack(today);
    // Gives the supply convoy a wish for escorts from before the balance. If the balance shared
    // escorts by that old wish, the stripped convoy would draw some of the 30 spare ones.
    unneeded.UpdateDesiredEscorts();
    ASSERT_GT(unneeded.GetDesiredEscorts(), 0);
    Country(kGer).SetSpareShips(0, 30);
    Country(kGer).BalanceConvoys();
    EXPECT_EQ(unneeded.GetEscorts(), 0);
    EXPECT_EQ(unneeded.GetDesiredEscorts(), 0);
    // The resource convoy gets all it wants, and the check after it rules out that it simply
    // wanted none.
    EXPECT_EQ(resources.GetEscorts(), resources.GetDesiredEscorts());
    EXPECT_GT(resources.GetEscorts(), 0);
}

TEST_F(CountryConvoysTest, ASingleAreaWithoutConvoysIsLeftToItself)
{
    // The whole north is one area, so the port and the stock of metal have nowhere overseas to
    // serve, and neither automation may create a convoy.
    for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark})
        SetHolders(id, kGer, kGer);
    Province(kWestmark).SetBuildingLevel(Building("naval_base"), CFixedPoint(4), false);
    BuildAllOwnerAreas();
    Country(kGer).SetActingCapitalId(kWestmark);
    Province(kWestmark).GetPool().Set(kGoodsMetal, CFixedPoint(50));
    Country(kGer).UpdateAutoSupplyConvoys();
    Country(kGer).UpdateAutoResourceConvoys();
    EXPECT_TRUE(Country(kGer).GetConvoys().IsEmpty());
}

TEST_F(CountryConvoysTest, AnOverseasPortWithGoodsGetsOneResourceConvoyHome)
{
    HoldNorthAndSandreach();
    Province(kSandreach).GetPool().Set(kGoodsMetal, CFixedPoint(5));
    Country(kGer).UpdateAutoResourceConvoys();
    // The second run must find the convoy of the first and not add another for the same port.
    Country(kGer).UpdateAutoResourceConvoys();
    ASSERT_EQ(Country(kGer).GetConvoys().GetSize(), 1);
    const CConvoy& convoy = *Country(kGer).GetConvoys().GetHeadData();
    EXPECT_EQ(convoy.GetStartId(), kSandreach);
    EXPECT_EQ(convoy.GetEndId(), kWestmark);
    SetHolders(kSandreach, kFra, kFra);
    // The automation itself drops the convoy whose port has changed hands; UpdateConvoys is not
    // called here.
    Country(kGer).UpdateAutoResourceConvoys();
    EXPECT_TRUE(Country(kGer).GetConvoys().IsEmpty()) << "France lends no access";
}

} // namespace
