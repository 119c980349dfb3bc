/*
 * Exercises what a unit shows on the graphical map: its model and kit, its counters, its place in
 * the province's counter stack, its heading and the answer to a mouse ray. A test first writes the
 * object types to a file and reads them, then makes units with Shown, which gives them a screen,
 * an owner, brigades and a place. The avatar is made along the way, and a frame, run by
 * UpdateMapObjects or Refresh, brings it up to the player's intel. Most results are read from the
 * avatar's text description. Units have to go before the map, and before the actor kit where a
 * test starts one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <list>
#include <memory>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/brelavatar.h"
#include "source/app/unitmapobject.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/actorupdatecallback.h"
#include "source/render/counterobject.h"
#include "source/render/counterstack.h"
#include "source/render/emfxactorobject.h"
#include "source/units/unit.h"
#include "tests/morvanelib/graphics/actortexts.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/source/units/unitworld.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Germany plays; its units stand in Westmark on a graphical map whose type
// tables hold the generic infantry look unless a test says otherwise.
class UnitAvatarTest : public TRenderMapTest<CUnitWorldTest>
{
protected:
    void SetUp() override
    {
        TRenderMapTest<CUnitWorldTest>::SetUp();
        GetCurrentGameState().SetPlayerCountry(Tag(kGer));
        // Germany's view of a province can be set and read once its levels exist; the loop starts
        // at 1 and leaves province 0 out.
        for (int id = 1; id < kProvinceCount; ++id)
            Province(id).InitIntelLevels();
    }

    void TearDown() override
    {
        // The avatars and counters hang on the map that the base class takes down, so the units go
        // first.
        m_units.clear();
        TRenderMapTest<CUnitWorldTest>::TearDown();
    }

    // With the actor file each type makes its model.
    void ReadTypes(const std::vector<std::string>& names, const std::string& actorFile = std::string())
    {
        std::ofstream file("avatars.gfx");
        file << "objectTypes = {";
        for (const std::string& name : names) {
            file << " EMFXActorType = { name = \"" << name << "\"";
            if (!actorFile.empty())
                file << " actorfile = \"" << actorFile << "\"";
            file << " }";
        }
        file << " }\n";
        // Closing writes out the buffered text, without which the reader could find the file
        // incomplete.
        file.close();
        // A failed assertion in a helper leaves only the helper; the test itself would run on with
        // the types missing.
        ASSERT_TRUE(m_graphics->ReadTypeFile("avatars.gfx"));
        if (!actorFile.empty())
            m_graphics->LoadStartupTypes();
    }

    // A unit of the level shown on Germany's screen, with the brigades.
    template <typename TUnit = CArmy>
    TUnit& Shown(int brigades, int country = kGer, int level = kDivisionLevel)
    {
        // Only an army takes the level; for a fleet the argument has no effect.
        if constexpr (std::is_same_v<TUnit, CArmy>)
            m_units.push_back(std::make_unique<CArmy>(level));
        else
            m_units.push_back(std::make_unique<TUnit>());
        auto& unit = static_cast<TUnit&>(*m_units.back());
        // The idler stands for the player's screen. A unit without one gets no map object, so it
        // is set before the steps that make the avatar.
        unit.SetIdler(&m_idler);
        unit.SetOwner(Tag(country));
        AddSubUnits(unit, brigades);
        unit.SetLocation(&Province(kWestmark));
        return unit;
    }

    // The close counters need only their type to stand in a stack.
    void ReadCounterType()
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when it is read below.
        std::ofstream("counters.gfx") << "objectTypes = { CounterType = { name = \"unit_counter_close\" } }\n";
        ASSERT_TRUE(m_graphics->ReadTypeFile("counters.gfx"));
    }

    // Stack 0 of the province's template is the one for units at rest. It is not checked for null,
    // so a unit has to be standing in Westmark.
    const CCounterStack& StandingStack()
    {
        return *Province(kWestmark).GetTemplate()->GetCounterStack(0);
    }

    // Reads every counter the stack holds, so that a deleted one shows.
    static std::vector<short> SelectionStates(const CCounterStack& stack)
    {
        std::vector<short> states;
        for (const CCounterObject* counter : stack.GetCounters())
            states.push_back(counter->GetSelectionState());
        return states;
    }

    // Needs a unit that has an avatar; the counter itself may be null, as after the map has gone.
    static CCounterObject* CloseCounter(const CUnit& unit) { return unit.GetMapObject()->GetCloseCounter(); }

    static std::string Avatar(const CUnit& unit)
    {
        return unit.GetMapObject() ? unit.GetMapObject()->Describe().GetString() : std::string("none");
    }

    CPlayerIdler m_idler{Tag(kGer)};
    std::vector<std::unique_ptr<CUnit>> m_units;
};

// Each case adds its types to the tables.
TEST_F(UnitAvatarTest, TheModelIsTheBuildersNumberedOneElseTheGenericLookElseLogged)
{
    // The types pile up from case to case, so in the last one both looks exist and the numbered
    // one wins over the generic. In the first the tables are empty: the generic name is still
    // used, but the lack of it is logged.
    const struct
    {
        std::vector<std::string> types;
        std::string model;
        bool logged;
    } cases[] = {
        {{}, "GenericInfantry", true},
        {{"GenericInfantry"}, "GenericInfantry", false},
        {{"GER_test_brigade_0_actor"}, "GER_test_brigade_0_actor", false},
    };
    for (const auto& entry : cases) {
        ReadTypes(entry.types);
        // A recorder for each case, set up after the types are read, catches only what the making
        // of the unit logs.
        CLogRecorder log;
        const CUnit& army = Shown(1);
        EXPECT_THAT(Avatar(army), HasSubstr("avatar " + entry.model + " echelon 0 turn 0.0")) << entry.model;
        const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
        ASSERT_EQ(errors.size(), entry.logged ? 1u : 0u) << entry.model;
        if (entry.logged) {
            EXPECT_THAT(errors.front(), HasSubstr("Missing avatar graphics for type: Infantry"));
        }
    }
}

TEST_F(UnitAvatarTest, InfantryCarriesTheSmallKitUpToADivisionAndTheLargeAboveIt)
{
    ReadTypes({"GenericInfantry"});
    const CUnit& brigade = Shown(1);
    EXPECT_THAT(Avatar(brigade), HasSubstr("attach 0 GenericHelmet1 at HelmetNode\nattach 1 GenericGun1 at GunNode\n"));
    // The brigade count is the same as above, so the larger kit comes from the level alone.
    const CUnit& corps = Shown(1, kGer, 3);
    EXPECT_THAT(Avatar(corps), HasSubstr("attach 0 GenericHelmet2 at HelmetNode\nattach 1 GenericGun2 at GunNode\n"));
}

TEST_F(UnitAvatarTest, TheRebuiltModelShowsIdleWithTheOwnersCountersAndAHiddenLeader)
{
    ReadTypes({"GenericInfantry"});
    // No frame has run yet, so the player's intel has not reached the unit: both counters are of
    // the unknown type and the leader has no name. The two brigades already show as echelon 1.
    const CUnit& army = Shown(2);
    const std::string avatar = Avatar(army);
    EXPECT_THAT(avatar, HasSubstr("country GER\n"));
    EXPECT_THAT(avatar, HasSubstr("counter GFX_small_counter_unknown echelon 1"));
    EXPECT_THAT(avatar, HasSubstr("counter GFX_map_counter_unknown echelon 1"));
    EXPECT_THAT(avatar, HasSubstr("owner GER\n"));
    EXPECT_THAT(avatar, HasSubstr("name ???\n"));
    EXPECT_THAT(avatar, HasSubstr("animation idle flags 00\n"));
    EXPECT_THAT(avatar, HasSubstr("shown 1\n"));
}

TEST_F(UnitAvatarTest, NothingIsMadeWithoutAScreenOrAMap)
{
    ReadTypes({"GenericInfantry"});
    m_units.push_back(std::make_unique<CArmy>());
    CUnit& unseen = *m_units.back();
    Place(unseen, kGer, kWestmark);
    // The unit has a place and an owner but no idler, so even an explicit rebuild makes nothing.
    unseen.RebuildMapObjects();
    EXPECT_EQ(unseen.GetMapObject(), nullptr);
    m_graphicalMap.reset();
    EXPECT_EQ(Shown(1).GetMapObject(), nullptr);
}

TEST_F(UnitAvatarTest, CountersFollowTheFirstBrigadeAsBrigadesComeAndGo)
{
    ReadTypes({"GenericInfantry"});
    CArmy& army = Shown(1);
    // The first frame raises the unit to full intel; until then its counters would show the
    // unknown type whatever brigades it has.
    army.UpdateMapObjects(0.0f, false, 0);
    ASSERT_EQ(army.GetIntelLevel(), 9) << "Germany's own";
    EXPECT_THAT(Avatar(army), HasSubstr("counter GFX_map_counter_test_brigade echelon 0"));
    AddSubUnits(army, 1);
    EXPECT_THAT(Avatar(army), HasSubstr("counter GFX_map_counter_test_brigade echelon 1"));
    while (!army.GetSubUnitList().IsEmpty()) {
        // Removing a brigade takes it out of the list but does not delete it, so the pointer takes
        // it over first and frees it at the end of each turn.
        std::unique_ptr<CSubUnit> removed(army.GetSubUnitList().GetHeadData());
        army.RemoveSubUnit(removed.get());
    }
    // The intel is still full here; the type is unknown because no brigade is left to take it
    // from.
    EXPECT_THAT(Avatar(army), HasSubstr("counter GFX_small_counter_unknown echelon 0"));
    EXPECT_THAT(Avatar(army), HasSubstr("counter GFX_map_counter_unknown echelon 0"));
}

TEST_F(UnitAvatarTest, TheIntelLevelIsFullForFriendsAndThePlayersViewOfTheProvinceElse)
{
    ReadTypes({"GenericInfantry"});
    // Level 4 lies between two thresholds: high enough for the type of brigade, too low for the
    // leader's name. The foreign army takes this level, the German one ignores it.
    Province(kWestmark).SetIntelLevel(Tag(kGer), 4);
    CArmy& own = Shown(1);
    CArmy& foreign = Shown(1, kFra);
    for (CArmy* army : {&own, &foreign})
        army->UpdateMapObjects(0.0f, true, 3);
    EXPECT_EQ(own.GetIntelLevel(), 9);
    EXPECT_EQ(foreign.GetIntelLevel(), 4);
    EXPECT_THAT(Avatar(foreign), HasSubstr("counter GFX_map_counter_test_brigade"));
    EXPECT_THAT(Avatar(foreign), HasSubstr("name ???\n")) << "a leader shows from level 5";
    EXPECT_THAT(Avatar(own), Not(HasSubstr("name ???\n")));
    EXPECT_THAT(Avatar(own), HasSubstr("value 3 "));
    EXPECT_THAT(Avatar(own), HasSubstr("flags 10\n"));
}

// A rebuilt avatar takes the place of the one before it under the map
// object, and shows and hides with it.
TEST_F(UnitAvatarTest, TheAvatarHangsUnderTheUnitsMapObjectAndShowsWithIt)
{
    ReadTypes({"GenericInfantry"});
    CArmy& army = Shown(1);
    CUnitMapObject* object = GetUnitMapObject(army);
    ASSERT_NE(object, nullptr);
    // The first turn looks at the avatar made with the unit, the second at one that had to replace
    // it.
    for (int rebuild = 0; rebuild < 2; ++rebuild)
    {
        if (rebuild)
            army.RebuildMapObjects();
        object->Refresh(0.0f, false, 0);
        CBrelAvatar* avatar = army.GetMapObject();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->FindParent(), &object->GetModel());
        EXPECT_EQ(avatar->GetNextSibling(), nullptr) << "one avatar only";
        object->GetModel().Hide();
        EXPECT_FALSE(avatar->IsShown());
        object->GetModel().Show();
        EXPECT_TRUE(avatar->IsShown());
    }
}

// Two of Germany's armies share Westmark's standing stack.
TEST_F(UnitAvatarTest, ARebuiltAvatarsCloseCounterTakesTheOldOnesPlaceAndSelectionOnTheStack)
{
    // The counter is made along with the avatar, so its type has to be known before the units are
    // made.
    ReadCounterType();
    ReadTypes({"GenericInfantry"});
    CArmy& first = Shown(1);
    CArmy& second = Shown(1);
    ASSERT_NE(CloseCounter(first), nullptr);
    EXPECT_EQ(StandingStack().GetCounter(&first), CloseCounter(first));
    // A new counter starts unselected, as the second army's 0 below shows, so a 1 on the renewed
    // one must have been carried over.
    first.GetMapObject()->SetSelectionState(1);
    first.RebuildMapObjects();
    CCounterObject* renewed = CloseCounter(first);
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(StandingStack().GetCounter(&first), renewed);
    EXPECT_EQ(Province(kWestmark).GetTemplate()->GetUnitCounter(first), renewed);
    // Comparing the lists in order tells replacing from removing and appending, which would put
    // the renewed counter behind the second army's.
    EXPECT_EQ(StandingStack().GetCounters(), (std::list<CCounterObject*>{renewed, CloseCounter(second)}))
        << "in the old one's place";
    EXPECT_EQ(SelectionStates(StandingStack()), (std::vector<short>{1, 0}));
    EXPECT_EQ(renewed->m_nameText, first.GetName());
}

TEST_F(UnitAvatarTest, AUnitDestroyedWhileItsCounterStandsInTheStackTakesItAlong)
{
    ReadCounterType();
    ReadTypes({"GenericInfantry"});
    Shown(1);
    const CArmy& second = Shown(1);
    // Erasing moves only the pointers in the vector, so the reference to the second army stays
    // good while the first is destroyed.
    m_units.erase(m_units.begin());
    EXPECT_EQ(StandingStack().GetUnitCount(), 1);
    EXPECT_EQ(StandingStack().GetCounters(), std::list<CCounterObject*>{CloseCounter(second)});
    EXPECT_EQ(SelectionStates(StandingStack()), std::vector<short>{0});
}

// The counters go with the map's graphics; on the next map the unit's first
// frame rebuilds its avatar, whose counter joins the stack.
TEST_F(UnitAvatarTest, TheStackLetsGoOfTheCounterWhenTheMapGoesAndTakesTheNextMapsOne)
{
    ReadCounterType();
    ReadTypes({"GenericInfantry"});
    CArmy& army = Shown(1);
    // Only the graphics go; the army keeps its place in the province, and its stack remains but
    // holds no counter.
    m_graphicalMap.reset();
    EXPECT_EQ(CloseCounter(army), nullptr);
    EXPECT_TRUE(SelectionStates(StandingStack()).empty());
    m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, *m_map);
    ASSERT_NE(GetUnitMapObject(army), nullptr);
    // The new map gives the army a map object at once, but the avatar and its counter come only
    // with this frame.
    GetUnitMapObject(army)->Refresh(0.0f, false, 0);
    ASSERT_NE(CloseCounter(army), nullptr);
    EXPECT_EQ(StandingStack().GetCounters(), std::list<CCounterObject*>{CloseCounter(army)});
}

// The ray comes down on the lower army's model: it hits the model until
// counters are always shown, when only the top counter of a stack answers,
// by its own test.
TEST_F(UnitAvatarTest, WithCountersAlwaysShownACloseCounterNotOnTopIsNoHit)
{
    // The kit has to run before the types are read, because reading them with an actor file also
    // loads the actor.
    StartGameActorKit();
    std::ofstream("small.txt") << SmallActorText();
    ReadCounterType();
    ReadTypes({"GenericInfantry"}, "small.txt");
    CArmy& lower = Shown(1);
    CArmy& top = Shown(1);
    auto* model = dynamic_cast<CEMFXActorObject*>(lower.GetMapObject()->GetModel());
    ASSERT_NE(model, nullptr);
    GetActorManager()->Update(0.0f);
    const CBox box = model->GetInstance().GetBounds();
    // The ray starts ten units above the middle of the model's bounds. The matrix handed to the
    // test is the inverse of a move to that point, and the direction runs straight down the y
    // axis.
    const glm::vec3 above = (box.minimum + box.maximum) / 2.0f + glm::vec3(0.0f, 10.0f, 0.0f);
    const glm::mat4 pick = glm::inverse(glm::translate(glm::mat4(1.0f), above));
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    // A hit gives a distance of zero or more, a miss gives -1.
    EXPECT_GE(lower.GetMapObject()->HitTest(0.0f, 0.0f, pick, down), 0.0f) << "the model";
    for (CArmy* army : {&lower, &top})
        army->GetMapObject()->SetCountersAlwaysShown(true);
    // The later army is on top. This is asserted because the two results below depend on it.
    ASSERT_TRUE(StandingStack().IsTopCounter(CloseCounter(top)));
    EXPECT_EQ(lower.GetMapObject()->HitTest(0.0f, 0.0f, pick, down), -1.0f);
    // The top army's avatar passes the question on, so its answer must equal that of its counter
    // for the same arguments, whether hit or miss.
    EXPECT_EQ(top.GetMapObject()->HitTest(512.0f, 384.0f, pick, down),
              CloseCounter(top)->HitTest(512.0f, 384.0f, pick, down));
    // The avatars hold actors of the kit, so they go before it is shut down, ahead of the
    // fixture's own clearing.
    m_units.clear();
    ShutdownGameActorKit();
}

TEST_F(UnitAvatarTest, TheHeadingPointsAtTheNextProvinceTheShortWayRound)
{
    const int width = GetMap()->GetMapWidth();
    // The map joins at its left and right edges. From column 1 to the last column is two steps
    // over the edge, not width - 2 across the map, so the heading has the opposite sign to the
    // first case, where the target lies ten columns higher.
    const struct
    {
        int hereX;
        int thereX;
        int thereY;
        float heading;
    } cases[] = {
        {10, 20, 10, -std::numbers::pi_v<float> / 2.0f},
        {10, 10, 0, 0.0f},
        {1, width - 1, 10, std::numbers::pi_v<float> / 2.0f},
    };
    CArmy& army = Shown(1);
    CList<int> path;
    // The heading is taken from the unit's own province, Westmark, to the first one on its path,
    // by the unit positions that the loop sets in their templates.
    path.AddTail(kNorthcape);
    army.SetPath(path);
    for (const auto& entry : cases) {
        Province(kWestmark).GetTemplate()->SetUnitPosition(entry.hereX, 10);
        Province(kNorthcape).GetTemplate()->SetUnitPosition(entry.thereX, entry.thereY);
        army.FaceNextProvince();
        EXPECT_NEAR(army.GetHeading(), entry.heading, 1e-5f) << entry.thereX << "," << entry.thereY;
    }
}

TEST_F(UnitAvatarTest, AnIdleFleetFacesAQuarterTurn)
{
    ReadTypes({"GenericDestroyer"});
    CNavy& fleet = Shown<CNavy>(1, kGer, 5);
    // A heading other than the idle one, so that the change must come from the animation. The
    // avatar has to follow it: pi / 4 is the 0.785398 in its description.
    fleet.SetHeading(1.0f);
    fleet.PlayIdleAnimation(true);
    EXPECT_FLOAT_EQ(fleet.GetHeading(), std::numbers::pi_v<float> / 4.0f);
    EXPECT_THAT(Avatar(fleet), HasSubstr("rotation 0.785398"));
}

// At rest the fleet's model faces the heading itself, at the avatar's scale,
// not the idle turn less; a moving fleet's model and a hidden one are left
// as they stand.
TEST_F(UnitAvatarTest, AFrameTurnsAFleetAtRestToItsHeadingAtTheAvatarsScale)
{
    StartGameActorKit();
    std::ofstream("small.txt") << SmallActorText();
    ReadTypes({"GenericInfantry"}, "small.txt");
    CNavy& fleet = Shown<CNavy>(1, kGer, 5);
    // This frame raises the intel level and so replaces the avatar. The reference below is taken
    // only afterwards, as one taken earlier would point to the avatar that was replaced.
    fleet.UpdateMapObjects(0.0f, true, 0);
    ASSERT_EQ(fleet.GetIntelLevel(), 9) << "the first frame rebuilt the avatar for Germany's own";
    CBrelAvatar& avatar = *fleet.GetMapObject();
    ASSERT_NE(avatar.GetModel(), nullptr) << Avatar(fleet);
    // Returns a copy, so a matrix kept from one call does not change when the model is turned
    // later.
    const auto model = [&avatar] { return glm::mat4(avatar.GetModel()->GetLocalMatrix()); };
    avatar.SetScale(2.0f);
    fleet.SetHeading(1.0f);
    const glm::mat4 turnedLess = model();
    // The second argument says that the fleet is moving, in which case the frame must not touch
    // the model's rotation.
    fleet.UpdateMapObjects(0.0f, true, 0);
    EXPECT_EQ(model(), turnedLess) << "a fleet under way";

    fleet.UpdateMapObjects(0.0f, false, 0);
    // A bare object given the same scale and turn supplies the expected matrix, so the test does
    // not depend on the direction in which a rotation is counted.
    C3dObject expected;
    expected.SetScale(2.0f);
    expected.SetRotationY(1.0f);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(model()[column][row], expected.GetLocalMatrix()[column][row], 1e-5f) << column << "," << row;
    }
    // The last column holds the position, so the turn must not have moved the model within its
    // avatar.
    EXPECT_EQ(model()[3], glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    avatar.Hide();
    // The fleet is at rest with a new heading, which would turn the model if it were shown.
    fleet.SetHeading(0.5f);
    const glm::mat4 hidden = model();
    fleet.UpdateMapObjects(0.0f, false, 0);
    EXPECT_EQ(model(), hidden) << "a hidden avatar";
    m_units.clear();
    ShutdownGameActorKit();
}

// A fleet nowhere keeps the intel level it had; an army nowhere shows as
// unseen.
TEST_F(UnitAvatarTest, AForeignFleetOffTheMapKeepsItsIntelLevel)
{
    ReadTypes({"GenericInfantry"});
    CNavy& fleet = Shown<CNavy>(1, kFra, 5);
    CArmy& army = Shown(1, kFra);
    // The list's type is spelled out because pointers to a fleet and to an army have no common
    // type that the compiler would deduce. Both units are foreign and start from level 4, so only
    // their kind can make the results differ.
    for (CUnit* unit : std::initializer_list<CUnit*>{&fleet, &army}) {
        unit->SetLocation(nullptr);
        unit->SetIntelLevel(4);
        unit->UpdateMapObjects(0.0f, false, 0);
    }
    EXPECT_EQ(fleet.GetIntelLevel(), 4);
    EXPECT_EQ(army.GetIntelLevel(), 0);
}


// Placed before a frame saw it, a unit leaves its stack hidden; the frame
// that sees it shows the province's stacks as far as the player sees the
// unit: the player's own in detail, a foreign one by the player's view of
// the province.
TEST_F(UnitAvatarTest, TheFrameThatSeesAUnitShowsItsProvincesStacks)
{
    ReadTypes({"GenericInfantry"});
    // For a foreign army, level 1 hides the stack, 2 shows it closed and 4 opens it. Germany's own
    // army gets full detail even though the province's level is 0.
    const struct
    {
        int country;
        int intel;
        bool shown;
        bool detail;
    } cases[] = {{kGer, 0, true, true}, {kFra, 1, false, false}, {kFra, 2, true, false}, {kFra, 4, true, true}};
    CProvinceTemplate& place = *Province(kWestmark).GetTemplate();
    for (const auto& entry : cases) {
        // The cases share one province, and the display level left by one would carry into the
        // next, so each starts again from 0.
        place.SetDisplayLevel(0);
        Province(kWestmark).SetIntelLevel(Tag(kGer), entry.intel);
        CArmy& army = Shown(1, entry.country);
        // Asked for once the army stands in the province, since the stack is there for the units
        // in it.
        const CCounterStack* stack = place.GetCounterStack(0);
        ASSERT_NE(stack, nullptr);
        EXPECT_FALSE(stack->IsShown()) << entry.country << " " << entry.intel;
        GetUnitMapObject(army)->Refresh(0.0f, false, 0);
        EXPECT_EQ(stack->IsShown(), entry.shown) << entry.country << " " << entry.intel;
        EXPECT_EQ(stack->IsExpanded(), entry.detail) << entry.country << " " << entry.intel;
    }
}

} // namespace
