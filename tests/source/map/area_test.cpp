/*
 * Builds areas, each a connected group of provinces under one controller, on a small test world
 * and checks how they split, merge, appear and vanish as control changes. A test first calls
 * Build, which lays out control and builds the areas from scratch, then Take, which changes one
 * controller and leaves the areas to follow. ExpectConsistent then checks the links between
 * provinces, areas and countries, while Shape reduces the areas to numbers, so that an updated
 * world can be compared with a rebuilt one. Naval base order, fronts, area groups, area paths and
 * reading a saved border are tested on the same world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/log/logchanneltable.h"

#include "source/map/areaborder.h"
#include "source/map/areapath.h"
#include "source/map/port.h"
#include "source/map/provincebuilding.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"

namespace {

// The land of the test world: the northern ring Westmark, Northcape,
// Highcrag, Stonepeak, Lakeland, Eastmark (back to Westmark across the
// seam), the southern ring Riverbend, Midfield, Sandreach, and the Isle.
class OwnerAreaTest : public CProvinceWorldTest
{
protected:
    // Shape writes one row per entry in this order, so two shapes can be compared row by row.
    static constexpr int kLand[] = {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland,
                                    kEastmark, kIsle,      kRiverbend, kMidfield, kSandreach};

    // Every land province to the first country, then the listed ones to the
    // second, and the areas built.
    void Build(int most, int other, const std::vector<int>& ids)
    {
        // Every land province is set again, so a second Build in the same test wipes out what
        // earlier takes left behind.
        for (int id : kLand)
            SetHolders(id, most, most);
        for (int id : ids)
            SetHolders(id, other, other);
        BuildAllOwnerAreas();
    }

    COwnerArea* Area(int id) { return Province(id).GetOwnerArea(); }

    // List order is kept, so comparing the result checks the order of the provinces as well as
    // their membership.
    std::vector<int> Ids(const CList<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const auto* node = provinces.GetHead(); node; node = node->next)
            ids.push_back(node->value->GetId());
        return ids;
    }

    // Control changes through SetController rather than SetHolders, with no call to
    // BuildAllOwnerAreas, so the checks that follow see areas changed in place.
    void Take(int id, int country) { Province(id).SetController(Tag(country), CKovDate(), true, true); }

    // Every province of an area shares its controller, its areas touch in
    // both directions with the same counts, and its country lists it.
    void ExpectConsistent()
    {
        for (int id : kLand) {
            COwnerArea* area = Area(id);
            // A failed ASSERT leaves this helper before the null area is used, but the calling
            // test goes on.
            ASSERT_NE(area, nullptr) << id;
            EXPECT_TRUE(area->Contains(&Province(id)));
            EXPECT_EQ(area->GetController(), Province(id).GetController());
            EXPECT_TRUE(CountryOf(area->GetController())->GetOwnerAreas().Contains(area));
            // The neighbour is asked for its own count of this area, so a link kept on one side
            // only, or counted differently on the two sides, fails.
            for (const auto* node = area->GetNeighbours().GetHead(); node; node = node->next)
                EXPECT_EQ(node->value.area->GetNeighbourCount(area), node->value.count);
        }
    }

    // What a world's areas look like, by province ids: each land province's
    // area, its neighbours with their counts and naval bases, each country's
    // areas in list order, the areas' border sizes.
    std::vector<std::vector<int>> Shape()
    {
        std::vector<std::vector<int>> shape;
        for (int id : kLand) {
            const COwnerArea* area = Province(id).GetOwnerArea();
            // Areas are named by their first province id and not by address, because a shape taken
            // before a rebuild is compared with one taken after it.
            std::vector<int> row{area->GetFirstProvinceId(), area->GetSize(), area->GetLandBorders().GetSize(),
                                 area->GetCoastalBorders().GetSize(), area->GetFirstNavalBaseId()};
            // Neighbours are written in list order, so a different order makes two shapes unequal
            // even when the counts agree.
            for (const auto* node = area->GetNeighbours().GetHead(); node; node = node->next) {
                row.push_back(node->value.area->GetFirstProvinceId());
                row.push_back(node->value.count);
            }
            shape.push_back(row);
        }
        // These are the three countries the tests hand provinces to. One without areas adds an
        // empty row, which keeps the rows aligned.
        for (int country : {kGer, kFra, kIta}) {
            std::vector<int> row;
            for (const auto* node = Country(country).GetOwnerAreas().GetHead(); node; node = node->next)
                row.push_back(node->value->GetFirstProvinceId());
            shape.push_back(row);
        }
        return shape;
    }
};

TEST_F(OwnerAreaTest, BuildingJoinsConnectedProvincesOfOneController)
{
    // Of ten land provinces Germany holds three in a chain. The other seven are French: six hang
    // together by way of Eastmark and the southern ring, and the Isle stands alone, hence two
    // French areas.
    Build(kFra, kGer, {kNorthcape, kHighcrag, kStonepeak});
    ExpectConsistent();
    EXPECT_EQ(Ids(Area(kHighcrag)->GetProvinces()), (std::vector<int>{kNorthcape, kHighcrag, kStonepeak}));
    EXPECT_EQ(Area(kWestmark), Area(kSandreach));
    EXPECT_NE(Area(kWestmark), Area(kIsle));
    EXPECT_EQ(Country(kGer).GetOwnerAreas().GetSize(), 1);
    EXPECT_EQ(Country(kFra).GetOwnerAreas().GetSize(), 2);
    EXPECT_TRUE(Area(kHighcrag)->BordersAreaControlledBy(Tag(kFra)));
    // The Isle touches Northcape only across the Narrows, which counts too.
    EXPECT_TRUE(Area(kIsle)->BordersAreaControlledBy(Tag(kGer)));
    EXPECT_FALSE(Area(kIsle)->BordersAreaControlledBy(Tag(kFra)));
}

TEST_F(OwnerAreaTest, TakingTheMiddleOfAChainSplitsTheArea)
{
    Build(kFra, kGer, {kNorthcape, kHighcrag, kStonepeak});
    ASSERT_NE(Province(kStonepeak).GetPort(), nullptr);
    // The base goes up after the areas were built, so the area's list is refreshed below before
    // the split. The checks can then show it passing from the old area to the new one.
    Province(kStonepeak).SetBuildingLevel(Building("naval_base"), CFixedPoint(2), false);
    COwnerArea* before = Area(kNorthcape);
    before->RefreshNavalBases();
    Take(kHighcrag, kFra);
    ExpectConsistent();
    // The existing object stays with Northcape and Stonepeak gets another area, so a pointer held
    // across a split may cover fewer provinces than before.
    EXPECT_EQ(Area(kNorthcape), before);
    EXPECT_EQ(Ids(before->GetProvinces()), std::vector<int>{kNorthcape});
    EXPECT_TRUE(before->GetNavalBases().IsEmpty());
    EXPECT_EQ(Ids(Area(kStonepeak)->GetProvinces()), std::vector<int>{kStonepeak});
    EXPECT_EQ(Ids(Area(kStonepeak)->GetNavalBases()), std::vector<int>{kStonepeak});
    EXPECT_EQ(Country(kGer).GetOwnerAreas().GetSize(), 2);
    EXPECT_EQ(Country(kGer).GetControlledProvinces().GetSize(), 2);
    EXPECT_TRUE(Country(kFra).GetControlledProvinces().Contains(kHighcrag));
}

TEST_F(OwnerAreaTest, AProvinceJoiningTwoAreasMergesThemIntoTheLarger)
{
    // Northcape is an area of one province, Stonepeak and Lakeland form one of two. Highcrag
    // touches both, and the object of the larger one must survive with all four provinces.
    Build(kFra, kGer, {kNorthcape, kStonepeak, kLakeland});
    COwnerArea* larger = Area(kStonepeak);
    Take(kHighcrag, kGer);
    ExpectConsistent();
    EXPECT_EQ(Area(kNorthcape), larger);
    EXPECT_EQ(Ids(larger->GetProvinces()), (std::vector<int>{kNorthcape, kHighcrag, kStonepeak, kLakeland}));
    EXPECT_EQ(Country(kGer).GetOwnerAreas().GetSize(), 1);
}

TEST_F(OwnerAreaTest, LosingTheLastProvinceDeletesTheArea)
{
    // Highcrag is the only German province, so taking it must empty Germany's list of areas.
    Build(kFra, kGer, {kHighcrag});
    COwnerArea* french = Area(kNorthcape);
    Take(kHighcrag, kFra);
    ExpectConsistent();
    EXPECT_TRUE(Country(kGer).GetOwnerAreas().IsEmpty());
    EXPECT_EQ(Area(kHighcrag), french);
    // With all land French again there is no area of another country left to border.
    EXPECT_TRUE(french->GetNeighbours().IsEmpty());
}

TEST_F(OwnerAreaTest, ABatchedHandOverLeavesTheAreasARebuiltWorldHas)
{
    struct Case
    {
        // The provinces Germany starts with; the rest of the land is French.
        std::vector<int> german;
        // Pairs of province and new controller, applied in order. The order matters in the second
        // case, where Highcrag goes to Italy and then back to Germany.
        std::vector<std::pair<int, int>> takes;
    };
    const Case cases[] = {
        // The German chain broken twice: three pieces, France's areas merged.
        {{kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark}, {{kHighcrag, kFra}, {kLakeland, kFra}}},
        // A piece taken and given back within the batch, another emptied.
        {{kNorthcape, kHighcrag, kStonepeak}, {{kHighcrag, kIta}, {kHighcrag, kGer}, {kNorthcape, kFra}}},
        // Every German province gone: its area deleted while waiting.
        {{kNorthcape, kHighcrag}, {{kHighcrag, kFra}, {kNorthcape, kIta}}},
    };
    for (const Case& c : cases) {
        Build(kFra, kGer, c.german);
        ASSERT_NE(Province(kStonepeak).GetPort(), nullptr);
        Province(kStonepeak).SetBuildingLevel(Building("naval_base"), CFixedPoint(2), false);
        {
            // Two batches live at once to cover nesting; the inner one is destroyed first. The
            // block closes before the checks, which must see the areas after both have ended.
            CAreaUpdateBatch batch;
            CAreaUpdateBatch inner;
            for (const auto& [id, country] : c.takes)
                Take(id, country);
        }
        ExpectConsistent();
        // Taken before the rebuild below, which replaces the areas with the reference to compare
        // against.
        const auto batched = Shape();
        BuildAllOwnerAreas();
        EXPECT_EQ(batched, Shape()) << c.takes.size() << " takes";
    }
}

TEST_F(OwnerAreaTest, ANewAreaOfACountryWithoutNeighboursJoinsItsList)
{
    Build(kFra, kGer, {kHighcrag});
    // Italy holds no land after Build, so its first area has no other Italian area to join.
    Take(kIsle, kIta);
    ExpectConsistent();
    EXPECT_EQ(Country(kIta).GetOwnerAreas().GetSize(), 1);
    EXPECT_EQ(Ids(Area(kIsle)->GetProvinces()), std::vector<int>{kIsle});
}

TEST_F(OwnerAreaTest, NavalBasesGoLargestWholeSizeFirst)
{
    std::vector<CProvince*> ports;
    for (int id : kLand) {
        if (Province(id).GetPort())
            ports.push_back(&Province(id));
    }
    // The third case below places four bases, so four ports are needed.
    ASSERT_GE(ports.size(), 4u);
    struct Case
    {
        std::vector<float> sizes;
        // Positions in sizes, in the order the list should end up.
        std::vector<int> order;
    };
    // Only the whole part of a size counts, and equal ones keep their order of insertion. Sizes
    // 2.5, 2.0 and 3.0 count as 2, 2 and 3, which gives 2, 0, 1; in the second case 2.9 does not
    // pass the 2.0 that came before it.
    const Case cases[] = {
        {{2.5f, 2.0f, 3.0f}, {2, 0, 1}},
        {{2.0f, 2.9f, 0.5f}, {0, 1, 2}},
        {{0.5f, 1.0f, 1.5f, 4.0f}, {3, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        CList<CProvince*> list;
        for (size_t index = 0; index < c.sizes.size(); ++index) {
            // The level is set before the insertion, which places the port by its size at that
            // moment.
            ports[index]->SetBuildingLevel(Building("naval_base"), CFixedPoint(c.sizes[index]), false);
            InsertByNavalBaseSize(list, ports[index]);
        }
        std::vector<int> expected;
        for (int index : c.order)
            expected.push_back(ports[index]->GetId());
        EXPECT_EQ(Ids(list), expected);
    }
}

TEST_F(OwnerAreaTest, TheAreaKeepsItsNavalBasesInSizeOrder)
{
    Build(kGer, kFra, {});
    std::vector<CProvince*> ports;
    // The ports are picked from the area itself, in its own province order, because the area lists
    // only bases of its provinces.
    for (const auto* node = Area(kWestmark)->GetProvinces().GetHead(); node; node = node->next) {
        if (node->value->GetPort())
            ports.push_back(node->value);
    }
    ASSERT_GE(ports.size(), 3u);
    const float sizes[] = {2.5f, 2.0f, 3.0f};
    for (int index = 0; index < 3; ++index)
        ports[index]->SetBuildingLevel(Building("naval_base"), CFixedPoint(sizes[index]), false);
    Area(kWestmark)->RefreshNavalBases();
    EXPECT_EQ(Ids(Area(kWestmark)->GetNavalBases()),
              (std::vector<int>{ports[2]->GetId(), ports[0]->GetId(), ports[1]->GetId()}));
    EXPECT_FALSE(Area(kWestmark)->HasNoNavalBase());
}

TEST_F(OwnerAreaTest, FrontsFaceTheEnemyAndMergeByTheAreaTheyFace)
{
    Build(kFra, kGer, {kNorthcape, kHighcrag, kStonepeak});
    DeclareWar(kGer, kFra);
    // The chain meets the French mainland at both ends, at Westmark and at Lakeland, yet one front
    // comes back because both ends face the same area. The Isle, also French, adds no front of its
    // own.
    CList<CAreaBorder*> fronts = Area(kHighcrag)->BuildFronts(kGer);
    ASSERT_EQ(fronts.GetSize(), 1);
    const CAreaBorder& front = *fronts.GetHeadData();
    EXPECT_TRUE(front.isFront);
    EXPECT_EQ(front.facingArea, Area(kWestmark));
    EXPECT_EQ(front.localEnemy, Tag(kFra));
    EXPECT_EQ(front.GetSize(), 2);
    // The caller owns the borders in the list. The reference to the front above is dead after
    // this.
    fronts.DeleteAll();

    // Italy is at war with nobody here, so no border may be marked as a front. The loop also
    // passes when the list is empty.
    CList<CAreaBorder*> calm = Area(kHighcrag)->BuildFronts(kIta);
    for (const auto* node = calm.GetHead(); node; node = node->next)
        EXPECT_FALSE(node->value->isFront);
    calm.DeleteAll();
}

TEST_F(OwnerAreaTest, GroupsJoinTheAreasOfACountryAndItsSubjects)
{
    Build(kFra, kGer, {kNorthcape, kHighcrag});
    Take(kStonepeak, kIta);
    Take(kRiverbend, kGer);
    // Stonepeak is Italian and touches German Highcrag. Once Italy is a subject the two areas
    // share a group, while German Riverbend, cut off by French land, stays in a second one.
    Country(kIta).SetOverlord(Tag(kGer));
    RebuildAreaGroups();
    EXPECT_EQ(Area(kNorthcape)->GetGroup(), Area(kStonepeak)->GetGroup());
    EXPECT_NE(Area(kNorthcape)->GetGroup(), Area(kRiverbend)->GetGroup());
    EXPECT_NE(Area(kNorthcape)->GetGroup(), Area(kWestmark)->GetGroup());
    EXPECT_EQ(Country(kGer).GetAreaGroups().GetSize(), 2);
    // An empty tag ends the subjection; the groups are compared only after they have been rebuilt.
    Country(kIta).SetOverlord(CCountryTag());
    RebuildAreaGroups();
    EXPECT_NE(Area(kNorthcape)->GetGroup(), Area(kStonepeak)->GetGroup());
}

TEST_F(OwnerAreaTest, AnAreaPathGoesThroughOpenAreasOnly)
{
    Build(kFra, kGer, {kNorthcape, kStonepeak, kLakeland});
    Take(kHighcrag, kIta);
    DeclareWar(kGer, kIta);
    COwnerArea* west = Area(kNorthcape);
    COwnerArea* east = Area(kStonepeak);
    CList<COwnerArea*> path;
    CAccessAreaCostCallback access(Tag(kGer));
    // The way through the enemy is open to its access rule, not through
    // France, which grants none.
    ASSERT_TRUE(FindAreaPath(west, east, access, path));
    // The path leaves out the start and includes the goal: Highcrag, then the eastern area.
    EXPECT_EQ(path.GetSize(), 2);
    EXPECT_EQ(path.GetHeadData(), Area(kHighcrag));
    EXPECT_EQ(path.GetTailData(), east);
    // A search from an area to itself succeeds and leaves the list as it was, so the two entries
    // of the earlier path remain.
    EXPECT_TRUE(FindAreaPath(west, west, access, path));
    EXPECT_EQ(path.GetSize(), 2);
    CList<COwnerArea*> safe;
    CSafeAreaCostCallback safeCost(Tag(kGer));
    // The only link between the two German areas is enemy land, which the safe rule refuses; a
    // failed search adds nothing to the path.
    EXPECT_FALSE(FindAreaPath(west, east, safeCost, safe));
    EXPECT_TRUE(safe.IsEmpty());
}

TEST_F(OwnerAreaTest, ASavedBorderLeavesOutAProvinceOffTheMap)
{
    CAreaBorder border;
    ReadFromText(border, "provinces = { 2 3 } local_enemy = \"FRA\" front = yes sea = no }");
    EXPECT_EQ(border.GetSize(), 2);
    EXPECT_EQ(border.localEnemy, Tag(kFra));
    EXPECT_TRUE(border.isFront);
    // Recording starts after the good border has been read, so the single error line belongs to
    // the bad one.
    CLogRecorder log;
    CAreaBorder bad;
    ReadFromText(bad, "provinces = { 2 999 } }");
    EXPECT_EQ(bad.GetSize(), 1) << "the province off the map is left out";
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}

} // namespace
