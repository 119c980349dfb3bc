/*
 * Tests the lists that show what a unit is made of: its brigades or ships, its cargo, its
 * subordinate units and its status row. Each test builds sample units for Germany, constructs a
 * row or box on them with m_owner as the screen, and reads the widgets back as text, icon values
 * or tooltips. The boxes are filled on construction and refreshed by Update, so a test changes the
 * unit first and calls Update after. Clicks are judged by what m_owner recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/updateable.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcomposition.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/unitlistwindows.h"
#include "source/views/unitstatusentry.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/unitrowwidgets.h"
#include "tests/source/views/viewtest.h"

namespace {

constexpr int kBerlin = 89;
constexpr int kKiel = 93;

TEST(UnitCompositionFramesTest, ExperienceWidthAndBarsFollowTheirSteps)
{
    struct Case
    {
        float value;
        int frame;
    };
    // Naming Case on the first element gives the braced list its element type; the others then
    // convert to it. The values lie around the steps, so 0.9 is still frame 1 while 1.0 is already
    // frame 2.
    for (const Case& c : {Case{0.9f, 1}, {1.0f, 2}, {5, 2}, {15, 4}, {25, 4}, {35, 6}, {45, 6}, {95, 11}, {100, 11}})
        EXPECT_EQ(GetExperienceFrame(CFixedPoint(c.value)), c.frame) << c.value;
    // Each frame covers a width of 2 and includes its lower end: 3.999 / 2 is 1 after truncation,
    // plus 1 gives frame 2, while 4.0 gives frame 3.
    for (const Case& c : {Case{1.999f, 1}, {2.0f, 2}, {3.999f, 2}, {4.0f, 3}, {6.0f, 4}, {7.999f, 4}, {8.0f, 5}})
        EXPECT_EQ(GetCombatWidthFrame(CFixedPoint(c.value)), c.frame) << c.value;
    struct BarCase
    {
        float value;
        float maximum;
        int percent;
    };
    // The percentage is capped and cut, not rounded: 45 of 30 would be 150 but gives 100, and 2 of
    // 3 gives 66. A maximum of zero gives 0 instead of a division.
    for (const BarCase& c : {BarCase{45, 30, 100}, {0, 0, 0}, {2, 3, 66}, {0.85f, 1, 85}})
        EXPECT_EQ(GetBarPercent(CFixedPoint(c.value), CFixedPoint(c.maximum)), c.percent) << c.value;
}

TEST(UnitCompositionFramesTest, TheCombinedArmsBandHoldsItsEnds)
{
    struct Case
    {
        float softness;
        bool shown;
    };
    // Both ends belong to the band, and a value one thousandth outside either end is already out.
    for (const Case& c : {Case{0.33f, true}, {0.67f, true}, {0.329f, false}, {0.671f, false}, {0.5f, true}})
        EXPECT_EQ(IsCombinedArmsSoftness(CFixedPoint(c.softness)), c.shown) << c.softness;
}

// A screen that also keeps the brigade views it is given.
class CBrigadeViewOwner : public CRecordingViewOwner
{
public:
    // Ownership moves here, so an opened view lives until the vector is cleared.
    void AddViewUpdateable(std::unique_ptr<CUpdateable> view) override { views.push_back(std::move(view)); }
    CList<CID>* GetOpenBrigadeViews() override { return &open; }

    // Handed out by address, so an ID that a caller records here is still there on its next call.
    CList<CID> open;
    std::vector<std::unique_ptr<CUpdateable>> views;
};

// Germany's player with the unit panel's layouts on the null device.
class UnitCompositionTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_screen.reset();
        m_screen.emplace(true);
        // The screen has just been rebuilt, so these raw pointers must be taken again; the earlier
        // ones would point into the destroyed screen.
        m_gui = m_screen->gui.get();
        m_owner.gui = m_gui;
    }

    void TearDown() override
    {
        // m_owner is a member and outlives TearDown, so its views are dropped by hand while the
        // screen they were made on still exists.
        m_owner.views.clear();
        CViewTest::TearDown();
    }

    // A lower level is a higher formation: below, 1 is counted as an army group, 3 as a corps and
    // 4 as a division. Passing an empty list of types gives a unit without brigades instead of the
    // default one.
    static CArmy& Army(int level, std::initializer_list<const char*> types = {"infantry_brigade"})
    {
        CArmy& unit = AddSampleUnit<CArmy>("GER", kBerlin, types);
        unit.SetLevel(level);
        return unit;
    }
    static CNavy& Fleet(std::initializer_list<const char*> types)
    {
        return AddSampleUnit<CNavy>("GER", kKiel, types);
    }
    static std::string Text(const CStandardlistboxItem& row, const char* name)
    {
        return row.GetWindow()->GetInstantTextBox(name)->GetText().GetString();
    }
    static std::string Header(const CUnitListWindow& box) { return Text(box, "header"); }
    // A row of another type comes back as null and is not skipped, so the result has one entry for
    // each row in the box.
    template <class TRow>
    static std::vector<TRow*> Rows(const CUnitListWindow& box)
    {
        std::vector<TRow*> rows;
        for (const auto* node = box.GetList()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<TRow*>(node->value));
        return rows;
    }

    CBrigadeViewOwner m_owner;
};

TEST_F(UnitCompositionTest, AChildRowCutsALongNameBeforeItsCommanderAndACarriedRowShowsItWhole)
{
    CArmy& division = Army(4);
    division.SetName(CString("A division whose name runs to forty char"));
    // The cut depends on the length, so the test stops here if the name is edited to another size.
    ASSERT_EQ(division.GetName().GetLength(), 40);
    CLeader leader;
    leader.AssignNewId();
    leader.SetName(CString("L"));
    leader.SetType(CLeader::kLand);
    leader.SetRank(1);
    division.SetLeader(&leader);

    CChildUnitEntry child(m_owner, division);
    CLoadedUnitEntry carried(m_owner, division);
    // The first 27 characters and three dots make 30, and the commander follows uncut in brackets.
    EXPECT_EQ(Text(child, "name"), "A division whose name runs ...(L)");
    EXPECT_EQ(Text(carried, "name"), division.GetName().GetString());
    // The leader is a local while the division lives on outside this function, so it is detached
    // before it goes out of scope.
    division.SetLeader(nullptr);
}

TEST_F(UnitCompositionTest, TheStrengthBarTooltipShowsTheRatioWithOneDecimalAndMinusATenthWithoutAMaximum)
{
    struct Case
    {
        std::vector<float> strengths;
        const char* shown;
    };
    // Each brigade has a maximum of 100, so 100, 100 and 0 make 200 of 300, shown as 66.6 because
    // the last decimal is cut. With no brigades the maximum is zero and the text shows -0.1.
    const Case cases[] = {{{85}, "\xA7Y85.0%"}, {{100, 100, 0}, "\xA7Y66.6%"}, {{}, "\xA7Y-0.1%"}};
    for (const Case& c : cases) {
        // The empty list keeps the default infantry out, which would otherwise add to both
        // strength and maximum.
        CArmy& unit = Army(4, {});
        for (float strength : c.strengths)
            AddSubUnitOf(unit, MakeSubUnitType({{kStatMaxStrength, 100}})).SetStrength(CFixedPoint(strength));
        CChildUnitEntry row(m_owner, unit);
        EXPECT_NE(Tooltip(row, "str_bar").find(c.shown), std::string::npos) << c.shown << " in " << Tooltip(row, "str_bar");
    }
}

TEST_F(UnitCompositionTest, ShipsAndWingsHideTheCombatWidthStripAndOrganisationAboveItsMaximumFillsTheBar)
{
    CNavy& fleet = Fleet({"destroyer"});
    CSubUnitEntry ship(m_owner, *fleet.GetSubUnitList().GetHeadData());
    EXPECT_FALSE(FindIcon(ship.GetWindow(), "unit_cw_strip")->IsVisible());
    // The sample's infantry is 1 wide.
    CSubUnit& regiment = *Army(4).GetSubUnitList().GetHeadData();
    // Ten above the maximum would pass 100 percent; the bar must stop there.
    regiment.SetOrganisation(regiment.GetMaxOrganisation(false) + CFixedPoint(10));
    CSubUnitEntry brigade(m_owner, regiment);
    // A width of 1 is below the first step at 2, hence frame 1.
    EXPECT_EQ(GetIconValue(FindIcon(brigade.GetWindow(), "unit_cw_strip")), 1);
    EXPECT_EQ(GetIconValue(FindIcon(brigade.GetWindow(), "org_bar")), 100);
}

TEST_F(UnitCompositionTest, AFleetIsCountedByCapitalEscortAndOtherShipsAndItsFreeCapacity)
{
    CNavy& fleet = Fleet({"battleship", "battlecruiser", "destroyer", "destroyer", "light_cruiser", "transport_ship",
                          "submarine"});
    CWindowForSubUnitsEntry ships(m_owner, fleet);
    // Battleship and battlecruiser are the capitals, the two destroyers and the light cruiser the
    // escorts, and the transport and the submarine fall under other: 2 + 3 + 2 matches the seven
    // rows.
    EXPECT_EQ(Header(ships), "Capital ships: 2, escorts: 3, other: 2");
    EXPECT_EQ(ships.GetRowCount(), 7);

    CWindowForLoadedUnitsEntry empty(m_owner, fleet);
    const std::string capacity = std::to_string(fleet.GetTransportCapacity());
    EXPECT_EQ(Header(empty), "Free transport capacity: " + capacity);
    CArmy& division = Army(4);
    fleet.LoadUnit(division);
    CWindowForLoadedUnitsEntry loaded(m_owner, fleet);
    // Once something is aboard, the free amount comes first and the full capacity follows in
    // brackets: a capacity of 10 with a weight of 3 would read "7 (10)".
    EXPECT_EQ(Header(loaded), "Free transport capacity: " +
                                  std::to_string(fleet.GetTransportCapacity() - division.GetTransportWeight()) + " (" +
                                  capacity + ")");
    // With a weight of zero the subtraction above would prove nothing.
    EXPECT_GT(division.GetTransportWeight(), 0);
}

TEST_F(UnitCompositionTest, ChildrenAreCountedAndListedByLevelWithoutCarrierWings)
{
    CArmy& theatre = Army(0, {});
    // Attached in mixed order, so that the sorted result cannot come from the order of attachment.
    for (int level : {4, 3, 4, 1, 4, 3, 4})
        Army(level).AttachChild(theatre);
    CNavy& fleet = Fleet({"carrier"});
    fleet.AttachChild(theatre);
    CAir& wing = AddSampleUnit<CAir>("GER", kKiel, {"cag"});
    auto* carrier = dynamic_cast<CShip*>(fleet.GetSubUnitList().GetHeadData());
    ASSERT_NE(carrier, nullptr);
    // The wing is a child of the theatre like the others, but based on a carrier, which is what
    // keeps it out of the list.
    wing.SetBase(&carrier->GetCarrierBase());
    wing.AttachChild(theatre);

    CWindowForChildUnitsEntry children(m_owner, theatre);
    // The header counts just the land formations: 1 + 2 + 4 are the seven armies, and the fleet is
    // not mentioned.
    EXPECT_EQ(Header(children), "1 army groups, 2 corps, 4 divisions");
    std::vector<int> levels;
    for (const CChildUnitEntry* row : Rows<CChildUnitEntry>(children))
        levels.push_back(row->ResolveUnit()->GetLevel());
    // Eight rows for nine children: seven armies by rising level, then the fleet as 5. Without the
    // filter the wing would add a ninth.
    EXPECT_EQ(levels, (std::vector<int>{1, 3, 3, 4, 4, 4, 4, 5}));
}

TEST_F(UnitCompositionTest, BoxesRefillWhenTheirCountsChangeAndOtherwiseKeepTheirRows)
{
    CArmy& division = Army(4, {"infantry_brigade", "artillery_brigade"});
    CWindowForSubUnitsEntry brigades(m_owner, division);
    const std::vector<CSubUnitEntry*> before = Rows<CSubUnitEntry>(brigades);
    // A change of strength leaves the number of brigades alone, so Update must keep the very same
    // row objects; comparing the pointers shows that.
    division.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(1));
    brigades.Update();
    EXPECT_EQ(Rows<CSubUnitEntry>(brigades), before);
    // A third brigade changes the count, and this time Update has to refill the box.
    AddSubUnitOf(division, MakeSubUnitType({}));
    brigades.Update();
    EXPECT_EQ(brigades.GetRowCount(), 3);

    // Eight ship rows of 32 in a box of 180 under its label: a fleet with
    // little cargo may take twice the room less a label.
    CNavy& fleet = Fleet({"carrier", "transport_ship", "transport_ship", "destroyer", "destroyer", "destroyer",
                          "destroyer", "destroyer"});
    CWindowForLoadedUnitsEntry cargo(m_owner, fleet);
    CWindowForSubUnitsEntry ships(m_owner, fleet);
    EXPECT_EQ(cargo.GetRowCount(), 0);
    fleet.LoadUnit(Army(4));
    CAir& wing = AddSampleUnit<CAir>("GER", kKiel, {"cag"});
    wing.SetBase(&dynamic_cast<CShip*>(fleet.GetSubUnitList().GetHeadData())->GetCarrierBase());
    cargo.Update();
    // The carried division and the wing based on the carrier both count as cargo.
    EXPECT_EQ(cargo.GetRowCount(), 2);
    const int label = FindIcon(ships.GetWindow(), "bg_label_brigade")->GetSize().y;
    const int rows = 8 * 32;
    // Two carried units still count as little cargo. With a label of 20, for example, the limit is
    // 2 * 160 - 40 = 280, so all 256 of the rows fit and the box is 276 high.
    EXPECT_EQ(ships.GetSize().y, label + std::min(rows, 2 * (180 - label) - 2 * label));
    fleet.LoadUnit(Army(4));
    cargo.Update();
    EXPECT_EQ(cargo.GetRowCount(), 3);
    // The third unit takes the extra room away: with the same label of 20 the limit is 180 - 40 =
    // 140 and the box is 160 high. The ships box gets no Update of its own in between, so its size
    // must follow the cargo by itself.
    EXPECT_EQ(ships.GetSize().y, label + std::min(rows, 180 - 2 * label));
}

TEST_F(UnitCompositionTest, TheStatusRowShowsSuppliesBasesRangeAndTheCommandReport)
{
    CArmy& empty = Army(4, {});
    // This value separates cutting from rounding: the icon below shows 75, the tooltip 76.
    empty.SetSupplies(CFixedPoint(0.755f));
    // Just under 24, so the delay must be cut to 23 whole hours.
    empty.SetAttackDelay(CFixedPoint(23.999f));
    CUnitStatusEntry status(m_owner, empty);
    // A division without brigades has no attrition to show, so the text is a question mark and the
    // tooltip stays empty.
    EXPECT_EQ(Text(status, "unitattrition"), "?%");
    EXPECT_EQ(Tooltip(status, "unitattrition"), "");
    EXPECT_EQ(GetIconValue(FindIcon(status.GetWindow(), "supply_status")), 75);
    EXPECT_NE(Tooltip(status, "supply_status").find("Supplies: 76%"), std::string::npos) << Tooltip(status, "supply_status");
    EXPECT_NE(Tooltip(status, "unitstatus_delay").find(" 23 hours"), std::string::npos)
        << Tooltip(status, "unitstatus_delay");

    CNavy& fleet = Fleet({"carrier"});
    CProvince& kiel = *GetCurrentGameState().GetProvince(kKiel);
    fleet.SetBase(kiel.GetNavalBase());
    const std::string range = CString::FromFixedPointDecimals(fleet.GetStatistics().GetStatistic(kStatRange), 0).GetString();
    EXPECT_EQ(GetBaseAndRangeText(fleet).GetString(), kiel.GetName().GetString() + "(" + range + "km)");
    CAir& wing = AddSampleUnit<CAir>("GER", kBerlin, {"cag"});
    // The wing was created in Berlin, but its base is the carrier, whose fleet is based in Kiel;
    // the text must therefore name Kiel.
    wing.SetBase(&dynamic_cast<CShip*>(fleet.GetSubUnitList().GetHeadData())->GetCarrierBase());
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(GetBaseAndRangeText(wing).GetString().rfind(kiel.GetName().GetString() + "(", 0), 0u);
    // A wing that was given no base has no place to name.
    EXPECT_EQ(GetBaseAndRangeText(AddSampleUnit<CAir>("GER", kBerlin, {"cag"})), "???");
    EXPECT_EQ(GetArmySupplyBaseText(empty), GetCurrentGameState().GetProvince(kBerlin)->GetName());
}

TEST_F(UnitCompositionTest, ADivisionBeyondItsCorpsRadioRangeLeadsWithTheWarningAndAReddenedCorpsLine)
{
    CArmy& corps = Army(3, {});
    CArmy& division = Army(4);
    division.AttachChild(corps);
    // Only the corps is moved; the division stays in Berlin, and the distance between the two puts
    // it out of range. The assertion below guards that condition.
    corps.SetLocation(GetCurrentGameState().GetProvince(kKiel));
    ASSERT_TRUE(division.IsOutOfCommandRange());
    const std::string report = GetCommandRangeText(division).GetString();
    EXPECT_EQ(report.rfind("Out of its headquarters' command range\n", 0), 0u) << report;
    EXPECT_NE(report.find("\xA7R"), std::string::npos) << report;
    CUnitStatusEntry status(m_owner, division);
    EXPECT_EQ(GetIconValue(FindIcon(status.GetWindow(), "unitstatus_distance")), 2);
}

TEST_F(UnitCompositionTest, ClicksSelectTheRowsUnitOpenOneBrigadeViewAndAddLandDescendants)
{
    CArmy& corps = Army(3, {});
    CArmy& division = Army(4);
    division.AttachChild(corps);
    CAir& air = AddSampleUnit<CAir>("GER", kBerlin, {"interceptor"});
    air.AttachChild(corps);
    // All three start out selected, so a click that failed to clear the selection would leave the
    // others in it.
    m_owner.selection = {&corps, &division, &air};

    CChildUnitEntry row(m_owner, division);
    row.Select();
    // The order counts: clearing after selecting would drop the unit just chosen.
    EXPECT_EQ(m_owner.calls, (std::vector<std::string>{"clear", "select", "centre"}));
    EXPECT_EQ(m_owner.selection, (std::vector<CSelectable*>{&division}));
    EXPECT_EQ(m_owner.centredProvinces.back(), division.GetLocationProvince());

    CSubUnitEntry brigade(m_owner, *division.GetSubUnitList().GetHeadData());
    brigade.Select();
    brigade.Select();
    // The second click on the same brigade must not store another view.
    EXPECT_EQ(m_owner.views.size(), 1u);

    m_owner.selection.clear();
    CWindowForChildUnitsEntry children(m_owner, corps);
    children.OnSelectAll();
    // Selecting all adds the division but neither the air unit nor the corps whose children are
    // listed.
    EXPECT_EQ(m_owner.selection, (std::vector<CSelectable*>{&division}));
}

TEST_F(UnitCompositionTest, RowsOfAGoneUnitKeepTheirWidgetsGiveNoTooltipsAndIgnoreClicks)
{
    CArmy& division = Army(4);
    auto child = std::make_unique<CChildUnitEntry>(m_owner, division);
    auto status = std::make_unique<CUnitStatusEntry>(m_owner, division);
    const std::string shown = Text(*child, "name");
    // The country must let go of the unit before it is deleted, or it would keep a pointer to
    // freed memory. The rows were built earlier and now have to notice that their unit no longer
    // exists.
    LookupCountryTag("GER").GetCountry()->RemoveUnit(&division);
    delete &division;
    child->Update();
    status->Update();
    child->Select();
    status->OnLocationButton();
    EXPECT_EQ(Text(*child, "name"), shown);
    EXPECT_EQ(Tooltip(*child, "str_bar"), "");
    EXPECT_EQ(Tooltip(*status, "unitlocation"), "");
    // Neither the click on the child row nor the location button may reach the screen.
    EXPECT_TRUE(m_owner.calls.empty());
}

} // namespace
