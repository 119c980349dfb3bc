/*
 * Drives the ship builder through its public handlers and checks both what its window shows and
 * which commands it posts. The fixture opens the builder from the production view with ample
 * manpower; tests then pick a type, counts or technology levels, call Refresh to bring the window
 * up to date, and accept. Posted commands are collected by the recording owner and, in some tests,
 * executed to see the resulting queue entries. Expected costs and statistics are computed from the
 * country's current definition of the ship, so they follow the loaded game data.
 */
#include "source/views/shipbuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/country/currentdefinition.h"
#include "source/economy/construction.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdatabase.h"
#include "source/views/shipentries.h"
#include "source/views/shipmodelentries.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

// Helpers that open the builder and read its nested windows by name. The builder belongs to the
// production view, so the references returned here are valid only while m_view exists.
class ShipBuilderTest : public ProductionViewTest
{
protected:
    // Manpower is raised before anything is shown, so a shortage does not decide whether an order
    // can be accepted. The final Refresh fills the window, which the tests read straight away.
    CShipBuilder& Open()
    {
        Germany().SetManpower(CFixedPoint(1000));
        ShowAndRefresh();
        m_view->OpenShipBuilder();
        CShipBuilder& builder = m_view->GetShipBuilder();
        builder.Refresh();
        return builder;
    }
    // The type chosen and shown.
    CShipBuilder& OpenWith(const char* key)
    {
        CShipBuilder& builder = Open();
        // SelectType changes the choice, and the Refresh after it makes the labels, lists and
        // costs follow.
        builder.SelectType(Type(key));
        builder.Refresh();
        return builder;
    }
    static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }
    static const CTechnology& Technology(const char* key)
    {
        return *GetTechnologyDataBase().GetTechnologyByName(CString(key));
    }
    static CFixedWindow& Selected(const CShipBuilder& builder)
    {
        return *dynamic_cast<CFixedWindow*>(builder.GetWindow()->GetWindow(CString("selected_ship_window")));
    }
    static CFixedWindow& ModelSelection(const CShipBuilder& builder)
    {
        return *dynamic_cast<CFixedWindow*>(Selected(builder).GetWindow(CString("shipbuild_model_selection")));
    }
    static CString Text(const CFixedWindow& window, const char* name)
    {
        return window.GetInstantTextBox(name)->GetText();
    }
    static CString Days() { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"); }
    static CCheckBox& AddAirGroups(const CShipBuilder& builder) { return *builder.GetWindow()->GetCheckBox("add_cag"); }
    // Collects a listbox's rows in display order, cast to the wanted row class. A row of another
    // class becomes a null entry and is not dropped, so sizes and indexes still match the list.
    template <class TRow>
    static std::vector<TRow*> Rows(const CFixedWindow& window, const char* list)
    {
        std::vector<TRow*> rows;
        for (const auto* node = window.GetListbox(list)->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<TRow*>(node->value));
        return rows;
    }
    // Reduces the ship list to its type keys, which makes two sort orders comparable with a plain
    // vector comparison.
    static std::vector<std::string> QueueKeys(const CShipBuilder& builder)
    {
        std::vector<std::string> keys;
        for (CPossibleShipEntry* row : Rows<CPossibleShipEntry>(*builder.GetWindow(), "queue"))
            keys.emplace_back(row->GetType().GetKey().GetString());
        return keys;
    }
    // Reads one column of the selected ship's statistics row. With no such row, at(0) throws, so a
    // test that forgot to choose a type fails cleanly.
    static CString StatsColumn(const CShipBuilder& builder, const char* column)
    {
        return Text(*Rows<CSelectedShipEntry>(Selected(builder), "stats_pos").at(0)->GetWindow(), column);
    }
    // Germany's destroyers with their guns researched to level 3 and their
    // engines to the level of the first model.
    void ResearchDestroyerGuns()
    {
        // Levels are set before the builder opens, because it starts from the levels the country
        // has at that time.
        Germany().GetTechnologyStatus().SetLevel(Technology("destroyer_armament"), 3);
        Germany().GetTechnologyStatus().SetLevel(Technology("naval_engines"), 1);
    }
};

// Covers the state before a choice is made: empty label, no models, zero costs and a disabled
// accept button.
TEST_F(ShipBuilderTest, WithoutATypeNothingCanBeOrdered)
{
    CShipBuilder& builder = Open();
    const CFixedWindow& window = *builder.GetWindow();
    EXPECT_TRUE(Text(Selected(builder), "selected_ship_label").IsEmpty());
    EXPECT_EQ(Selected(builder).GetListbox("models")->GetRowCount(), 0);
    EXPECT_EQ(Text(window, "ic_cost_value"), CString("0.00"));
    EXPECT_EQ(Text(window, "mp_cost_value"), CString("0.00"));
    EXPECT_EQ(Text(window, "build_time_value"), CString("0 ") + Days());
    EXPECT_TRUE(window.GetButton("accept")->IsDisabled());
    EXPECT_EQ(AddAirGroups(builder).GetState(), CCheckBox::STATE_DISABLED) << "ticked when made, disabled since";
    // Drops whatever opening the builder may have posted, so the check below concerns OnAccept
    // alone.
    Owner().posted.clear();
    // Called directly, past the disabled button: the builder itself has to refuse an order without
    // a type.
    builder.OnAccept();
    EXPECT_TRUE(Owner().posted.empty());
}

// The counts multiply the costs of one ship as the country builds it;
// accept posts one order a run, each with the serial count and the levels.
TEST_F(ShipBuilderTest, CountsMultiplyTheShipsCostsAndEachRunIsOneOrder)
{
    CShipBuilder& builder = OpenWith("destroyer");
    // Both counts start at 1, so two parallel steps give 3 runs and one serial step gives 2 ships
    // in each run.
    for (int i = 0; i < 2; ++i)
        builder.OnParallelPlus();
    builder.OnSerialPlus();
    builder.Refresh();
    int levelSum = 0;
    // Fills levelSum as well as returning the definition, so it has to come before the cost and
    // time calls that take both.
    const auto current = CreateCurrentDefinition(Germany(), Type("destroyer"), levelSum);
    const CFixedPoint ic = Germany().GetBuildCostIC(*current, levelSum, false);
    const CFixedPoint manpower = Germany().GetBuildCostMP(*current, false);
    const int days = Germany().GetBuildTime(*current, levelSum);
    const CFixedWindow& window = *builder.GetWindow();
    // Runs are built side by side and the ships of a run one after another, so daily industry
    // scales with the 3 runs alone. Multiplying the raw value keeps the product exact until it is
    // rounded for display.
    EXPECT_EQ(Text(window, "ic_cost_value"), CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(3 * ic.GetRaw()), 2));
    // Manpower is needed for every ship ordered: 3 runs of 2 ships make 6.
    EXPECT_EQ(Text(window, "mp_cost_value"),
              CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(6 * manpower.GetRaw()), 2));
    // Time grows with the serial count alone, because the 3 runs proceed together: 2 ships in a
    // row take 2 * days.
    EXPECT_EQ(Text(window, "build_time_value"), CString::FromInt(2 * days) + " " + Days());
    EXPECT_EQ(Text(window, "paralell_value"), CString("3"));
    EXPECT_FALSE(window.GetButton("accept")->IsDisabled());

    Owner().posted.clear();
    builder.OnAccept();
    const auto orders = Posted<CConstructSingleUnitCommand>();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_TRUE(Posted<CConstructUnitCommand>().empty()) << "no carrier";
    // Taken before any order is executed, so the growth of 3 measured below comes from these
    // orders.
    const int queued = Germany().GetProductionQueue().GetSize();
    for (CConstructSingleUnitCommand* order : orders) {
        ASSERT_TRUE(order->IsValid());
        ASSERT_EQ(order->GetBrigades().GetSize(), 1);
        // The order carries one level for each technology of the type, including those the player
        // did not change.
        EXPECT_EQ(order->GetBrigades().GetHeadData()->GetModel().GetSize(), Type("destroyer").GetTechnologies().GetSize());
        order->Execute();
    }
    EXPECT_EQ(Germany().GetProductionQueue().GetSize(), queued + 3);
    // The tail is the entry added by the last executed order; its size is the serial count of 2,
    // not the total of 6 ships.
    const auto* item = dynamic_cast<const CMilitaryConstruction*>(Germany().GetProductionQueue().GetTailData());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSize(), 2);
    EXPECT_FALSE(builder.IsVisible());
}

// With the box ticked, each run yields two commands: one for the carriers and one for the air
// groups that go with them.
TEST_F(ShipBuilderTest, ACarrierOrdersItsAirGroupsWhenTheBoxIsTicked)
{
    // Air groups are ordered only by a country that may build them.
    Germany().GetTechnologyStatus().AddTechnology(Technology("carrier_aviation"), CFixedPoint(1));
    CShipBuilder& builder = OpenWith("carrier");
    CCheckBox& box = AddAirGroups(builder);
    // The box was disabled while no type was chosen. Choosing a carrier enables it but leaves it
    // unticked, so air groups have to be asked for explicitly.
    EXPECT_EQ(box.GetState(), CCheckBox::STATE_UNCHECKED) << "enabled again, unticked";
    box.SetChecked();
    builder.OnParallelPlus();
    builder.OnSerialPlus();
    builder.Refresh();
    Owner().posted.clear();
    builder.OnAccept();
    EXPECT_EQ(Posted<CConstructSingleUnitCommand>().size(), 2u);
    const auto groups = Posted<CConstructUnitCommand>();
    ASSERT_EQ(groups.size(), 2u) << "one a run";
    // The carrier size statistic is a fixed-point number; its whole part is the number of air
    // groups one ship takes.
    const int perShip = Type("carrier").GetStatistic(kStatCarrierSize).GetTruncated();
    for (CConstructUnitCommand* group : groups) {
        ASSERT_EQ(group->GetBrigades().GetSize(), 1);
        EXPECT_TRUE(group->GetBrigades().GetHeadData()->GetType()->IsCag());
        EXPECT_TRUE(group->IsValid());
        group->Execute();
        // Read inside the loop, directly after Execute, so the tail is the entry this very order
        // added.
        const auto* item = dynamic_cast<const CMilitaryConstruction*>(Germany().GetProductionQueue().GetTailData());
        ASSERT_NE(item, nullptr);
        // Each order covers one run of 2 carriers: if a carrier held 3 groups, the entry's size
        // would be 6.
        EXPECT_EQ(item->GetSize(), 2 * perShip);
    }

    // The box follows the chosen type: going from a carrier to a destroyer disables it again at
    // the next refresh.
    builder.SelectType(Type("destroyer"));
    builder.Refresh();
    EXPECT_EQ(box.GetState(), CCheckBox::STATE_DISABLED);
}

// Each button alternates its own direction; an unknown name keeps the order.
TEST_F(ShipBuilderTest, TheListHoldsBuildableShipsAndEachSortButtonAlternates)
{
    CShipBuilder& builder = Open();
    const std::vector<std::string> byPriority = QueueKeys(builder);
    // With fewer than two ships the sorting checks further down would compare nothing and pass.
    ASSERT_GE(byPriority.size(), 2u);
    for (const std::string& key : byPriority) {
        EXPECT_TRUE(Type(key.c_str()).IsShip()) << key;
        EXPECT_TRUE(Germany().GetTechnologyStatus().IsUnitAvailable(Type(key.c_str()))) << key;
    }
    auto* hull = dynamic_cast<CButton*>(builder.GetWindow()->GetButton("sort_hull"));
    auto* speed = dynamic_cast<CButton*>(builder.GetWindow()->GetButton("sort_speed"));
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(speed, nullptr);
    builder.OnSortButton(hull);
    const std::vector<std::string> largestFirst = QueueKeys(builder);
    // The click on speed between the two on hull shows that directions are kept per button. With
    // one shared direction the clicks would go descending, ascending, descending, and the second
    // hull sort would repeat the first.
    builder.OnSortButton(speed);
    builder.OnSortButton(hull);
    const std::vector<std::string> smallestFirst = QueueKeys(builder);
    // Sorting is judged by the hull value at the country's current technology, not by that of the
    // bare type.
    auto hullOf = [](const std::string& key) {
        int levelSum = 0;
        return CreateCurrentDefinition(Germany(), Type(key.c_str()), levelSum)->GetStatistic(kStatHull);
    };
    // Neighbours are compared with "or equal", so ships with the same hull value may stand in
    // either order.
    for (std::size_t i = 1; i < largestFirst.size(); ++i) {
        EXPECT_GE(hullOf(largestFirst[i - 1]), hullOf(largestFirst[i])) << largestFirst[i];
        EXPECT_LE(hullOf(smallestFirst[i - 1]), hullOf(smallestFirst[i])) << smallestFirst[i];
    }
    // The accept button stands in for a name the sort does not know.
    builder.OnSortButton(dynamic_cast<CButton*>(builder.GetWindow()->GetButton("accept")));
    EXPECT_EQ(QueueKeys(builder), smallestFirst) << "an unknown name keeps the order";

    // Selecting through the row shows that, after sorting, row 0 still leads to the type it
    // displays.
    Rows<CPossibleShipEntry>(*builder.GetWindow(), "queue").at(0)->OnSelect();
    EXPECT_EQ(builder.GetSelectedType()->GetKey().GetString(), smallestFirst[0]);
}

// A sort button's tooltip carries two texts, one for each direction. Other children, and a null
// child, get an empty tooltip and not an error.
TEST_F(ShipBuilderTest, SortButtonsAnswerWithTheirTwoTexts)
{
    CShipBuilder& builder = Open();
    const CTextLine speed = builder.GetTooltip(builder.GetWindow()->FindChild("sort_speed"));
    EXPECT_EQ(speed.text, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BUILD_SSPEED_IRO"));
    EXPECT_EQ(speed.second, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BUILD_SSPEED_DRO"));
    EXPECT_TRUE(builder.GetTooltip(builder.GetWindow()->FindChild("accept")).text.IsEmpty());
    EXPECT_TRUE(builder.GetTooltip(nullptr).text.IsEmpty());
}

// Scaled columns and the marks of values that differ from the baseline.
TEST_F(ShipBuilderTest, ColumnsScaleTheirValuesAndMarkWhatDiffers)
{
    CShipBuilder& builder = Open();
    // Two made-up types that differ in hull alone, so exactly one column should be marked later.
    // The values also exercise three formats: 0.853 becomes a percentage with one decimal, 250 a
    // whole number and 1.5 a number with two decimals.
    const CSubUnitDefinition type =
        MakeSubUnitType({{kStatPositioning, 0.853f}, {kStatDistance, 250.0f}, {kStatHull, 1.5f}}, "test_ship");
    const CSubUnitDefinition older = MakeSubUnitType({{kStatPositioning, 0.853f}, {kStatDistance, 250.0f}}, "test_ship");
    // The row is built without a baseline, so its values appear unmarked.
    CPossibleShipEntry row(Owner(), type, builder);
    const CFixedWindow& window = *row.GetWindow();
    EXPECT_EQ(Text(window, "pos"), CString("85.3%"));
    EXPECT_EQ(Text(window, "distance"), CString("250"));
    EXPECT_EQ(Text(window, "hull"), CString("1.50"));

    ShowShipColumns(window, Germany(), type, 0, &older, 0);
    // The mark is two characters placed before the number. The hex escape ends at Y because Y is
    // not a hex digit; a letter from A to F there would be read as part of the escape.
    EXPECT_EQ(Text(window, "hull"), CString("\xA7Y1.50"));
    // Industry, time and speed are set in neither type, so they are equal on both sides and stay
    // unmarked like the two shared values.
    for (const char* same : {"pos", "distance", "ic", "time", "speed"})
        EXPECT_EQ(Text(window, same).Find('\xA7', 0), -1) << same;
}

// An older level of a technology that may change: the rows offered, the
// marks of the changed values, the label's model and the order's levels.
TEST_F(ShipBuilderTest, AnOlderLevelIsChosenShownAndOrdered)
{
    ResearchDestroyerGuns();
    CShipBuilder& builder = OpenWith("destroyer");
    const auto models = Rows<CCurrentModelEntry>(Selected(builder), "models");
    // One row for each technology of the destroyer, in the order the later checks and GetLevels
    // index them: armament 0, escorts 1, engines 2.
    ASSERT_EQ(models.size(), 3u);
    EXPECT_FALSE(models[0]->GetWindow()->GetButton("select")->IsDisabled()) << "destroyer_armament may change";
    EXPECT_TRUE(models[1]->GetWindow()->GetButton("select")->IsDisabled()) << "convoy_escorts may not";
    EXPECT_FALSE(models[2]->GetWindow()->GetButton("select")->IsDisabled()) << "naval_engines may change";
    const CString newest = Text(Selected(builder), "selected_ship_label");
    EXPECT_NE(newest.Find(CString(" (\xA7Y"), 0), -1) << "the model of level 3";
    // The chosen levels are still the country's own, so there is no difference to mark.
    EXPECT_EQ(StatsColumn(builder, "sea_a").Find('\xA7', 0), -1);

    models[0]->OnSelect();
    builder.Refresh();
    EXPECT_TRUE(builder.IsModelSelectionOpen());
    EXPECT_TRUE(ModelSelection(builder).IsVisible());
    const auto levels = Rows<CPossibleModelEntry>(ModelSelection(builder), "list");
    // Level 3 gives four rows, since the list begins at level 0; row 1 therefore stands for level
    // 1.
    ASSERT_EQ(levels.size(), 4u);
    // The current-model icon is visible on the level 3 row alone and force-hidden on the other
    // three.
    for (CPossibleModelEntry* level : levels)
        EXPECT_EQ(level->GetWindow()->GetIcon("current_model")->IsForceHidden(), level->GetLevel() != 3)
            << level->GetLevel();

    // Choosing a level also closes the selection, which the window shows after the refresh.
    levels[1]->OnSelect();
    builder.Refresh();
    EXPECT_FALSE(ModelSelection(builder).IsVisible());
    EXPECT_EQ(builder.GetLevels().at(0), 1);
    // Guns at level 1 differ from the country's level 3, so the sea attack value now starts with
    // the two-character mark.
    EXPECT_EQ(StatsColumn(builder, "sea_a").Mid(0, 2), CString("\xA7Y"));
    const CString older = Text(Selected(builder), "selected_ship_label");
    EXPECT_NE(older, newest);
    EXPECT_EQ(older.Find(CString("+*"), 0), -1) << "the level 1 model matches";

    Owner().posted.clear();
    builder.OnAccept();
    const auto orders = Posted<CConstructSingleUnitCommand>();
    ASSERT_EQ(orders.size(), 1u);
    // The first entry of the order's model is the armament level, which has to be the chosen 1 and
    // not the researched 3.
    EXPECT_EQ(orders[0]->GetBrigades().GetHeadData()->GetModel().GetHeadData(), 1);
    EXPECT_TRUE(orders[0]->IsValid()) << "an older level of a technology that may change";

    // Showing the builder again discards the level chosen for the previous order.
    builder.Show();
    builder.Refresh();
    EXPECT_EQ(builder.GetLevels().at(0), 3) << "reopening starts from the country's levels";
}

// The destroyer has three technologies, so valid indexes are 0 to 2. The tried values are just
// below the range, just above it and far outside.
TEST_F(ShipBuilderTest, TheModelSelectionOpensOnlyForAShipTechnology)
{
    ResearchDestroyerGuns();
    CShipBuilder& builder = OpenWith("destroyer");
    for (int index : {-1, 3, 99}) {
        builder.OpenModelSelection(index);
        // The open state is checked without a refresh, because it changes at the call itself; the
        // window's visibility, checked further down, follows at the next Refresh.
        EXPECT_FALSE(builder.IsModelSelectionOpen()) << index;
    }
    builder.OpenModelSelection(0);
    builder.OnModelSelectionBack();
    builder.Refresh();
    EXPECT_FALSE(ModelSelection(builder).IsVisible());
    // Opened again so that Reload has an open selection to close.
    builder.OpenModelSelection(0);
    builder.Reload();
    EXPECT_FALSE(builder.IsModelSelectionOpen());
}

} // namespace
