/*
 * Builds theatres for one country in a small test world and checks the lists they derive from
 * their provinces: fronts, areas, ports, headquarters and distances. The data flows one way:
 * province holders give owner areas, and a theatre's provinces together with those areas give its
 * own lists. A test that changes holders therefore calls BuildAllOwnerAreas first and RebuildAreas
 * on the theatre after it. Provinces and units refer to a theatre, or it to them, by id, so ids
 * are assigned before they are used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/map/areaborder.h"
#include "source/game/gamestate.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

class TheatreTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark})
            SetHolders(id, kGer, kGer);
        // Owner areas are made from the holders set above, so they are built last.
        BuildAllOwnerAreas();
    }

    // The border keeps the order of the ids, which the front tests depend on. It is allocated here
    // and each caller passes it to AddFront; no test deletes one itself.
    CAreaBorder* Border(const std::vector<int>& ids)
    {
        auto* border = new CAreaBorder();
        for (int id : ids)
            border->AddTail(&Province(id));
        return border;
    }

    static std::vector<int> Ids(const CList<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const auto* node = provinces.GetHead(); node; node = node->next)
            ids.push_back(node->value->GetId());
        return ids;
    }
};

TEST_F(TheatreTest, AReorderedFrontRunsEachStretchFromOneEnd)
{
    CTheatre theatre(Tag(kGer));
    // AddFront writes the theatre's id into the provinces of the front, as the check on Highcrag
    // shows, so the id has to exist before.
    theatre.AssignNewID();
    // Highcrag and Stonepeak touch only across the impassable ridge: two
    // stretches, each laid out from the end that comes first.
    CAreaBorder* front = Border({kStonepeak, kNorthcape, kLakeland, kHighcrag});
    // With true the front is reordered. Stonepeak comes first and draws Lakeland behind it; of the
    // two left over, Northcape was listed before Highcrag and so starts the second stretch. With
    // false the given order stays.
    theatre.AddFront(front, true);
    EXPECT_EQ(Ids(*front), (std::vector<int>{kStonepeak, kLakeland, kNorthcape, kHighcrag}));
    EXPECT_EQ(Province(kHighcrag).GetTheatre(), theatre.GetID());
    EXPECT_EQ(theatre.GetAllProvinces().GetSize(), 4);
    EXPECT_TRUE(theatre.IsAdjacentToTheatre(Province(kWestmark)));
    EXPECT_FALSE(theatre.IsAdjacentToTheatre(Province(kMidfield)));
}

TEST_F(TheatreTest, ResetKeepsTheFrontsFacingTheEnemyAndPicksAHeadquartersBehindThem)
{
    for (int id : {kRiverbend, kMidfield, kSandreach})
        SetHolders(id, kFra, kFra);
    SetHolders(kIsle, kGer, kGer);
    for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark})
        Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(1), true);
    // The areas from SetUp are out of date once France and the isle have new holders.
    BuildAllOwnerAreas();
    DeclareWar(kGer, kFra);
    CTheatre theatre(Tag(kGer));
    theatre.AssignNewID();
    for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark})
        theatre.AddProvince(&Province(id));
    // The provinces go in first, since the areas are made from them; Reset then sets up the fronts
    // against France.
    theatre.RebuildAreas();
    theatre.Reset();
    ASSERT_EQ(theatre.GetFronts().GetSize(), 1);
    const CAreaBorder& front = *theatre.GetFronts().GetHeadData();
    EXPECT_TRUE(front.isFront);
    EXPECT_EQ(front.localEnemy, Tag(kFra));
    EXPECT_EQ(theatre.GetTargetFronts().GetSize(), 1);
    EXPECT_TRUE(theatre.IsMainTheatreFacing(*Province(kMidfield).GetOwnerArea()));
    const CProvince* headquarters = theatre.PickHeadquartersProvince();
    ASSERT_NE(headquarters, nullptr);
    // The headquarters is chosen from the provinces that are not on the front.
    EXPECT_FALSE(headquarters->IsFrontProvince(false));
}

TEST_F(TheatreTest, TheatresMeetWhereTheOtherHeadquartersCanReachThisOnes)
{
    CTheatre first(Tag(kGer));
    CTheatre second(Tag(kGer));
    EXPECT_FALSE(first.IsConnectedTo(second)) << "no area and no headquarters";
    CArmy* headquarters[2] = {new CArmy(0), new CArmy(0)};
    for (CArmy* unit : headquarters) {
        Country(kGer).AddUnit(unit);
        // The theatres store the id of their headquarters and not a pointer, so each army needs
        // its id before SetHeadquartersId.
        unit->AssignNewID();
        unit->SetLocation(&Province(kWestmark));
        AddSubUnits(*unit, 1);
    }
    first.SetHeadquartersId(headquarters[0]->GetID());
    second.SetHeadquartersId(headquarters[1]->GetID());
    EXPECT_TRUE(first.IsConnectedTo(second));
    // The armies were handed to the country, so they are removed through the game state and not
    // with a plain delete.
    for (CArmy* unit : headquarters)
        GetCurrentGameState().DeleteUnit(unit);
}

TEST_F(TheatreTest, EmptyTheatresAreFarFromEverything)
{
    CTheatre empty(Tag(kGer));
    CTheatre full(Tag(kGer));
    full.AddProvince(&Province(kWestmark));
    // 1000000 is the answer when there is no distance to give, so a search for the nearest theatre
    // passes over an empty one. It holds in both directions. A theatre with one province but no
    // areas built gives it for a neighbouring province too, yet not for itself.
    EXPECT_EQ(empty.GetMinDistanceTo(full), 1000000);
    EXPECT_EQ(full.GetMinDistanceTo(empty), 1000000);
    EXPECT_EQ(full.GetMinDistanceToProvince(Province(kNorthcape)), 1000000);
    EXPECT_LT(full.GetMinDistanceTo(full), 1000000);
}

TEST_F(TheatreTest, AssignTakesOverTheFronts)
{
    CTheatre source(Tag(kGer));
    source.AddFront(Border({kNorthcape, kHighcrag}), false);
    source.SetHot(true);
    CTheatre target(Tag(kGer));
    // Assign moves the fronts instead of copying them, so a border is held by one theatre at a
    // time and the source ends up with none. The hot flag is carried over as well.
    target.Assign(source);
    EXPECT_TRUE(source.GetFronts().IsEmpty());
    EXPECT_EQ(target.GetFronts().GetSize(), 1);
    EXPECT_TRUE(target.IsHot());
}

// The lists, kept while nothing they are made from changes, follow a
// province changing hands, a naval base built or grown, and a province
// joining the theatre.
TEST_F(TheatreTest, TheAreasAndPortsFollowTheProvincesAndTheirNavalBases)
{
    CTheatre theatre(Tag(kGer));
    for (int id : {kWestmark, kNorthcape, kStonepeak})
        theatre.AddProvince(&Province(id));
    theatre.RebuildAreas();
    EXPECT_EQ(theatre.GetAreas().GetSize(), 1);
    EXPECT_TRUE(theatre.GetPorts().IsEmpty());

    Province(kStonepeak).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    theatre.RebuildAreas();
    EXPECT_EQ(Ids(theatre.GetPorts()), std::vector<int>{kStonepeak});
    Province(kNorthcape).SetBuildingLevel(Building("naval_base"), CFixedPoint(2), false);
    // Northcape has a base of level 2 against level 1 at Stonepeak, and therefore leads the list.
    theatre.RebuildAreas();
    EXPECT_EQ(Ids(theatre.GetPorts()), (std::vector<int>{kNorthcape, kStonepeak})) << "the larger base first";

    SetHolders(kWestmark, kFra, kFra);
    // Westmark now belongs to a French area but is still a province of the theatre, so the theatre
    // counts two areas, one of them foreign. Without this call RebuildAreas would still find the
    // old area.
    BuildAllOwnerAreas();
    theatre.RebuildAreas();
    EXPECT_EQ(theatre.GetAreas().GetSize(), 2);
    EXPECT_TRUE(theatre.GetAreas().Contains(Province(kWestmark).GetOwnerArea()));

    // Removing the province takes the foreign area out with it at the next rebuild.
    theatre.RemoveProvince(&Province(kWestmark));
    theatre.RebuildAreas();
    EXPECT_EQ(theatre.GetAreas().GetSize(), 1);
    EXPECT_FALSE(theatre.GetAreas().Contains(Province(kWestmark).GetOwnerArea()));
}

TEST_F(TheatreTest, ASavedTheatreReadsBackWithItsFrontsInOrderAndProvincesOffTheMapLeftOut)
{
    CTheatre theatre(Tag(kGer));
    theatre.AddFront(Border({kHighcrag, kNorthcape}), false);
    theatre.AddFront(Border({kLakeland}), false);
    theatre.AddProvince(&Province(kWestmark));
    theatre.RebuildAreas();
    EXPECT_EQ(theatre.GetAreas().GetSize(), 1);
    const std::string text = WriteToText(theatre);
    CTheatre read;
    // The written text lacks the closing brace that the reader stops at, so it is added here.
    ReadFromText(read, text + " }");
    ASSERT_EQ(read.GetFronts().GetSize(), 2);
    EXPECT_EQ(Ids(*read.GetFronts().GetHeadData()), (std::vector<int>{kHighcrag, kNorthcape}));
    // GetProvinces leaves out the provinces that lie on the fronts; Westmark is the one added on
    // its own.
    EXPECT_EQ(Ids(read.GetProvinces()), std::vector<int>{kWestmark});
    EXPECT_EQ(read.GetCountry(), Tag(kGer));
    // Writing the copy again and comparing the texts also covers saved fields that are not checked
    // one by one.
    EXPECT_EQ(WriteToText(read), text);

    CLogRecorder log;
    CTheatre bad;
    // Neither 5000 nor 6000 is on the map. Each logs one error, which makes two lines, and the
    // front that loses its one province is dropped as a whole.
    ReadFromText(bad, "provinces = { 1 5000 } front = { provinces = { 6000 } } }");
    EXPECT_EQ(Ids(bad.GetProvinces()), std::vector<int>{1}) << "a province off the map is left out";
    EXPECT_TRUE(bad.GetFronts().IsEmpty());
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 2u);
}

} // namespace
