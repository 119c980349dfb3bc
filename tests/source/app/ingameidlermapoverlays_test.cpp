/*
 * Checks what the in-game map draws for convoys and for units handed to the computer, through the
 * arrows, icons and markers that the idler reports after being asked to draw. The convoy tests
 * create convoys for the player's country, call for a rebuild and compare the resulting arrows
 * with their routes or with a drawing made from nothing. The automation tests give plans to real
 * units of the loaded game, ask the idler to show one unit and read the display back, in some
 * cases after running frames. The idler must have entered the game before a test looks up the
 * player's country, which the two derived fixtures do in their SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/graphics/animatedmaptextobject.h"
#include "morvanelib/graphics/arrowtype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/tokens/id.h"
#include "source/ai/aiagent.h"
#include "source/ai/unitplan.h"
#include "source/app/automationdisplay.h"
#include "source/app/kovgraphics.h"
#include "source/app/unitmapobject.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/units/unit.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/counterobject.h"
#include "source/render/unitarrow.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

// These are province ids in the loaded map, passed directly to GetProvince, so the tests depend on
// that map's numbering.
constexpr int kKiel = 93;
constexpr int kKonigsberg = 113;
constexpr int kMunich = 107;
// Index of the map layer whose group and draw list the objective icons are expected in.
constexpr int kIconLayer = 14;
// The sea search includes both ends of this range, so it tries at most 421 - 352 + 1 = 70 ids.
constexpr int kFirstSea = 352;
constexpr int kLastSea = 421;

// A convoy with no route is skipped: the convoys after it still get their
// arrows.
TEST_F(InGameFrameTest, ConvoyArrowsFollowTheRoutesAndSkipAConvoyWithoutOne)
{
    m_idler->Enter();
    CCurrentGameState& state = GetCurrentGameState();
    CCountry& germany = *state.GetPlayerCountry().GetCountry();
    CProvince& kiel = *state.GetProvince(kKiel);
    // The stranded convoy is created before the one with a route, and the assertion on its empty
    // path makes sure that the skipping case is really exercised.
    CConvoy* stranded = germany.CreateConvoy(CID::New(), kiel, *state.GetProvince(kMunich), 0, 0, false);
    ASSERT_TRUE(stranded->GetPath().IsEmpty());
    const CConvoy* baltic = germany.CreateConvoy(CID::New(), kiel, *state.GetProvince(kKonigsberg), 0, 0, false);
    ASSERT_FALSE(baltic->GetPath().IsEmpty());

    m_idler->RebuildConvoyArrows();
    // The count is kept as a baseline instead of being compared with a fixed number, because it
    // depends on how many pieces the route is cut into and on the number of looks.
    const std::size_t drawn = m_idler->GetConvoyArrows().size();
    ASSERT_GT(drawn, 0u);
    for (const auto& arrow : m_idler->GetConvoyArrows()) {
        EXPECT_TRUE(arrow->IsShown());
        EXPECT_FLOAT_EQ(arrow->GetProgress(), 1.0f);
    }

    // With the stranded convoy gone, the same count must come out again. A larger first count
    // would mean it had drawn something, a smaller one that it had cut the drawing short.
    germany.DissolveConvoy(stranded);
    m_idler->RebuildConvoyArrows();
    EXPECT_EQ(m_idler->GetConvoyArrows().size(), drawn) << "the stranded convoy drew nothing and stopped nothing";
    m_idler->ClearConvoyArrows();
    EXPECT_TRUE(m_idler->GetConvoyArrows().empty());
}

// A route shows in both looks of the map: each piece is drawn once with the
// counters and once with the models, along the same points.
TEST_F(InGameFrameTest, ConvoyArrowsLieInBothLooksOfTheMap)
{
    m_idler->Enter();
    CCurrentGameState& state = GetCurrentGameState();
    CCountry& germany = *state.GetPlayerCountry().GetCountry();
    germany.CreateConvoy(CID::New(), *state.GetProvince(kKiel), *state.GetProvince(kKonigsberg), 0, 0, false);

    m_idler->RebuildConvoyArrows();
    const auto& arrows = m_idler->GetConvoyArrows();
    const std::size_t looks = std::size(kArrowLayers);
    ASSERT_FALSE(arrows.empty());
    // The arrows come in groups of one per look, so a total that is no multiple of the number of
    // looks would make the index arithmetic below meaningless.
    ASSERT_EQ(arrows.size() % looks, 0u);
    CGraphicalMap& map = *m_idler->GetGraphicalMap();
    for (std::size_t index = 0; index < arrows.size(); ++index) {
        const CUnitArrow& arrow = *arrows[index];
        // Rounds down to the first arrow of the same piece. With two looks, index 3 gives 3 - 1 =
        // 2, so arrow 3 is compared with arrow 2 and expected in kArrowLayers[1].
        const CUnitArrow& first = *arrows[index - index % looks];
        EXPECT_EQ(arrow.GetGroup(), &map.GetLayer(kArrowLayers[index % looks])) << index;
        EXPECT_EQ(arrow.GetPoints(), first.GetPoints()) << index;
        EXPECT_TRUE(arrow.IsShown()) << index;
    }
}

// What the map holds of a convoy arrow, alike for arrows drawn afresh and
// arrows kept.
struct CHeldArrow
{
    // The fields are values or plain addresses, so a held record can still be compared after the
    // arrow it was taken from has been cleared.
    std::vector<glm::vec3> points;
    const C3dObjectType* type = nullptr;
    int indexCount = 0;
    // Holds the arrow's offset, so a kept arrow that was not moved to its new height after an
    // earlier convoy went away compares unequal.
    glm::mat4 local{1.0f};
    const C3dObjectGroup* layer = nullptr;
    const CGraphicalObject* province = nullptr;
    // Among the province's children, whose order is the drawing order.
    int place = -1;
    float progress = 0.0f;
    short frame = 0;
    bool shown = false;

    // Compares member by member and exactly, floats included. A kept arrow must therefore end up
    // with the very same numbers as a new one, not merely close ones.
    bool operator==(const CHeldArrow&) const = default;
};

// Counts siblings from the parent's first child, starting at 0, so the third child gives 2. The
// result is -1 both for an arrow without a parent and for one its parent does not list.
int PlaceUnderParent(const CUnitArrow& arrow)
{
    const CGraphicalObject* parent = arrow.FindParent();
    int place = 0;
    for (const CGraphicalObject* child = parent != nullptr ? parent->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling(), ++place) {
        if (child == &arrow)
            return place;
    }
    return -1;
}

std::vector<CHeldArrow> HeldArrows(const std::vector<const CUnitArrow*>& arrows)
{
    std::vector<CHeldArrow> held;
    for (const CUnitArrow* arrow : arrows) {
        // The values are matched to the members of CHeldArrow by position, so a member added or
        // moved there needs the same change here.
        held.push_back({arrow->GetPoints(), arrow->GetVisualType(), arrow->GetIndexCount(), arrow->GetLocalMatrix(),
                        arrow->GetGroup(), arrow->FindParent(), PlaceUnderParent(*arrow), arrow->GetProgress(),
                        arrow->GetFrame(), arrow->IsShown()});
    }
    return held;
}

// Three Baltic convoys, each one arrow in each look of the map: an idle one
// from Kiel to Koenigsberg, a supply convoy on the same way, and an idle one
// back. Between two rebuilds a unit's arrow joins the first convoy's
// province, so that arrows hung again must stand after it.
class ConvoyArrowRebuildTest : public InGameFrameTest
{
protected:
    // Kept as an int because it is multiplied with the int convoy numbers to find an arrow's
    // index.
    static constexpr int kLooks = static_cast<int>(std::size(kArrowLayers));

    void SetUp() override
    {
        InGameFrameTest::SetUp();
        m_idler->Enter();
    }

    void TearDown() override
    {
        // The convoys and arrows are dropped while the game set up by the base fixture still
        // stands. This also cleans up after a case whose assertion left the test early; after a
        // completed case there is nothing left to drop.
        DropConvoys();
        InGameFrameTest::TearDown();
    }

    void MakeConvoys()
    {
        CCurrentGameState& state = GetCurrentGameState();
        CProvince& kiel = *state.GetProvince(kKiel);
        CProvince& konigsberg = *state.GetProvince(kKonigsberg);
        // A convoy's position here is the number by which the cases refer to it. The first two
        // differ only in the last argument, which makes the second one a supply convoy and active
        // from the start.
        m_convoys = {Germany().CreateConvoy(CID::New(), kiel, konigsberg, 0, 0, false),
                     Germany().CreateConvoy(CID::New(), kiel, konigsberg, 0, 0, true),
                     Germany().CreateConvoy(CID::New(), konigsberg, kiel, 0, 0, false)};
    }

    void DropConvoys()
    {
        // The unit's arrow is taken out of its map layer before it is destroyed, so the layer is
        // not left with an arrow that no longer exists.
        if (m_interloper)
            RemoveFromMapLayer(*m_interloper);
        m_interloper.reset();
        m_idler->ClearConvoyArrows();
        // A null entry stands for a convoy that the case itself has already dissolved.
        for (CConvoy* convoy : m_convoys) {
            if (convoy != nullptr)
                Germany().DissolveConvoy(convoy);
        }
        m_convoys.clear();
    }

    static CCountry& Germany() { return *GetCurrentGameState().GetPlayerCountry().GetCountry(); }

    // A unit's arrow drawn under the province of the arrow.
    void AddInterloper(const CUnitArrow& beside)
    {
        CGraphicalMap& map = *m_idler->GetGraphicalMap();
        int province = 0;
        // Finds the province id by comparing each province's mesh with the arrow's parent, as the
        // arrow piece needs an id and not an object. Ids start at 1, which leaves 0 free to mean
        // that nothing was found; the search stops at the first match.
        for (int id = 1; id < GetCurrentGameState().GetNumProvinces() && province == 0; ++id) {
            const CProvinceGraphics* record = map.GetProvinceObject(id);
            if (record != nullptr && record->GetMeshObject() == beside.FindParent())
                province = id;
        }
        ASSERT_NE(province, 0);
        auto* type = dynamic_cast<CArrowType*>(map.GetGraphics().FindObjectType("moveArrow"));
        ASSERT_NE(type, nullptr);
        // The four points are arbitrary, since this arrow is never compared itself. What matters
        // is the province, under which it takes a place among the convoy arrows.
        const CArrowPiece piece{{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, province};
        m_interloper = CreatePieceArrow(map, *type, piece, false, -0.52f, kArrowLayers[0]);
        ASSERT_NE(m_interloper, nullptr);
    }

    // The rebuilt arrows match a drawing made afresh, and the arrows kept
    // are the same objects: (convoy before, convoy after) pairs.
    void ExpectRebuildDrawsAfresh(const char* what, const std::vector<std::pair<int, int>>& kept)
    {
        // The pointers from before the rebuild are only compared and never followed, because the
        // rebuild may have destroyed the arrows that were not kept.
        const std::vector<const CUnitArrow*> before = m_idler->GetConvoyArrows();
        m_idler->RebuildConvoyArrows();
        const std::vector<const CUnitArrow*> after = m_idler->GetConvoyArrows();
        for (const auto& [earlier, later] : kept) {
            // Turns convoy numbers into arrow indices, which holds only while a convoy has a
            // single piece. For the pair (1, 0) and two looks, the new arrows 0 and 1 must be the
            // old arrows 2 and 3.
            for (int look = 0; look < kLooks; ++look)
                EXPECT_EQ(after.at(later * kLooks + look), before.at(earlier * kLooks + look))
                    << what << ": convoy " << earlier << " drawn anew";
        }
        // The state is copied before the arrows are cleared. Clearing then leaves the second
        // rebuild nothing to keep, so it serves as the reference drawing. The unit's arrow stays
        // in place throughout, so both drawings are measured against the same neighbours.
        const std::vector<CHeldArrow> rebuilt = HeldArrows(after);
        m_idler->ClearConvoyArrows();
        m_idler->RebuildConvoyArrows();
        EXPECT_TRUE(rebuilt == HeldArrows(m_idler->GetConvoyArrows())) << what;
    }

    // Plain pointers to convoys that are created and dissolved through the country.
    std::vector<CConvoy*> m_convoys;
    std::unique_ptr<CUnitArrow> m_interloper;
};

// Runs a table of changes between two rebuilds. In each case the picture must equal a fresh
// drawing, and the arrows of the convoys listed as kept must also be the same objects, so a
// rebuild that simply draws everything anew fails.
TEST_F(ConvoyArrowRebuildTest, ARebuildDrawsWhatAFreshDrawingWouldAndKeepsTheArrowsOfUnchangedConvoys)
{
    struct Case
    {
        const char* what;
        // Receives the fixture's own list, so a change can mark a convoy as gone by setting its
        // entry to null.
        std::function<void(std::vector<CConvoy*>&)> change;
        std::vector<std::pair<int, int>> kept;
    };
    // The entry is set to null instead of being erased, so the other convoys keep their numbers
    // and DropConvoys does not dissolve this one a second time.
    const auto dissolve = [](std::vector<CConvoy*>& convoys, int index) {
        Germany().DissolveConvoy(convoys[index]);
        convoys[index] = nullptr;
    };
    // A convoy missing from a case's pairs has no arrow that must survive. Where the first convoy
    // stops drawing, by being dissolved or by losing its route, the others move up one place,
    // hence the pairs (1, 0) and (2, 1).
    const Case cases[] = {
        {"nothing changed", [](std::vector<CConvoy*>&) {}, {{0, 0}, {1, 1}, {2, 2}}},
        {"a route changed",
         [](std::vector<CConvoy*>& convoys) {
             // Writes the route out again without its last province, as the loop stops at the node
             // that has no successor. A route of 93, 100, 113 would become "path = { 93, 100 }"
             // without the commas. The text is complete before the convoy reads it, so the list is
             // not changed while it is being walked.
             std::string path = "path = {";
             const CList<int>& route = convoys[0]->GetPath();
             for (const auto* node = route.GetHead(); node != nullptr && node->next != nullptr; node = node->next)
                 path += " " + std::to_string(node->value);
             convoys[0]->Read(*MakeTextReader(path + " }"));
         },
         {{1, 1}, {2, 2}}},
        {"a convoy turned active",
         [](std::vector<CConvoy*>& convoys) { convoys[0]->SetShipped(kGoodsSupplies, true); },
         {{1, 1}, {2, 2}}},
        {"the first convoy dissolved, the others a tenth lower",
         [&dissolve](std::vector<CConvoy*>& convoys) { dissolve(convoys, 0); }, {{1, 0}, {2, 1}}},
        {"the last convoy dissolved", [&dissolve](std::vector<CConvoy*>& convoys) { dissolve(convoys, 2); },
         {{0, 0}, {1, 1}}},
        {"the first route emptied, the others a tenth lower",
         [](std::vector<CConvoy*>& convoys) { convoys[0]->Read(*MakeTextReader("path = { }")); },
         {{1, 0}, {2, 1}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MakeConvoys();
        // The case that turns the first convoy active would change nothing if it were active
        // already.
        ASSERT_FALSE(m_convoys[0]->IsActive());
        ASSERT_TRUE(m_convoys[1]->IsActive());
        m_idler->RebuildConvoyArrows();
        // Checks the one-piece rule on which the index arithmetic of ExpectRebuildDrawsAfresh
        // relies.
        ASSERT_EQ(m_idler->GetConvoyArrows().size(), static_cast<std::size_t>(3 * kLooks)) << "one piece a convoy";
        // The unit's arrow is added after the first drawing and before the second, so it stands
        // behind arrows that already exist. A kept arrow left at its old place would then differ
        // from a fresh one, which is added after it.
        AddInterloper(*m_idler->GetConvoyArrows().front());
        test.change(m_convoys);
        ExpectRebuildDrawsAfresh(test.what, test.kept);
        DropConvoys();
    }
}

// Germany's first theatre headquarters and first fleet, both handed to the
// computer for the test: the headquarters with an area, two objectives and
// a path, the fleet with one objective.
class AutomationDisplayTest : public InGameFrameTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        m_idler->Enter();
        CCountry& germany = *GetCurrentGameState().GetPlayerCountry().GetCountry();
        // Takes the first match of each kind among the units without a parent: an army of
        // composition type 0, a navy, and an army of another composition type. The null checks
        // keep later units from replacing an earlier match.
        for (auto* node = germany.GetUnits().GetHead(); node != nullptr; node = node->next) {
            auto* army = dynamic_cast<CArmy*>(node->value);
            if (m_headquarters == nullptr && army != nullptr && army->GetParent() == nullptr &&
                army->GetCompositionType() == 0)
                m_headquarters = army;
            if (m_fleet == nullptr && node->value->IsNavy() && node->value->GetParent() == nullptr)
                m_fleet = node->value;
            if (m_plain == nullptr && army != nullptr && army->GetParent() == nullptr && army->GetCompositionType() != 0)
                m_plain = army;
        }
        // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
        // the pointers again.
        ASSERT_TRUE(m_headquarters != nullptr && m_fleet != nullptr && m_plain != nullptr);
        CUnitPlan& plan = m_headquarters->GetPlan();
        CList<int> area;
        area.AddTail(kKiel);
        plan.SetOpsArea(area);
        CList<CObjective> objectives;
        objectives.AddTail(CObjective(kMunich, 1, true, 0));
        objectives.AddTail(CObjective(kKonigsberg, 1, true, 0));
        plan.SetObjectives(objectives);
        CList<int> path;
        // The order matters, as the path is drawn from the first province listed. Munich and
        // Koenigsberg are also objectives, and Kiel is the area.
        for (const int province : {kMunich, kKiel, kKonigsberg})
            path.AddTail(province);
        plan.SetFirstAxis(path);
        CList<CObjective> fleetObjectives;
        fleetObjectives.AddTail(CObjective(kKiel, 1, true, 0));
        m_fleet->GetPlan().SetObjectives(fleetObjectives);
        m_headquarters->SetAIUnit(&m_agent);
        m_fleet->SetAIUnit(&m_agent);
    }

    void TearDown() override
    {
        // The agent is a member of the fixture and dies with it, so the units must let go of it
        // before the game is taken down.
        if (m_headquarters != nullptr)
            m_headquarters->SetAIUnit(nullptr);
        if (m_fleet != nullptr)
            m_fleet->SetAIUnit(nullptr);
        InGameFrameTest::TearDown();
    }

    const CAutomationDisplay& Display() const { return m_idler->GetAutomationDisplay(); }

    // The fonts of the markers over the province, one per objective there.
    std::vector<std::string> MarkerFonts(int province) const
    {
        // Markers are found by their text, the province's name, because the test has no other link
        // from a marker to a province. A province without a marker gives an empty list.
        const CString name = GetCurrentGameState().GetProvince(province)->GetName();
        std::vector<std::string> fonts;
        for (const auto& marker : Display().GetMarkers()) {
            if (marker->GetText() == name) {
                EXPECT_TRUE(marker->IsShown());
                fonts.emplace_back(marker->GetFontName().GetCharPtr());
            }
        }
        return fonts;
    }

    static int GraphicsState(const CUnit& unit)
    {
        // A unit without a map object gives -1, which differs from the states 1 and 2 that the
        // tests expect.
        const CUnitMapObject* object = GetUnitMapObject(unit);
        return object != nullptr ? object->GetGraphicsState() : -1;
    }

    // Stands in for the computer player: the fixture only hands out its address to mark the two
    // units as automated.
    CAIAgent m_agent{CCountryTag()};
    CArmy* m_headquarters = nullptr;
    CUnit* m_fleet = nullptr;
    // Never handed to the agent, so it serves as the player's own unit that has no automated plan
    // to show.
    CArmy* m_plain = nullptr;
};

TEST_F(AutomationDisplayTest, ShowsEveryAutomatedPlanAndTheUnitsOwnApart)
{
    // The frame that shows the headquarters makes its avatar, whose close
    // counter stands in the stack.
    GetUnitMapObject(*m_headquarters)->Refresh(0.0f, false, 0);
    m_idler->ShowUnitArrows(m_headquarters);
    EXPECT_EQ(GraphicsState(*m_headquarters), 2);
    const CProvinceTemplate& place = *m_headquarters->GetLocationProvince()->GetTemplate();
    const CCounterObject* counter = place.GetUnitCounter(*m_headquarters);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetSelectionState(), 2) << "the counter shows the unit handed to the computer";

    EXPECT_EQ(MarkerFonts(kMunich), std::vector<std::string>{"MapObjective"});
    EXPECT_EQ(MarkerFonts(kKonigsberg), std::vector<std::string>{"MapObjective"});
    // Kiel is also the headquarters' area, yet the list holds just the fleet's font: an area gets
    // an icon but no marker.
    EXPECT_EQ(MarkerFonts(kKiel), std::vector<std::string>{"MapObjectiveOther"}) << "the fleet's objective";
    // The headquarters' area and objectives and the fleet's objective, each
    // province's icon once.
    CGraphicalMap& map = *m_idler->GetGraphicalMap();
    const std::vector<C3dObject*> icons = Display().GetIcons();
    for (const int province : {kKiel, kMunich, kKonigsberg}) {
        const C3dObject* icon = map.GetProvinceObject(province)->GetObjectiveIcon(map);
        // Kiel is wanted twice, as the headquarters' area and as the fleet's objective, so its
        // count of 1 shows that shared icons are not listed again.
        EXPECT_EQ(std::count(icons.begin(), icons.end(), icon), 1) << province;
    }
    for (const C3dObject* icon : icons)
        EXPECT_TRUE(icon->IsShown());

    // The path in each look of the map, from Munich: 3 provinces, 5 points.
    ASSERT_EQ(Display().GetArrows().size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        const CUnitArrow& arrow = *Display().GetArrows()[index];
        EXPECT_EQ(arrow.GetGroup(), &map.GetLayer(kArrowLayers[index]));
        EXPECT_TRUE(arrow.IsShown());
        EXPECT_FLOAT_EQ(arrow.GetProgress(), 1.0f);
        // glm indexes the column first, so [3][1] is the vertical part of the translation.
        EXPECT_FLOAT_EQ(arrow.GetLocalMatrix()[3][1], -0.52f);
        ASSERT_EQ(arrow.GetPoints().size(), 5u);
        EXPECT_EQ(arrow.GetPoints()[0], arrow.GetPoints()[1]) << "the first province twice";
    }

    // Asked about the fleet, the headquarters' plan is another's and draws
    // its path in the other type.
    m_idler->ShowUnitArrows(m_fleet);
    // The fonts have changed sides: the plan of the unit asked about uses MapObjective, and the
    // other automated unit's plan uses MapObjectiveOther.
    EXPECT_EQ(MarkerFonts(kMunich), std::vector<std::string>{"MapObjectiveOther"});
    EXPECT_EQ(MarkerFonts(kKiel), std::vector<std::string>{"MapObjective"});
    EXPECT_EQ(Display().GetArrows().size(), 2u);
}

// The icons stand in the map's layer of province icons, which draws each
// of them whose province is in view.
TEST_F(AutomationDisplayTest, TheObjectiveIconsAreDrawnWithTheLayerOfProvinceIcons)
{
    m_idler->ShowUnitArrows(m_headquarters);
    Frames(2);
    CGraphicalMap& map = *m_idler->GetGraphicalMap();
    const std::deque<C3dObject*>& drawn = map.GetLayer(kIconLayer).GetDrawList();
    int inView = 0;
    for (const int province : {kKiel, kMunich, kKonigsberg}) {
        C3dObject* icon = map.GetProvinceObject(province)->GetObjectiveIcon(map);
        EXPECT_EQ(icon->GetGroup(), &map.GetLayer(kIconLayer)) << province;
        EXPECT_TRUE(icon->IsShown()) << province;
        // An icon is expected in the draw list only while its province is in view. The counter
        // below makes sure that at least one province got past this check, as the loop would
        // otherwise prove nothing about drawing.
        if (!map.GetProvinceObject(province)->GetMeshObject()->IsVisible())
            continue;
        ++inView;
        EXPECT_TRUE(icon->IsVisible()) << province;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), icon), 1) << province;
    }
    EXPECT_GT(inView, 0) << "the camera stands over Germany";
}

// A sea province has no owner, so every update that sees it deletes its
// objective icon: the display must not keep the icon the map let go.
TEST_F(AutomationDisplayTest, AnObjectiveIconTheMapDeletesAtSeaIsNoLongerTheDisplays)
{
    // A frame runs first so that the visibility read below belongs to the current camera.
    Frames(1);
    CGraphicalMap& map = *m_idler->GetGraphicalMap();
    int sea = 0;
    // Takes the first sea province in view, because only a province that the update sees loses its
    // icon. An id without graphics or a mesh is passed over, and 0 means none was found.
    for (int province = kFirstSea; province <= kLastSea && sea == 0; ++province) {
        const CProvinceGraphics* record = map.GetProvinceObject(province);
        if (record != nullptr && record->GetMeshObject() != nullptr && record->GetMeshObject()->IsVisible())
            sea = province;
    }
    ASSERT_NE(sea, 0) << "the camera over Germany sees some sea";
    CList<CObjective> objectives;
    objectives.AddTail(CObjective(sea, 1, true, 0));
    // Replaces the fleet's objective at Kiel. Kiel keeps an icon all the same, as it is still the
    // headquarters' area.
    m_fleet->GetPlan().SetObjectives(objectives);

    m_idler->ShowUnitArrows(m_fleet);
    // The icon must exist before the frame and be gone after it, otherwise the comparison below
    // would not test a deletion.
    ASSERT_NE(map.GetProvinceObject(sea)->FindObjectiveIcon(), nullptr);
    Frames(1);
    ASSERT_EQ(map.GetProvinceObject(sea)->FindObjectiveIcon(), nullptr);

    // Collected from the provinces themselves, so the display's list is checked against what the
    // map really holds.
    std::vector<const C3dObject*> held;
    for (const CProvinceGraphics* record : map.GetProvinceManager().GetAllProvinceGraphics()) {
        if (record != nullptr && record->FindObjectiveIcon() != nullptr)
            held.push_back(record->FindObjectiveIcon());
    }
    ASSERT_FALSE(held.empty()) << "the land icons stay";
    const std::vector<C3dObject*> shown = Display().GetIcons();
    // The equal count catches land icons that the display lost, while the search below catches a
    // pointer to the deleted sea icon.
    EXPECT_EQ(shown.size(), held.size());
    for (const C3dObject* icon : shown)
        EXPECT_NE(std::find(held.begin(), held.end(), icon), held.end()) << "an icon no province holds";
    m_idler->ShowUnitArrows(nullptr);
    for (const C3dObject* icon : held)
        EXPECT_FALSE(icon->IsShown());
}

TEST_F(AutomationDisplayTest, NullAForeignUnitAndAPlainUnitLeaveNothingDrawn)
{
    CUnit* foreign = LookupCountryTag("FRA").GetCountry()->GetUnits().GetHeadData();
    ASSERT_NE(foreign, nullptr);
    struct Case
    {
        const char* what;
        const CUnit* unit;
    };
    for (const Case& test : {Case{"null", nullptr}, Case{"a unit of France", foreign}, Case{"a plain unit", m_plain}}) {
        // The headquarters is shown again before each case, so there is something on the map that
        // the next call has to remove.
        m_idler->ShowUnitArrows(m_headquarters);
        // The icons are copied because the display's own list must be empty afterwards, while the
        // icon objects remain with their provinces and have to be hidden.
        const std::vector<C3dObject*> icons = Display().GetIcons();
        ASSERT_FALSE(icons.empty());
        m_idler->ShowUnitArrows(test.unit);
        EXPECT_TRUE(Display().GetArrows().empty()) << test.what;
        EXPECT_TRUE(Display().GetMarkers().empty()) << test.what;
        EXPECT_TRUE(Display().GetIcons().empty()) << test.what;
        EXPECT_TRUE(std::none_of(icons.begin(), icons.end(), [](const C3dObject* icon) { return icon->IsShown(); }))
            << test.what;
    }
    // Being asked about does not make a unit look automated: the plain unit has state 1, where the
    // headquarters handed to the agent has 2.
    EXPECT_EQ(GraphicsState(*m_plain), 1);
}

} // namespace
