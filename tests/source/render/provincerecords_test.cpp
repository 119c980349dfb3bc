/*
 * Follows what a province's record does with the things standing in it: units, buildings,
 * resources, floating texts and map mode colours. A test changes the game state, runs the record's
 * update or moves or selects a unit, and then reads which models, arrows or marks exist and are
 * shown. Units get map objects in two ways: built by hand and kept in the fixture, or made by the
 * game once a unit has a player's screen as its idler. Selection, map objects and armies refer to
 * each other, so they are taken down in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/animatedmaptextobject.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/unitmapobject.h"
#include "source/config/selection.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/render/counterstack.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "source/render/viewstexturemanager.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "source/app/brelavatar.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/app/unitprojections.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/source/units/unitworld.h"

namespace
{

// Germany plays and sees its land at the units level; the models of the
// records are plain objects.
class ProvinceRecordTest : public TRenderMapTest<CUnitWorldTest>
{
protected:
    void SetUp() override
    {
        TRenderMapTest<CUnitWorldTest>::SetUp();
        GetCurrentGameState().SetPlayerCountry(Tag(kGer));
        // Starts at 1, as id 0 has no province of its own on the map.
        for (int id = 1; id < kProvinceCount; ++id)
        {
            Province(id).InitIntelLevels();
            Province(id).SetIntelLevel(Tag(kGer), 2);
        }
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read. It defines no type for the objective icon, and one test below depends
        // on that.
        std::ofstream("models.gfx") << "objectTypes = { arrowType = { name = \"capital\" } "
                                       "arrowType = { name = \"building_fort\" } "
                                       "arrowType = { name = \"building_radar_station\" } "
                                       "arrowType = { name = \"resource_metal\" } }\n";
        ASSERT_TRUE(m_graphics->ReadTypeFile("models.gfx"));
    }

    void TearDown() override
    {
        // The selection points to units and the map objects refer to their armies, so each goes
        // before what it refers to. The base tears the world down last.
        m_selection.Clear();
        m_objects.clear();
        m_armies.clear();
        TRenderMapTest<CUnitWorldTest>::TearDown();
    }

    // Dereferences without a check: the id must be that of a province with a record.
    CProvinceGraphics& Record(int id) { return *Manager().GetProvinceGraphics(id); }

    // Runs the record's updates until its icons have been rebuilt once.
    void Rebuild(int id)
    {
        // Icons are rebuilt in one phase out of kFramePhases, so this many updates meet that phase
        // once, wherever the record's count stands.
        for (int frame = 0; frame < CProvinceGraphics::kFramePhases; ++frame)
            Update(id, true);
    }
    void Update(int id, bool far) { Record(id).Update(*m_graphics, m_graphicalMap->GetLayer(0), *m_graphicalMap, far); }

    // A German army in Westmark with its map object, moving when asked.
    CUnitMapObject& AddArmy(bool moving)
    {
        // Each army is allocated on its own, because its map object keeps referring to it while
        // the vector grows.
        m_armies.push_back(std::make_unique<CArmy>());
        CArmy& army = *m_armies.back();
        Place(army, kGer, kWestmark);
        if (moving)
        {
            CList<int> path;
            path.AddTail(kNorthcape);
            army.SetPath(path);
        }
        m_objects.push_back(std::make_unique<CUnitMapObject>(army));
        return *m_objects.back();
    }

    // The army in Westmark, on the screen, on its way to the province, with
    // the type of its arrows.
    void SendFromWestmark(CArmy& army, CPlayerIdler& screen, int province)
    {
        // The arrow type has to be known before the unit is selected, which is when its arrows are
        // made.
        std::ofstream("arrows.gfx") << "objectTypes = { arrowType = { name = \"moveArrow\" } }\n";
        ASSERT_TRUE(m_graphics->ReadTypeFile("arrows.gfx"));
        // The idler comes before the placing, so that the unit already has its screen when it
        // arrives and gets its map object there.
        army.SetIdler(&screen);
        Place(army, kGer, kWestmark);
        CList<int> path;
        path.AddTail(province);
        army.SetPath(path);
    }

    int CountShown() const
    {
        // Counts just the objects made by AddArmy; those made through a screen are not in this
        // list.
        int shown = 0;
        for (const auto& object : m_objects)
            shown += object->GetModel().IsShown() ? 1 : 0;
        return shown;
    }

    std::vector<std::unique_ptr<CArmy>> m_armies;
    std::vector<std::unique_ptr<CUnitMapObject>> m_objects;
    CSelection m_selection;
};

TEST_F(ProvinceRecordTest, StacksShowOneUnitPerCategoryUnlessNearWithAllCounters)
{
    // Three armies stand still and two are moving. These are two categories, so two models are
    // shown out of five.
    for (bool moving : {false, false, false, true, true})
        AddArmy(moving);
    Update(kWestmark, true);
    EXPECT_EQ(CountShown(), 2);
    Options().SetAlwaysCounters(true);
    Update(kWestmark, true);
    EXPECT_EQ(CountShown(), 2);
    // Showing all five takes both the option and the near view; the option alone still gave two.
    Update(kWestmark, false);
    EXPECT_EQ(CountShown(), 5);
}

TEST_F(ProvinceRecordTest, FleetsInPortAndUnseenForeignUnitsAreHidden)
{
    CNavy fleet;
    Place(fleet, kGer, kWestmark);
    CUnitMapObject fleetObject(fleet);
    // The model is shown beforehand, so finding it hidden later is the work of the update and not
    // its starting state.
    fleetObject.GetModel().Show();
    CArmy foreign;
    Place(foreign, kFra, kWestmark);
    CUnitMapObject foreignObject(foreign);
    // At intel level 1 the foreign army stays hidden; level 2, set further down, is enough to show
    // it.
    Province(kWestmark).SetIntelLevel(Tag(kGer), 1);
    Update(kWestmark, true);
    EXPECT_FALSE(fleetObject.GetModel().IsShown());
    EXPECT_FALSE(foreignObject.GetModel().IsShown());
    Province(kWestmark).SetIntelLevel(Tag(kGer), 2);
    Update(kWestmark, true);
    EXPECT_TRUE(foreignObject.GetModel().IsShown());
}

TEST_F(ProvinceRecordTest, ClicksOnAStackCycleThroughItsUnitsAndWrap)
{
    CProvinceGraphics& record = Record(kWestmark);
    std::vector<CUnitMapObject*> stack;
    for (int index = 0; index < 3; ++index)
    {
        stack.push_back(&AddArmy(false));
        C3dObject& model = stack.back()->GetModel();
        model.Show();
        // The model needs its place in the province first, as its world matrix is read below to
        // aim the camera.
        m_graphicalMap->PlaceObjectInProvince(record, model, false);
    }
    const glm::vec3 point(stack[0]->GetModel().GetWorldMatrix()[3]);
    // The camera looks straight down from 10 above the first model. The view is 100 by 100, so a
    // click at (50, 50) is its centre and goes through that point.
    CCameraView view(CViewport{0, 0, 100, 100}, 0, false, 1.5707964f, 1.0f, 1.0f, 2000.0f,
                     point + glm::vec3(0.0f, 10.0f, 0.0f), point, glm::vec3(0, 0, -1));
    m_graphicalMap->SetActiveView(&view);
    CSelectable* picked = &stack[0]->GetUnit();
    // Each pick is fed back as the selection of the next round: with the first unit selected the
    // click gives the second, then the third, and then the first again.
    for (CUnitMapObject* expected : {stack[1], stack[2], stack[0]})
    {
        m_selection.Clear();
        m_selection.Add(picked);
        picked = m_graphicalMap->PickUnitInProvince(record, glm::vec2(50.0f, 50.0f), &m_selection);
        EXPECT_EQ(picked, &expected->GetUnit());
    }
    m_selection.Clear();
    // With nothing selected there is no unit to go on from, and the first of the stack is picked.
    EXPECT_EQ(m_graphicalMap->PickUnitInProvince(record, glm::vec2(50.0f, 50.0f), &m_selection),
              &stack[0]->GetUnit());
    // The view is a local object, so the map must let go of it before the test returns.
    m_graphicalMap->SetActiveView(nullptr);
}

// On the player's screen a unit gets its map object where it stands, is
// picked by a click on it, and its markers follow it as it moves: the old
// province's are taken away and the new one's made.
TEST_F(ProvinceRecordTest, AUnitOnTheScreenIsPickedAndItsMarkersFollowIt)
{
    CPlayerIdler screen(Tag(kGer));
    CArmy army;
    army.SetIdler(&screen);
    Place(army, kGer, kWestmark);
    CUnitMapObject* object = GetUnitMapObject(army);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetModel().FindParent(), Record(kWestmark).GetMeshObject());
    Update(kWestmark, true);
    const glm::vec3 point(object->GetModel().GetWorldMatrix()[3]);
    CCameraView view(CViewport{0, 0, 100, 100}, 0, false, 1.5707964f, 1.0f, 1.0f, 2000.0f,
                     point + glm::vec3(0.0f, 10.0f, 0.0f), point, glm::vec3(0, 0, -1));
    m_graphicalMap->SetActiveView(&view);
    CSelectable* picked = m_graphicalMap->PickUnitInProvince(Record(kWestmark), glm::vec2(50.0f, 50.0f), &m_selection);
    // Let go before the assertion below, which may leave the test while the local view is being
    // destroyed.
    m_graphicalMap->SetActiveView(nullptr);
    ASSERT_EQ(picked, &army);
    EXPECT_TRUE(m_selection.CanAdd(picked));

    army.SetLocation(&Province(kNorthcape));
    // The pointer is fetched again, because the move replaces the map object and the earlier
    // pointer may no longer be used.
    object = GetUnitMapObject(army);
    ASSERT_NE(object, nullptr) << "made again where the unit now stands";
    EXPECT_EQ(object->GetModel().FindParent(), Record(kNorthcape).GetMeshObject());
    EXPECT_FALSE(Province(kWestmark).GetTemplate()->GetCounterStack(0)->HasUnit(&army));
    EXPECT_TRUE(Province(kNorthcape).GetTemplate()->GetCounterStack(0)->HasUnit(&army));
    // A unit without a location has no map object and no marker in any stack it stood in.
    army.SetLocation(nullptr);
    EXPECT_EQ(GetUnitMapObject(army), nullptr);
    EXPECT_FALSE(Province(kNorthcape).GetTemplate()->GetCounterStack(0)->HasUnit(&army));
}

// Both lists of arrows follow the path while the unit is selected, each in
// its look's layer; a new path is drawn at the next frame.
TEST_F(ProvinceRecordTest, ASelectedUnitShowsArrowsAlongItsPathUntilDeselected)
{
    // Declared before the army, so it is destroyed after it: the army keeps a pointer to its
    // screen.
    CPlayerIdler screen(Tag(kGer));
    CArmy army;
    SendFromWestmark(army, screen, kNorthcape);
    // Selecting is what makes the arrows, so the path and the arrow type must be in place by now.
    m_selection.Add(&army);
    CUnitMapObject& object = *GetUnitMapObject(army);
    for (int list = 0; list < 2; ++list) {
        ASSERT_EQ(object.GetArrows(list).size(), 1u) << list;
        EXPECT_EQ(object.GetArrows(list).front()->GetGroup(), &m_graphicalMap->GetLayer(kArrowLayers[list])) << list;
    }
    // Kept as a number, since the refresh below may replace the arrow it comes from.
    const std::size_t points = object.GetArrows(0).front()->GetPoints().size();
    EXPECT_GE(points, 2u);

    CList<int> path = army.GetPath();
    path.AddTail(kHighcrag);
    army.SetPath(path);
    // Setting the path does not redraw the arrows by itself here; this call stands for the next
    // frame. There is still one arrow, with more points for the added province.
    object.Refresh(0.0f, false, 0);
    ASSERT_EQ(object.GetArrows(0).size(), 1u);
    EXPECT_GT(object.GetArrows(0).front()->GetPoints().size(), points);

    m_selection.Remove(&army);
    EXPECT_TRUE(object.GetArrows(0).empty());
    EXPECT_TRUE(object.GetArrows(1).empty());
}

// A one-step path over the map's seam, Westmark to Eastmark, is two arrows
// in each look; the march's progress fills the first only.
TEST_F(ProvinceRecordTest, APathOverTheSeamIsTwoArrowsAndOnlyTheFirstShowsTheMarch)
{
    CPlayerIdler screen(Tag(kGer));
    CArmy army;
    SendFromWestmark(army, screen, kEastmark);
    army.SetMovementProgressFraction(CFixedPoint(0.25f));
    // Confirms that 0.25 survives the fixed-point value unchanged, so a wrong arrow progress below
    // cannot be blamed on rounding.
    ASSERT_EQ(army.GetMovementProgressFraction(), CFixedPoint(0.25f));
    m_selection.Add(&army);
    const CUnitMapObject& object = *GetUnitMapObject(army);
    for (int list = 0; list < 2; ++list) {
        ASSERT_EQ(object.GetArrows(list).size(), 2u) << list;
        // A quarter of the march lies within the first arrow, and the part beyond the seam must
        // still show none of it.
        EXPECT_FLOAT_EQ(object.GetArrows(list)[0]->GetProgress(), 0.25f) << list;
        EXPECT_FLOAT_EQ(object.GetArrows(list)[1]->GetProgress(), 0.0f) << list;
    }
    m_selection.Remove(&army);
}

// Each frame every unit of the province takes its map update: the far flag,
// its place in the list counted from the end, and the intel level it is
// seen at (its own side's full, another's the player's view of the place).
TEST_F(ProvinceRecordTest, EachFrameHandsTheUnitsTheFarFlagTheirPlaceAndTheirIntelLevel)
{
    CPlayerIdler screen(Tag(kGer));
    // Level 4 differs from the 9 expected for the player's own unit, so the two sources cannot be
    // mixed up.
    Province(kWestmark).SetIntelLevel(Tag(kGer), 4);
    CArmy own;
    CArmy foreign;
    for (CArmy* army : {&own, &foreign})
    {
        army->SetIdler(&screen);
        Place(*army, army == &own ? kGer : kFra, kWestmark);
    }
    // The places checked below depend on this order. Counted from the end of two units, the head
    // has place 1 and the last has 0.
    ASSERT_EQ(Province(kWestmark).GetUnits().GetHeadData(), &own);
    for (const bool far : {true, false})
    {
        Update(kWestmark, far);
        EXPECT_EQ(own.GetIntelLevel(), 9);
        EXPECT_EQ(foreign.GetIntelLevel(), 4);
        // Of the two digits the first follows the far flag, and the second stays 0 in both rounds.
        const std::string flags = far ? "flags 10\n" : "flags 00\n";
        for (const auto& [army, value] : {std::pair{&own, "value 1 "}, std::pair{&foreign, "value 0 "}})
        {
            const std::string avatar = army->GetMapObject()->Describe().GetString();
            EXPECT_NE(avatar.find(value), std::string::npos) << avatar;
            EXPECT_NE(avatar.find(flags), std::string::npos) << avatar;
        }
    }
    // Takes both units off the map, and their map objects with them, while the screen they point
    // to still exists.
    for (CArmy* army : {&own, &foreign})
        army->SetLocation(nullptr);
}

// The mark lies under the selected unit's model, timed by the map's clock,
// follows it to another province and goes with the selection; a fleet in
// port shows none.
TEST_F(ProvinceRecordTest, ASelectedUnitLiesOnItsMarkUntilDeselected)
{
    std::ofstream("projections.gfx") << kUnitProjectionTypes;
    ASSERT_TRUE(m_graphics->ReadTypeFile("projections.gfx"));
    // A fixed clock makes the start time of the mark exact, so it can be compared with 7.5.
    m_graphicalMap->SetAnimationClock([] { return 7.5; });
    CPlayerIdler screen(Tag(kGer));
    CArmy army;
    army.SetIdler(&screen);
    Place(army, kGer, kWestmark);
    m_selection.Add(&army);
    // Looks for the marks by type name and province, so a mark left behind in the old province
    // would be found too.
    std::vector<const CProjectionObject*> marks = FindProjections(*m_graphicalMap, "selection_projection", kWestmark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], GetUnitMapObject(army)->GetSelectionMark());
    EXPECT_FLOAT_EQ(marks[0]->GetTimes().start, 7.5f);
    EXPECT_TRUE(marks[0]->IsShown());
    EXPECT_EQ(marks[0]->FindParent(), Record(kWestmark).GetMeshObject());
    EXPECT_EQ(glm::vec3(marks[0]->GetLocalMatrix()[3]),
              glm::vec3(GetUnitMapObject(army)->GetModel().GetLocalMatrix()[3]));

    army.SetLocation(&Province(kNorthcape));
    // The update settles the model in its new province before its position is compared with that
    // of the mark.
    Update(kNorthcape, true);
    EXPECT_TRUE(FindProjections(*m_graphicalMap, "selection_projection", kWestmark).empty());
    marks = FindProjections(*m_graphicalMap, "selection_projection", kNorthcape);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(glm::vec3(marks[0]->GetLocalMatrix()[3]),
              glm::vec3(GetUnitMapObject(army)->GetModel().GetLocalMatrix()[3]));

    m_selection.Remove(&army);
    // The whole layer is checked, so no mark may remain in either province.
    EXPECT_TRUE(m_graphicalMap->GetLayer(kProjectionLayer).GetMembers().empty());
    army.SetLocation(nullptr);

    CNavy fleet;
    fleet.SetIdler(&screen);
    Place(fleet, kGer, kWestmark);
    m_selection.Add(&fleet);
    marks = FindProjections(*m_graphicalMap, "selection_projection", kWestmark);
    // Counts shown marks and not marks as such: a hidden one may exist for a fleet in port.
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const CProjectionObject* mark) { return mark->IsShown(); }),
              0);
    m_selection.Clear();
    fleet.SetLocation(nullptr);
}

TEST_F(ProvinceRecordTest, UnitsWithoutMapObjectsAreSkipped)
{
    CArmy army;
    // No screen is set, so this army has no map object. Both the update and the pick must pass
    // over it.
    Place(army, kGer, kWestmark);
    Update(kWestmark, true);
    m_selection.Clear();
    EXPECT_EQ(m_graphicalMap->PickUnitInProvince(Record(kWestmark), glm::vec2(50.0f, 50.0f), &m_selection), nullptr);
}

TEST_F(ProvinceRecordTest, BuildingsShowByIntelUnlessVisibleAndLeaveWithTheController)
{
    Province(kWestmark).SetBuildingLevel(Building("fort"), CFixedPoint(1), true);
    Province(kWestmark).SetBuildingLevel(Building("radar_station"), CFixedPoint(1), true);
    Province(kWestmark).SetIntelLevel(Tag(kGer), 0);
    Rebuild(kWestmark);
    // A reference to the record's own list, so the later checks see each rebuild without fetching
    // it again.
    const std::vector<C3dObject*>& models = Record(kWestmark).GetBuildingModels();
    // Models stand at the index of their building, with null where none is shown. At level 0 the
    // radar station and the capital show already, while the fort needs level 1.
    EXPECT_EQ(models[Building("fort")->GetIndex()], nullptr);
    EXPECT_NE(models[Building("radar_station")->GetIndex()], nullptr);
    EXPECT_NE(Record(kWestmark).GetCapitalModel(), nullptr);
    Province(kWestmark).SetIntelLevel(Tag(kGer), 1);
    Rebuild(kWestmark);
    EXPECT_NE(models[Building("fort")->GetIndex()], nullptr);

    SetHolders(kWestmark, kGer, 0);
    // One update is enough to take the models away when the controller is gone. Getting them back
    // below takes a full round of phases.
    Update(kWestmark, true);
    EXPECT_EQ(models[Building("fort")->GetIndex()], nullptr);
    EXPECT_EQ(Record(kWestmark).GetCapitalModel(), nullptr);
    SetHolders(kWestmark, kGer, kGer);
    Rebuild(kWestmark);
    EXPECT_NE(models[Building("fort")->GetIndex()], nullptr);
}

TEST_F(ProvinceRecordTest, QueuedTextsStartOneAfterAnotherHalfWayUp)
{
    CProvinceGraphics& record = Record(kWestmark);
    record.ShowFloatingText("CombatLoss", *m_graphicalMap, true, "first");
    record.ShowFloatingText("CombatLoss", *m_graphicalMap, true, "second");
    // Taken while both texts are still queued, since the texts move to the active list and the
    // queue's ends change.
    const CAnimatedMapTextObject* first = record.GetQueuedTexts().front();
    const CAnimatedMapTextObject* second = record.GetQueuedTexts().back();
    int frames = 0;
    // The limit on frames ends the loop even if the first text never leaves the queue.
    while (record.GetQueuedTexts().size() == 2 && frames < 1000)
    {
        Update(kWestmark, true);
        ++frames;
        EXPECT_FALSE(second->IsShown());
    }
    // The first text leaves the queue once it has risen to 1, and is then the front of the active
    // list. The second is shown by the update after that, not in the same one.
    EXPECT_GE(first->GetHeight(), 1.0f);
    EXPECT_EQ(record.GetActiveTexts().front(), first);
    Update(kWestmark, true);
    EXPECT_TRUE(second->IsShown());
    // Goes on with the same frame count, so both loops together run at most 1000 frames.
    while (!record.GetQueuedTexts().empty() && frames < 1000)
    {
        Update(kWestmark, true);
        ++frames;
    }
    EXPECT_EQ(record.GetActiveTexts().back(), second);
}

TEST_F(ProvinceRecordTest, ResourceModelsStandWhereTheProvinceProducesRawGoods)
{
    Province(kWestmark).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(2));
    // Resource models follow production through this call for the whole map; the test needs no
    // update of a single record.
    m_graphicalMap->UpdateAllResourceModels();
    EXPECT_NE(Record(kWestmark).GetResourceModels()[kGoodsMetal], nullptr);
    EXPECT_EQ(Record(kEastmark).GetResourceModels()[kGoodsMetal], nullptr);
    // Production set back to zero must remove the model, not just hide it: the slot is null again.
    Province(kWestmark).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint());
    m_graphicalMap->UpdateAllResourceModels();
    EXPECT_EQ(Record(kWestmark).GetResourceModels()[kGoodsMetal], nullptr);
}

TEST_F(ProvinceRecordTest, AnUndefinedModelTypeIsLoggedOnceWhateverTheTries)
{
    CLogRecorder log;
    // Three tries in two provinces, one of them asked twice, still give one line: the log entry is
    // held once for the type, not once for each record.
    for (int id : {kWestmark, kEastmark, kWestmark})
        EXPECT_EQ(Record(id).GetObjectiveIcon(*m_graphicalMap), nullptr);
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("icon_objective_strip"), std::string::npos) << errors[0];
}

TEST_F(ProvinceRecordTest, MapModesSetTheirSwitchesAndHandTheirColoursToTheTextures)
{
    // The order matters, as each mode starts from the switches of the one before. Mode 11 must
    // turn the depots off as well as the weather on, and mode 7 must then clear the weather.
    const struct
    {
        int mode;
        bool depots;
        bool weather;
    } cases[] = {{1, false, false}, {4, true, false}, {0, true, false}, {11, false, true}, {7, false, false}};
    for (const auto& c : cases)
    {
        m_graphicalMap->ShowMapMode(c.mode);
        EXPECT_EQ(m_graphicalMap->GetShowSupplyDepots(), c.depots) << c.mode;
        EXPECT_EQ(m_graphicalMap->GetShowWeather(), c.weather) << c.mode;
    }
    m_map->SetViewTag(Tag(kGer));
    // A word of 0 would put the selection into green.
    Options().SetMapMode(1);
    m_graphicalMap->ShowMapMode(6);
    // Choosing the mode does not fill the textures; the colours reach them with this call.
    m_graphicalMap->ApplyMapModeColors();
    EXPECT_EQ(Manager().GetViewsTextureManager().GetPrimaryTexel(kWestmark), 0xFF336B33u);
    EXPECT_EQ(Manager().GetViewsTextureManager().GetPrimaryTexel(kEastmark), 0xFF336B33u);
    // Pure blue shows the layout of a texel: alpha in the top byte and blue in the lowest, so full
    // blue is 0xFF0000FF.
    Country(kFra).SetColor(0, CColor(0.0f, 0.0f, 1.0f, 1.0f));
    // Germany owns the province and France controls it, so the French blue in the second texel
    // shows that it takes the controller's colour.
    SetHolders(kSandreach, kGer, kFra);
    m_graphicalMap->SetPoliticalColors();
    m_graphicalMap->ApplyMapModeColors();
    EXPECT_EQ(Manager().GetViewsTextureManager().GetSecondaryTexel(kSandreach), 0xFF0000FFu);
    // Puts the view and the mode back. No check above ends the test early, so these lines are
    // reached even when one fails.
    m_map->SetViewTag(Tag(0));
    Options().SetMapMode(0);
}

} // namespace
