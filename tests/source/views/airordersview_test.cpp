/*
 * Exercises the dialog that sets up air missions: its starting values, how its controls change the
 * mission, which missions it offers and what it posts when accepted. A test bases an air group in
 * Berlin, puts it in the owner's selection and builds a view over a target province. Sliders and
 * checkboxes take effect when Update runs, so a test sets a control, calls Update and then reads
 * the getters or the dumped window text. The owner records map modes and posted commands. The
 * table test also changes relations, buildings and control in the shared world and undoes this
 * after each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/map/building.h"
#include "source/units/airorder.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/airordersview.h"
#include "source/views/datewidget.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/ordersviewtest.h"
#include "tests/source/views/sampleunits.h"

namespace {

constexpr int kBerlin = 89;
constexpr int kWarsaw = 203;

class AirOrdersViewTest : public OrdersViewTest
{
protected:
    CUnit& GermanAirGroup()
    {
        CUnit& group = AddBasedUnit<CAir>(kBerlin, {"interceptor", "interceptor", "tactical_bomber"});
        // The view finds the selected groups through the owner, so this comes before a view is
        // built. Assigning drops any earlier selection; a test that wants a second group adds it
        // afterwards.
        m_owner.units = {&group};
        return group;
    }
    static std::string TextOf(const std::string& dump, const std::string& name)
    {
        const std::string line = DumpLine(dump, name);
        const std::string::size_type at = line.find("text \"");
        // The 6 skips the opening mark and the 7 also leaves out the closing quote. In a line of
        // 20 characters with the mark at 10, the value starts at 16 and has 20 - 10 - 7 = 3
        // characters. A control without text gives an empty string.
        return at == std::string::npos ? std::string() : line.substr(at + 6, line.size() - at - 7);
    }
    static float RangeOf(const CUnit& unit)
    {
        // Raw values count thousandths, so 250000 raw is a range of 250.
        return static_cast<float>(unit.GetStatistics().GetStatistic(kStatRange).GetRaw()) / 1000.0f;
    }
};

TEST_F(AirOrdersViewTest, ANewDialogShowsItsAreaFlyingTimesAndTheAirRangeMapMode)
{
    CUnit& group = GermanAirGroup();
    {
        // The view has a block of its own because the end of its life has to bring back the
        // earlier map mode, which the last check reads.
        CAirOrdersView view(m_owner, &group, &Province(kBerlin));
        const std::string dump = Dump(view.GetWindow());
        EXPECT_EQ(TextOf(dump, "angle_value"), "5.76") << dump;
        EXPECT_EQ(TextOf(dump, "width_value"), "90.00");
        EXPECT_EQ(TextOf(dump, "range_value"), "0 km");
        // 2 is day and night together; the tests below show 1 for night and 0 for day.
        EXPECT_EQ(view.GetTime(), 2);
        EXPECT_TRUE(view.GetWindow()->GetCheckBox("both_checkbox")->IsChecked());
        EXPECT_TRUE(view.GetWindow()->GetCheckBox("continous_checkbox")->IsChecked());
        // Frame 2 marks the chosen shape and frame 1 the others, so a new dialog starts on the
        // point target.
        EXPECT_NE(DumpLine(dump, "point_target_button").find("frame 2"), std::string::npos) << dump;
        EXPECT_EQ(m_owner.mapModes, (std::vector<std::string>{"push", "14"}));
        view.Update();
        EXPECT_FALSE(view.GetStartDate().IsEnabled()) << "a continuous mission has no dates";
    }
    EXPECT_EQ(m_owner.mapModes.back(), "pop");
}

TEST_F(AirOrdersViewTest, TheSlidersMoveTheMissionOnlyBeyondTheirTolerance)
{
    CUnit& group = GermanAirGroup();
    CAirOrdersView view(m_owner, &group, &Province(kBerlin));
    // The mission is dereferenced below, so a null one has to end the test here.
    ASSERT_NE(view.GetCurrent(), nullptr) << Dump(view.GetWindow());
    CScrollbar* range = view.GetWindow()->GetScrollbar("range_slider");
    // The slider gives a share of the group's own range, so 0.5 stands for half of it, and the
    // label shows that without decimals.
    range->SetValue(0.5f, false);
    view.Update();
    EXPECT_NEAR(view.GetRange(), RangeOf(group) / 2, 0.01f);
    EXPECT_FLOAT_EQ(view.GetCurrent()->GetRange(), view.GetRange());
    EXPECT_EQ(TextOf(Dump(view.GetWindow()), "range_value"),
              CString::FromFloatDecimals(RangeOf(group) / 2, 0).GetString() + " km");

    // Both angles are noted before the slider moves, since the dialog and the mission each hold
    // one and neither may change.
    const float angle = view.GetAngle();
    const float mission = view.GetCurrent()->GetAngle();
    // The whole slider stands for a full turn of 6.2831853 radians. Adding 0.04 / 6.2831853, about
    // 0.0064, to the position 0.016 is therefore a move of 0.04 radian.
    view.GetWindow()->GetScrollbar("angle_slider")->SetValue(0.016f + 0.04f / 6.2831853f, false);
    view.Update();
    EXPECT_FLOAT_EQ(view.GetAngle(), angle) << "0.04 radian is within the tolerance";
    EXPECT_FLOAT_EQ(view.GetCurrent()->GetAngle(), mission);
}

TEST_F(AirOrdersViewTest, ANightBoxLeavesOnlyItselfCheckedAndKeepsNightWhenUnchecked)
{
    CUnit& group = GermanAirGroup();
    CAirOrdersView view(m_owner, &group, &Province(kBerlin));
    CFixedWindow& window = *view.GetWindow();
    window.GetCheckBox("night_checkbox")->SetCheckedQuiet();
    view.Update();
    EXPECT_EQ(view.GetTime(), 1);
    EXPECT_FALSE(window.GetCheckBox("both_checkbox")->IsChecked());
    // Clearing the only checked box names no other time, so the view keeps the 1 it had.
    window.GetCheckBox("night_checkbox")->SetUncheckedQuiet();
    view.Update();
    EXPECT_EQ(view.GetTime(), 1);
}

TEST_F(AirOrdersViewTest, TheNextAirDialogTakesStanceUpPriorityAndShape)
{
    CUnit& group = GermanAirGroup();
    // Declared outside the block because it has to outlive the first view, which is gone before
    // the next one opens.
    SOrderSelection kept;
    {
        CAirOrdersView first(m_owner, &group, &Province(kBerlin));
        first.GetStanceAndPriority().SetStance(2);
        first.GetStanceAndPriority().SetPriority(3);
        first.OnConeTarget();
        kept = first.GetOrderSelection();
    }
    EXPECT_EQ(kept.shape, CAirOrdersView::kConeShape);
    CAirOrdersView next(m_owner, &group, &Province(kBerlin));
    // A new view starts on the point target, so the cone frame checked below can only come from
    // the selection handed over.
    next.SelectMission(kept);
    const std::string dump = Dump(next.GetWindow());
    EXPECT_EQ(TextOf(dump, "stance_value"), "Passive") << dump;
    EXPECT_EQ(TextOf(dump, "priority_value"), "3");
    EXPECT_NE(DumpLine(dump, "cone_target_button").find("frame 2"), std::string::npos) << dump;
    EXPECT_NE(DumpLine(dump, "point_target_button").find("frame 1"), std::string::npos) << dump;
}

TEST_F(AirOrdersViewTest, AcceptingPostsTheMissionForEverySelectedGroup)
{
    CUnit& group = GermanAirGroup();
    CUnit& second = AddBasedUnit<CAir>(kBerlin, {"interceptor"});
    // The view is built for the first group alone; the second is reached only through the owner's
    // selection, and still gets a command of its own.
    m_owner.units.push_back(&second);
    CAirOrdersView view(m_owner, &group, &Province(kBerlin));
    ASSERT_NE(view.GetCurrent(), nullptr);
    view.GetWindow()->GetCheckBox("day_checkbox")->SetCheckedQuiet();
    view.Update();
    view.OnAccept();
    ASSERT_EQ(m_owner.posted.size(), 2u);
    // The continuous box is checked in a new dialog and stays so here, so the mission ends on the
    // end date of the defines and begins on the current date.
    const std::string end = GetDefines()->GetEndDate().ToString().GetString();
    const std::string first = m_owner.PostedText(0);
    EXPECT_NE(first.find("time=0"), std::string::npos) << first;
    EXPECT_NE(first.find("end_date=\"" + end), std::string::npos) << first;
    EXPECT_NE(first.find("activation_date=\"" + GetCurrentGameState().GetDate().ToString().GetString()),
              std::string::npos);
    const std::string::size_type unit = first.find('\n');
    const std::string secondText = m_owner.PostedText(1);
    // The two commands may differ only before the province entry. If a text has no such entry,
    // substr throws and the test fails as well.
    EXPECT_EQ(first.substr(first.find("province=")), secondText.substr(secondText.find("province=")));
    EXPECT_NE(unit, std::string::npos);
}

TEST_F(AirOrdersViewTest, WingsCountAsFightersTacticalOrStrategicBombers)
{
    const CSubUnitDefinition& bomber = *GetSubUnitDataBase().FindByKey("strategic_bomber");
    // Soft and hard attack of 2 and 4 have the mean 3, which is 3000 raw. The strategic attack has
    // to exceed the mean: 3000 still counts as tactical and 3001 is the first strategic value.
    const struct
    {
        int strategicRaw;
        EMissionWingKind kind;
    } cases[] = {{3000, kTacticalWing}, {3001, kStrategicWing}, {0, kTacticalWing}};
    for (const auto& test : cases) {
        // Each case edits a copy, because the definition in the database is shared with the other
        // tests.
        CSubUnitDefinition type(bomber);
        type.SetStatistic(kStatSoftAttack, CFixedPoint(2));
        type.SetStatistic(kStatHardAttack, CFixedPoint(4));
        CFixedPoint strategic;
        strategic.SetRaw(test.strategicRaw);
        type.SetStatistic(kStatStrategicAttack, strategic);
        EXPECT_EQ(GetMissionWingKind(type), test.kind) << test.strategicRaw << " against (2 + 4) / 2";
    }
    EXPECT_EQ(GetMissionWingKind(*GetSubUnitDataBase().FindByKey("interceptor")), kFighterWing);

    CAir group;
    for (const char* type : {"strategic_bomber", "strategic_bomber", "tactical_bomber", "interceptor"})
        AddSubUnitOf(group, *GetSubUnitDataBase().FindByKey(type));
    // Counting needs no open dialog. Every wing falls into exactly one kind here, so the four
    // wings give 1 + 1 + 2.
    const SWingKinds kinds = CAirOrdersView::CountWingKinds(group);
    EXPECT_EQ(kinds.fighters, 1);
    EXPECT_EQ(kinds.tactical, 1);
    EXPECT_EQ(kinds.strategic, 2);
}

// What a row of the offer table adds to a German group based in Berlin.
enum EOfferSetting
{
    // The group and the target stay as they are, and the switch below does nothing.
    kNothingMore,
    // Based on a German carrier that stands in the target and has no room left.
    kOnAFullCarrier,
    // The paratroopers are loaded into the group once it exists, before the view is built.
    kCarryingParatroopers,
    // The target, German, is held by Poland: a paradrop on it fails.
    kParatroopersOverAHeldProvince,
    // For this and the next setting a building of level 1 stands in the target while the row runs.
    kRadarStationInTarget,
    kIndustryInTarget,
    // A German army in the selection as well: it cannot enter a sea target.
    kWithAnArmySelected,
};

// The missions offered and the one chosen for a German group by its wings,
// its base and cargo, the target, a war with Poland and Germany's nukes.
TEST_F(AirOrdersViewTest, TheOfferChoosesByBaseNukesWarAndWings)
{
    constexpr int kWesternBaltic = 371;
    constexpr int kLodz = 204;
    constexpr int kFrankfurtOder = 97;
    const struct
    {
        const char* name;
        std::initializer_list<const char*> wings;
        EOfferSetting setting;
        int target;
        bool atWar;
        int nukes;
        // A mission can be chosen although it fails the check, as in the row with a nuke. An empty
        // tag means that none was chosen.
        const char* chosen;
        // The chosen mission passed the selection check; one that failed
        // leaves "accept" disabled.
        bool passes;
        // The offered tags the list starts with, each followed by a space.
        const char* heads;
    } cases[] = {
        {"fighters over their own base", {"interceptor", "interceptor"}, kNothingMore, kBerlin, false, 0,
         "rebase_air", true, ""},
        {"fighters against an enemy", {"interceptor", "interceptor"}, kNothingMore, kWarsaw, true, 0,
         "air_superiority", true, ""},
        {"fighters over a neutral", {"interceptor", "interceptor"}, kNothingMore, kWarsaw, false, 0,
         "air_intercept", true, ""},
        {"strategic bombers with a nuke", {"strategic_bomber"}, kNothingMore, kWarsaw, false, 1, "nuke_mission",
         false, ""},
        {"a nuke but no strategic attack", {"interceptor"}, kNothingMore, kWarsaw, false, 1, "air_intercept", true,
         ""},
        {"carrier planes over their carrier", {"cag", "cag"}, kOnAFullCarrier, kWesternBaltic, false, 0,
         "carrier_protection", true, "carrier_protection air_superiority "},
        {"paratroopers over an enemy", {"transport_plane"}, kCarryingParatroopers, kWarsaw, true, 0,
         "paradrop_mission", true, ""},
        {"paratroopers over a German province Poland holds", {"transport_plane"}, kParatroopersOverAHeldProvince,
         kFrankfurtOder, true, 0, "paradrop_mission", false, ""},
        {"paratroopers over a neutral", {"transport_plane"}, kCarryingParatroopers, kWarsaw, false, 0,
         "transport_supplies_mission", true, ""},
        {"strategic bombers against a radar station", {"strategic_bomber"}, kRadarStationInTarget, kLodz, true, 0,
         "installation_strike", true, ""},
        {"strategic bombers against industry", {"strategic_bomber"}, kIndustryInTarget, kLodz, true, 0,
         "strategic_bomb", true, ""},
        {"nothing passes", {"interceptor"}, kWithAnArmySelected, kWesternBaltic, false, 0, "", false,
         "air_superiority air_intercept air_superiority "},
    };
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    CCountry& poland = *LookupCountryTag("POL").GetCountry();
    const CBuilding* radar = GetBuildingDataBase().GetBuildingByName("radar_station");
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(industry, nullptr);
    for (const auto& test : cases) {
        // The war lives only as long as the row, while both relations keep its address, so they
        // are set back to null before the loop body ends.
        CWar war;
        if (test.atWar) {
            germany.GetRelation(poland.GetCountryTag())->SetWar(&war);
            poland.GetRelation(germany.GetCountryTag())->SetWar(&war);
        }
        // Set in every row, also to 0, so a nuke of an earlier row does not change the choice.
        germany.SetNukes(CFixedPoint(test.nukes));
        CUnit& group = AddBasedUnit<CAir>(kBerlin, test.wings);
        m_owner.units = {&group};
        const CBuilding* built = test.setting == kRadarStationInTarget ? radar
                                 : test.setting == kIndustryInTarget   ? industry
                                                                       : nullptr;
        if (built != nullptr)
            Province(test.target).SetBuildingLevel(built, CFixedPoint(1), true);
        switch (test.setting) {
        case kOnAFullCarrier: {
            CUnit& fleet = AddSampleUnit<CNavy>("GER", test.target, {"carrier"});
            group.SetLocation(&Province(test.target));
            // The cast holds because the fleet was made with a carrier as its only sub-unit. The
            // group's location and its base both have to move from Berlin to the ship.
            group.SetBase(&static_cast<CShip*>(fleet.GetSubUnitList().GetHeadData())->GetCarrierBase());
            break;
        }
        case kParatroopersOverAHeldProvince:
            // Only the controller changes; the province stays German property.
            Province(test.target).SetController(poland.GetCountryTag(), GetCurrentGameState().GetDate(), false, false);
            // This setting needs the paratroopers aboard too, so it goes on into the loading.
            [[fallthrough]];
        case kCarryingParatroopers:
            static_cast<CAir&>(group).LoadUnit(*AddSampleUnit<CArmy>("GER", kBerlin, {"paratrooper_brigade"}).AsArmy());
            break;
        case kWithAnArmySelected:
            m_owner.units.push_back(&AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade"}));
            break;
        default:
            break;
        }
        {
            // The constructor already fills the list and picks a mission, so all the settings
            // above have to be in place before it. The choice is read before Update is called.
            CAirOrdersView view(m_owner, &group, &Province(test.target));
            std::string offered;
            for (int row = 0; row < view.GetChoice().GetCount(); ++row)
                offered += std::string(view.GetChoice().GetTag(row).GetCharPtr()) + " ";
            EXPECT_EQ(view.GetChoice().GetSelectedTag(), test.chosen) << test.name << ": " << offered;
            EXPECT_EQ(view.GetChoice().IsValid(test.chosen), test.passes) << test.name;
            view.Update();
            // A passing mission makes no demand on the button here; only a failing one requires it
            // to be disabled.
            EXPECT_TRUE(test.passes || IsButtonDisabled(view.GetWindow(), "accept")) << test.name;
            // Only as many characters as the expected heads are compared, so an empty text accepts
            // any list. The space after each tag keeps a longer tag with the same beginning from
            // matching. A tag may appear twice, as in the last row.
            EXPECT_EQ(offered.compare(0, std::string(test.heads).size(), test.heads), 0)
                << test.name << ": " << offered;
        }
        // Two rows share the target Lodz, so a radar station left standing would still be there
        // when the row with industry runs.
        if (built != nullptr)
            Province(test.target).SetBuildingLevel(built, CFixedPoint(), true);
        // The world outlives the row, so control goes back to Germany before the next one.
        if (test.setting == kParatroopersOverAHeldProvince)
            Province(test.target).SetController(germany.GetCountryTag(), GetCurrentGameState().GetDate(), false, false);
        germany.GetRelation(poland.GetCountryTag())->SetWar(nullptr);
        poland.GetRelation(germany.GetCountryTag())->SetWar(nullptr);
    }
    germany.SetNukes(CFixedPoint());
}

} // namespace
