/*
 * Follows a unit from a country's deployment queue onto the map, whether it is sent by
 * CCountry::DeployUnit, by a finished construction item or by CDeployUnitCommand. The tests build
 * a unit with MakeUnit, hand it to the queue with Queue, put a possible parent on the map with
 * Place or Corps, deploy, and then compare queue size, location, parent and sub-unit counts. A
 * test that looks at the unit afterwards takes its pointer from the deployment first, because a
 * successful deployment leaves the queue. The last two tests check which commands are valid and
 * which sender may issue them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/country/deployunitcommand.h"
#include "source/economy/construction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/deployment.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

// Berlin takes no ships and Hamburg does, which the fleet tests rely on. Paris lies outside the
// area that Germany may deploy to.
constexpr int kBerlin = 89;
constexpr int kHamburg = 90;
constexpr int kParis = 28;

class CountryDeployTest : public CSampleGameTest
{
protected:
    // The base fixture is set up before the game starts. Country and Province dereference what
    // they look up without a check, so they are for use after this, with tags and ids that exist.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    static CCountry& Country(const char* tag) { return *LookupCountryTag(tag).GetCountry(); }
    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }

    // A unit of brigades of the type, registered under a fresh id.
    static std::unique_ptr<CUnit> MakeUnit(const CCountry& country, std::unique_ptr<CUnit> unit, const char* type,
                                           int brigades)
    {
        unit->SetID(NextID());
        unit->SetOwner(country.GetCountryTag());
        // The number of brigades decides how the unit is deployed: a single one can be merged into
        // a parent of its kind, while two or three stay together as a unit of their own.
        for (int index = 0; index < brigades; ++index)
            AddSubUnitOf(*unit, *GetSubUnitDataBase().GetSubUnit(type));
        return unit;
    }

    // A deployment of the unit, waiting on the country's queue.
    static CUnitDeployment& Queue(CCountry& country, std::unique_ptr<CUnit> unit)
    {
        auto deployment = std::make_unique<CUnitDeployment>(country.GetCountryTag());
        // The deployment has an id apart from its unit's, and commands name the deployment's.
        deployment->SetID(NextID());
        deployment->SetUnit(std::move(unit));
        // The reference is taken before the move, which empties the local pointer but leaves the
        // object where it is. It holds only as long as the deployment itself lives, and that is up
        // to the queue from here on.
        CUnitDeployment& queued = *deployment;
        country.AddToDeploymentQueue(std::move(deployment));
        return queued;
    }

    // A unit of the country standing in the province.
    static CUnit& Place(CCountry& country, std::unique_ptr<CUnit> unit, int province)
    {
        // AddUnit takes a raw pointer, so the local owner lets go of the unit first. Otherwise the
        // unit would be destroyed at the end of this helper while the country still lists it.
        CUnit* placed = unit.release();
        country.AddUnit(placed);
        placed->SetLocation(&Province(province));
        return *placed;
    }

    // An army built with 3 can lead a division in these tests, where one built by default cannot.
    // It starts with one brigade of its own, so a merge shows as a count of 2.
    static CUnit& Corps(CCountry& country, int province)
    {
        return Place(country, MakeUnit(country, std::make_unique<CArmy>(3), "infantry_brigade", 1), province);
    }

    // Ten apart: a unit item takes the numbers after its own.
    static CID NextID()
    {
        // The counter is static and outlives each test, so ids do not repeat within a run. The
        // first one handed out is 970010.
        static unsigned int number = 970000;
        number += 10;
        return CID{41, number};
    }

    CHeadlessGame m_game;
};

TEST_F(CountryDeployTest, ADivisionIsPlacedWhereItsParentStandsAndPutUnderIt)
{
    CCountry& germany = Country("GER");
    CUnit& corps = Corps(germany, kBerlin);
    CUnitDeployment& deployment =
        Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 3));
    CUnit* division = deployment.GetUnit();
    // Counted once the division is waiting, so that one less afterwards means this deployment has
    // left.
    const int queued = germany.GetDeploymentQueue().GetSize();

    germany.DeployUnit(deployment, corps);

    EXPECT_EQ(germany.GetDeploymentQueue().GetSize(), queued - 1);
    EXPECT_EQ(division->GetLocation(), kBerlin);
    EXPECT_EQ(division->GetParent(), &corps);
    EXPECT_TRUE(germany.GetUnits().Contains(division));
    // Three brigades are still there: the division was attached whole and not broken up into the
    // corps.
    EXPECT_EQ(division->GetSubUnitCount(), 3);
}

TEST_F(CountryDeployTest, ALoneBrigadeJoinsAParentOfItsKindAndAShipIsAttachedToAnArmy)
{
    CCountry& germany = Country("GER");
    CUnit& corps = Corps(germany, kBerlin);
    CUnitDeployment& brigade = Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 1));
    // Counted with the corps on the map and the brigade still waiting. An unchanged count
    // afterwards shows that the brigade's army did not become a further unit of the country.
    const int units = germany.GetUnits().GetSize();

    germany.DeployUnit(brigade, corps);

    // The corps had one brigade and takes in the waiting one: 1 + 1 = 2.
    EXPECT_EQ(corps.GetSubUnitCount(), 2);
    EXPECT_EQ(germany.GetUnits().GetSize(), units);

    // The second parent stands in Hamburg because a ship needs a province that takes it. Army and
    // navy differ in kind, so the fleet becomes a child and both keep a count of 1.
    CUnit& fleetParent = Corps(germany, kHamburg);
    CUnitDeployment& ship = Queue(germany, MakeUnit(germany, std::make_unique<CNavy>(), "destroyer", 1));
    CUnit* fleet = ship.GetUnit();
    germany.DeployUnit(ship, fleetParent);
    EXPECT_EQ(fleetParent.GetSubUnitCount(), 1);
    EXPECT_EQ(fleet->GetSubUnitCount(), 1);
    EXPECT_EQ(fleet->GetLocation(), kHamburg);
    EXPECT_EQ(fleet->GetParent(), &fleetParent);
}

TEST_F(CountryDeployTest, ARefusedProvinceGivesWayToTheNearestControlledOneThatTakesTheUnit)
{
    CCountry& germany = Country("GER");
    CUnitDeployment& fleet = Queue(germany, MakeUnit(germany, std::make_unique<CNavy>(), "destroyer", 2));
    // This is the precondition of the test: without the refusal, the fleet would have no reason to
    // go elsewhere.
    EXPECT_FALSE(fleet.CanDeployIn(Province(kBerlin)));
    CUnit* unit = fleet.GetUnit();

    germany.DeployUnit(fleet, Corps(germany, kBerlin));

    // An assertion that ends the test, since the lines below dereference the province.
    ASSERT_NE(unit->GetLocationProvince(), nullptr);
    EXPECT_NE(unit->GetLocation(), kBerlin);
    EXPECT_EQ(unit->GetLocationProvince()->GetController(), germany.GetCountryTag());
    EXPECT_GT(unit->GetLocationProvince()->GetNavalBaseBuilding()->GetLevel(), CFixedPoint());
    // The corps stayed behind in Berlin, so the fleet that went to a port is not put under it.
    EXPECT_EQ(unit->GetParent(), nullptr);
}

TEST_F(CountryDeployTest, ALoneShipSentToAFarPortStaysAFleetOfItsOwn)
{
    CCountry& germany = Country("GER");
    // Place sets the location directly and does not ask whether the province takes the unit, so a
    // fleet can stand inland here.
    CUnit& inland = Place(germany, MakeUnit(germany, std::make_unique<CNavy>(), "destroyer", 1), kBerlin);
    CUnitDeployment& ship = Queue(germany, MakeUnit(germany, std::make_unique<CNavy>(), "destroyer", 1));
    CUnit* fleet = ship.GetUnit();

    germany.DeployUnit(ship, inland);

    // Both are single ships of one kind, which would merge in a shared province. The new one had
    // to go to a port, so each fleet keeps its own ship.
    EXPECT_EQ(inland.GetSubUnitCount(), 1);
    EXPECT_TRUE(germany.GetUnits().Contains(fleet));
    EXPECT_EQ(fleet->GetSubUnitCount(), 1);
    EXPECT_NE(fleet->GetLocation(), kBerlin);
    EXPECT_EQ(fleet->GetParent(), nullptr);
}

TEST_F(CountryDeployTest, AParentThatCannotLeadTheUnitLeavesItAloneAndSilent)
{
    CCountry& germany = Country("GER");
    // The checks on the last message are made with Germany as the player's country.
    GetCurrentGameState().SetPlayerCountry(germany.GetCountryTag());
    CUnit& division = Place(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 2), kBerlin);
    CUnitDeployment& deployment = Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 3));
    CUnit* unit = deployment.GetUnit();
    EXPECT_FALSE(CCountry::CanDeployUnder(*unit, division));

    germany.DeployUnit(deployment, division);

    EXPECT_EQ(unit->GetLocation(), kBerlin);
    EXPECT_EQ(unit->GetParent(), nullptr);
    EXPECT_TRUE(division.GetChildren().IsEmpty());
    EXPECT_NE(CMessageHandler::GetInstance().GetLastMessageType(), CString("ATTACHEDUNIT"));

    // The counterpart to the silence above: under a corps the same kind of division does bring the
    // message, so its absence before means something.
    CUnitDeployment& next = Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 3));
    germany.DeployUnit(next, Corps(germany, kBerlin));
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), CString("ATTACHEDUNIT"));
}

TEST_F(CountryDeployTest, AUnitThatNoProvinceTakesStaysQueued)
{
    CCountry& hungary = Country("HUN");
    const int capital = hungary.GetActingCapitalLocation()->GetId();
    CUnitDeployment& fleet = Queue(hungary, MakeUnit(hungary, std::make_unique<CNavy>(), "destroyer", 2));
    const int queued = hungary.GetDeploymentQueue().GetSize();

    hungary.DeployUnit(fleet, Corps(hungary, capital));

    // The deployment is still queued, so the reference to it may be used after the call.
    EXPECT_EQ(hungary.GetDeploymentQueue().GetSize(), queued);
    EXPECT_EQ(fleet.GetUnit()->GetLocationProvince(), nullptr);
}

TEST_F(CountryDeployTest, AUnitBuiltForATargetGoesStraightUnderIt)
{
    CCountry& germany = Country("GER");
    CUnit& corps = Corps(germany, kBerlin);
    CMilitaryConstruction item;
    item.SetCountry(germany.GetCountryTag());
    item.SetReference(NextID());
    item.SetTarget(corps.GetID());
    item.SetSize(1);
    // Two brigades, since a lone one would be merged into the corps and leave it without a child
    // to look at.
    for (int index = 0; index < 2; ++index) {
        CBrigadeConstructionDefinition brigade(germany.GetCountryTag());
        brigade.SetType(GetSubUnitDataBase().GetSubUnit("infantry_brigade"));
        brigade.SetID(NextID());
        item.AddBrigade(brigade);
    }
    const int queued = germany.GetDeploymentQueue().GetSize();

    EXPECT_TRUE(item.Complete());

    // Complete leaves the queue at its former length: the unit does not stay there waiting for a
    // deployment by hand.
    EXPECT_EQ(germany.GetDeploymentQueue().GetSize(), queued);
    // The next line dereferences the head of the list, so an empty one has to end the test here.
    ASSERT_EQ(corps.GetChildren().GetSize(), 1);
    EXPECT_EQ(corps.GetChildren().GetHead()->value->GetLocation(), kBerlin);
}

TEST_F(CountryDeployTest, TheCommandPlacesAWaitingUnitInAProvinceThatTakesIt)
{
    CCountry& germany = Country("GER");
    CUnitDeployment& deployment =
        Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 3));
    CUnit* division = deployment.GetUnit();
    const int queued = germany.GetDeploymentQueue().GetSize();
    // An empty CID as target means that no parent is wanted, and the province alone decides the
    // place.
    CDeployUnitCommand command(germany.GetCountryTag(), deployment.GetID(), CID(), kBerlin);
    ASSERT_TRUE(command.IsValid());

    command.Execute();

    EXPECT_EQ(germany.GetDeploymentQueue().GetSize(), queued - 1);
    EXPECT_EQ(division->GetLocation(), kBerlin);
    EXPECT_TRUE(germany.GetUnits().Contains(division));
    // The deployment is gone from the queue, so the same command cannot place the unit a second
    // time.
    EXPECT_FALSE(command.IsValid());
}

TEST_F(CountryDeployTest, TheCommandRefusesWhatItsCountryMayNotDeploy)
{
    CCountry& germany = Country("GER");
    CCountry& france = Country("FRA");
    const CUnitDeployment& german = Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 1));
    const CUnitDeployment& french = Queue(france, MakeUnit(france, std::make_unique<CArmy>(), "infantry_brigade", 1));
    const CID frenchCorps = Corps(france, kParis).GetID();
    const CUnitDeployment& division =
        Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 3));
    const CID germanDivision =
        Place(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 2), kBerlin).GetID();
    const CID germanFleet =
        Place(germany, MakeUnit(germany, std::make_unique<CNavy>(), "destroyer", 2), kHamburg).GetID();
    const CCountryTag ger = germany.GetCountryTag();
    struct Case
    {
        // Printed when a case fails, as the loop would not otherwise tell which one it was.
        const char* what;
        CDeployUnitCommand command;
    };
    // Most entries spoil one part of an otherwise plain order to Berlin without a parent. The last
    // two name Germany's own units as parents and fail on what those may lead. The French corps id
    // serves twice: as a foreign target, and as an id that exists but belongs to no deployment.
    Case cases[] = {
        {"a province outside the capital's area", {ger, german.GetID(), CID(), kParis}},
        {"no province", {ger, german.GetID(), CID(), 0}},
        {"a province id past the map", {ger, german.GetID(), CID(), 100000}},
        {"a negative province id", {ger, german.GetID(), CID(), -1}},
        {"another country's deployment", {ger, french.GetID(), CID(), kBerlin}},
        {"another country's unit as target", {ger, german.GetID(), frenchCorps, kBerlin}},
        {"a country outside the game", {CCountryTag(), german.GetID(), CID(), kBerlin}},
        {"an id that names no deployment", {ger, frenchCorps, CID(), kBerlin}},
        {"a division as a division's parent", {ger, division.GetID(), germanDivision, kBerlin}},
        {"a brigade as a fleet's sub-unit", {ger, german.GetID(), germanFleet, kBerlin}},
    };
    for (Case& entry : cases)
        EXPECT_FALSE(entry.command.IsValid()) << entry.what;
}

TEST_F(CountryDeployTest, ADeployCommandCountsOnlyFromTheMachineLeadingTheCountry)
{
    CCountry& germany = Country("GER");
    const CUnitDeployment& deployment =
        Queue(germany, MakeUnit(germany, std::make_unique<CArmy>(), "infantry_brigade", 1));
    CDeployUnitCommand command(germany.GetCountryTag(), deployment.GetID(), CID(), kBerlin);
    // One command is put to two senders, so the difference in the answers comes from the sender
    // alone.
    EXPECT_TRUE(command.IsAllowedFrom(CCommandSender{1, true}));
    EXPECT_FALSE(command.IsAllowedFrom(CCommandSender{2, false}));
}

} // namespace
