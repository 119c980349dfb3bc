/*
 * Tests the two windows in which a player picks an air or brigade type and orders it. A test opens
 * a builder through the production view, drives it by calling its handlers directly, and calls
 * Refresh so that texts and button states catch up. Accepting posts commands to the owner; the
 * tests fetch these, execute them by hand and look at Germany's production queue. Expected costs
 * are computed from the same current definition of a type that the country would build, so no test
 * depends on fixed unit data.
 */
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
#include "source/economy/technologystatus.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdatabase.h"
#include "source/views/airbuilder.h"
#include "source/views/airentries.h"
#include "source/views/brigadebuilder.h"
#include "source/views/brigadeentries.h"
#include "source/views/buildcounts.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

class UnitTypeBuilderTest : public ProductionViewTest
{
protected:
    // Manpower is granted first, because too little of it disables accept. The production view has
    // to be shown before it can open the builder, and the Refresh fills the window.
    CAirBuilder& OpenAir()
    {
        Germany().SetManpower(CFixedPoint(1000));
        ShowAndRefresh();
        m_view->OpenAirBuilder();
        m_view->GetAirBuilder().Refresh();
        return m_view->GetAirBuilder();
    }
    CBrigadeBuilder& OpenBrigades()
    {
        Germany().SetManpower(CFixedPoint(1000));
        ShowAndRefresh();
        m_view->OpenBrigadeBuilder();
        m_view->GetBrigadeBuilder().Refresh();
        return m_view->GetBrigadeBuilder();
    }
    // The result is dereferenced unchecked, so the key must exist in the database.
    static const CSubUnitDefinition& Type(const std::string& key) { return *GetSubUnitDataBase().GetSubUnit(key.c_str()); }
    static CString Text(const CFixedWindow& window, const char* name) { return window.GetInstantTextBox(name)->GetText(); }
    static CString Days() { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"); }
    static bool IsDisabled(const CUnitTypeBuilder& builder, const char* name)
    {
        return builder.GetWindow()->GetButton(name)->IsDisabled();
    }
    static std::vector<std::string> Keys(const CUnitTypeBuilder& builder)
    {
        std::vector<std::string> keys;
        for (const CSubUnitDefinition* type : builder.GetListedTypes())
            keys.emplace_back(type->GetKey().GetString());
        return keys;
    }
    // The handler gets the button itself, whichever it is, so a test can also press one that does
    // not sort.
    static void Press(CUnitTypeBuilder& builder, const char* name)
    {
        builder.OnSortButton(dynamic_cast<CButton*>(builder.GetWindow()->GetButton(name)));
    }
    // Reads the statistic from the country's current definition, not the plain type, since
    // technology can change it. The level sum is an output that matters for costs and is ignored
    // here.
    static CFixedPoint Current(const std::string& key, ESubUnitStatistic statistic)
    {
        int levelSum = 0;
        return CreateCurrentDefinition(Germany(), Type(key), levelSum)->GetStatistic(statistic);
    }
    static int Priority(const std::string& key) { return Type(key).GetPriority(); }
    // Each neighbour pair ordered by the value; ties in database order.
    template <class TValue>
    static void ExpectOrdered(const std::vector<std::string>& keys, TValue value, bool largestFirst)
    {
        // Starts at the second key, so a list of none or one passes without a check; callers that
        // care about the size test it themselves.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const auto before = value(keys[i - 1]);
            const auto after = value(keys[i]);
            EXPECT_TRUE(largestFirst ? before >= after : before <= after) << keys[i - 1] << " " << keys[i];
            // Ties rise by database index in both directions, so a descending sort may not be made
            // by reversing an ascending one.
            if (before == after) {
                EXPECT_LT(Type(keys[i - 1]).GetIndex(), Type(keys[i]).GetIndex()) << keys[i];
            }
        }
    }
    // The order's cost of one unit, for the row's or the order's texts.
    static CUnitCosts UnitCosts(const std::string& key, bool reserve)
    {
        // CreateCurrentDefinition fills this in, so it must run before the cost and time calls
        // that read it.
        int levelSum = 0;
        const auto current = CreateCurrentDefinition(Germany(), Type(key), levelSum);
        // All three are brought to thousandths: the build time is in whole days, so it is
        // multiplied by 1000, after widening so that the product cannot overflow an int. Time
        // takes no reserve flag, unlike the other two.
        return {Germany().GetBuildCostIC(*current, levelSum, reserve).GetRaw(),
                Germany().GetBuildCostMP(*current, reserve),
                static_cast<std::int64_t>(Germany().GetBuildTime(*current, levelSum)) * 1000};
    }
    static CString Decimals(std::int64_t raw) { return CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(raw), 2); }
};

TEST_F(UnitTypeBuilderTest, TheAirListHoldsOnlyBuildableAirTypesGermanyHas)
{
    CAirBuilder& builder = OpenAir();
    const std::vector<std::string> keys = Keys(builder);
    // Guards the loop below, which would pass on an empty list.
    ASSERT_GE(keys.size(), 2u);
    for (const std::string& key : keys) {
        EXPECT_TRUE(Type(key).IsAir()) << key;
        EXPECT_TRUE(Type(key).IsBuildable()) << key;
        EXPECT_TRUE(Germany().GetTechnologyStatus().IsUnitAvailable(Type(key))) << key;
    }
    EXPECT_EQ(builder.GetWindow()->GetListbox("queue")->GetRowCount(), static_cast<int>(keys.size()));
}

TEST_F(UnitTypeBuilderTest, WithoutATypeNothingIsOrdered)
{
    CAirBuilder& builder = OpenAir();
    const CFixedWindow& window = *builder.GetWindow();
    EXPECT_TRUE(IsDisabled(builder, "accept"));
    // With no type chosen the totals are still written out as zeros, not left blank.
    EXPECT_EQ(Text(window, "ic_cost_value"), CString("0.00"));
    EXPECT_EQ(Text(window, "mp_cost_value"), CString("0.00"));
    EXPECT_EQ(Text(window, "build_time_value"), CString("0 ") + Days());
    // Drops commands posted while the window was opening, so that what follows counts only the
    // orders from accept.
    Owner().posted.clear();
    // The call goes past the disabled button, so the handler itself must refuse to order without a
    // type.
    builder.OnAccept();
    EXPECT_TRUE(Owner().posted.empty());
}

// Parallel runs are separate orders of the serial count each; the totals
// multiply one wing's costs accordingly, and the order reaches the queue.
TEST_F(UnitTypeBuilderTest, ThreeParallelRunsOfTwoWingsAreThreeOrders)
{
    CAirBuilder& builder = OpenAir();
    const std::string key = Keys(builder).at(0);
    builder.SelectType(Type(key));
    // Both counts start at 1, so two presses make three parallel runs and one press makes two in
    // series.
    builder.OnParallelPlus();
    builder.OnParallelPlus();
    builder.OnSerialPlus();
    builder.Refresh();
    const CUnitCosts one = UnitCosts(key, false);
    const CFixedWindow& window = *builder.GetWindow();
    // Runs side by side add up in IC, but those in series follow one another, so the factor is 3,
    // not 6.
    EXPECT_EQ(Text(window, "ic_cost_value"), Decimals(3 * one.ic));
    // Manpower is needed for every wing: 3 runs of 2 make 6.
    EXPECT_EQ(Text(window, "mp_cost_value"), Decimals(6 * one.manpower.GetRaw()));
    // Only the serial count lengthens the time. The value is in thousandths, so 100 days would be
    // 2 * 100000 / 1000 = 200.
    EXPECT_EQ(Text(window, "build_time_value"), CString::FromInt(static_cast<int>(2 * one.time / 1000)) + " " + Days());
    EXPECT_EQ(Text(window, "paralell_value"), CString("3"));
    EXPECT_EQ(Text(window, "serial_value"), CString("2"));
    EXPECT_FALSE(IsDisabled(builder, "accept"));

    Owner().posted.clear();
    // The queue may already hold items, so the final check compares with this size.
    const int queued = Germany().GetProductionQueue().GetSize();
    builder.OnAccept();
    const auto orders = Posted<CConstructUnitCommand>();
    ASSERT_EQ(orders.size(), 3u);
    for (CConstructUnitCommand* order : orders) {
        ASSERT_TRUE(order->IsValid());
        ASSERT_EQ(order->GetBrigades().GetSize(), 1);
        EXPECT_EQ(order->GetBrigades().GetHeadData()->GetType(), &Type(key));
        order->Execute();
        // Each executed order appends its item, so the tail is the one just added; that is why it
        // is read inside the loop.
        const auto* item = dynamic_cast<const CMilitaryConstruction*>(Germany().GetProductionQueue().GetTailData());
        ASSERT_NE(item, nullptr);
        // The serial count travels as the size of the item, while the parallel count became
        // separate orders.
        EXPECT_EQ(item->GetSize(), 2);
        EXPECT_FALSE(item->IsReserve());
        EXPECT_EQ(item->GetBuilder(), Germany().GetCountryTag());
    }
    EXPECT_EQ(Germany().GetProductionQueue().GetSize(), queued + 3);
    // Accepting closes the window but keeps the type and the counts.
    EXPECT_FALSE(builder.IsVisible());
    EXPECT_EQ(builder.GetSelectedType(), &Type(key)) << "kept for the next opening";
    EXPECT_EQ(builder.GetParallel(), 3);
}

TEST_F(UnitTypeBuilderTest, CountsStayWithinOneToNinetyNine)
{
    CAirBuilder& builder = OpenAir();
    EXPECT_TRUE(IsDisabled(builder, "parallel_minus"));
    EXPECT_TRUE(IsDisabled(builder, "serial_minus"));
    // The loop ends only when the button is disabled, so each press needs a Refresh to bring its
    // state up to date. Starting at 1, it takes 98 presses to reach 99.
    while (!IsDisabled(builder, "parallell_plus")) {
        builder.OnParallelPlus();
        builder.Refresh();
    }
    EXPECT_EQ(builder.GetParallel(), 99);
    EXPECT_FALSE(IsDisabled(builder, "parallel_minus"));
    // The two counts have separate limits: one at its top leaves the other free to grow.
    EXPECT_FALSE(IsDisabled(builder, "serial_plus"));
}

TEST_F(UnitTypeBuilderTest, TooLittleManpowerDisablesAcceptFromTheNextFrame)
{
    CAirBuilder& builder = OpenAir();
    builder.SelectType(Type(Keys(builder).at(0)));
    builder.Refresh();
    EXPECT_FALSE(IsDisabled(builder, "accept"));
    // The chosen type stays as it was, so manpower alone decides the change of the button.
    Germany().SetManpower(CFixedPoint());
    builder.Refresh();
    EXPECT_TRUE(IsDisabled(builder, "accept"));
}

// The panel shows the type's components with the player's model names.
TEST_F(UnitTypeBuilderTest, TheChosenWingShowsItsComponents)
{
    CAirBuilder& builder = OpenAir();
    const std::string key = Keys(builder).at(0);
    builder.SelectType(Type(key));
    builder.Refresh();
    const auto* selected = dynamic_cast<CFixedWindow*>(builder.GetWindow()->GetWindow(CString("selected_air_window")));
    ASSERT_NE(selected, nullptr);
    const CGuiListbox& components = *selected->GetListbox("selected_plane_desc_list");
    // One row stands for each technology the type lists.
    EXPECT_EQ(components.GetRowCount(), Type(key).GetTechnologies().GetSize());
    EXPECT_FALSE(Text(*selected, "selected_plane_label").IsEmpty());
    EXPECT_TRUE(builder.GetWindow()->GetIcon("on_complete_icon")->IsVisible());
}

TEST_F(UnitTypeBuilderTest, AirSortsAlternateAndKeepTiesInDatabaseOrder)
{
    CAirBuilder& builder = OpenAir();
    const std::vector<std::string> opened = Keys(builder);
    ExpectOrdered(opened, Priority, true);
    Press(builder, "sort_prio");
    // The window opens sorted by priority, largest first, and the first press asks for that same
    // order; only the second turns it round.
    EXPECT_EQ(Keys(builder), opened) << "the first press keeps the order";
    Press(builder, "sort_prio");
    ExpectOrdered(Keys(builder), Priority, false);

    auto speed = [](const std::string& key) { return Current(key, kStatMaximumSpeed); };
    Press(builder, "sort_speed");
    ExpectOrdered(Keys(builder), speed, true);
    Press(builder, "sort_range");
    ExpectOrdered(Keys(builder), [](const std::string& key) { return Current(key, kStatRange); }, true);
    // Each button remembers its own direction: speed was last shown largest first, and the press
    // on range in between does not reset that, so this one gives the smallest first.
    Press(builder, "sort_speed");
    ExpectOrdered(Keys(builder), speed, false);

    const std::vector<std::string> before = Keys(builder);
    // This button is in the same window but has no sort attached, so the list must stay untouched.
    Press(builder, "accept");
    EXPECT_EQ(Keys(builder), before) << "no comparator for the name";
}

TEST_F(UnitTypeBuilderTest, BrigadeSortsAlwaysListTheLargestFirst)
{
    CBrigadeBuilder& builder = OpenBrigades();
    for (const std::string& key : Keys(builder)) {
        EXPECT_TRUE(Type(key).IsRegiment()) << key;
        EXPECT_TRUE(Type(key).IsBuildable()) << key;
    }
    auto strength = [](const std::string& key) { return Current(key, kStatMaxStrength); };
    Press(builder, "sort_str");
    const std::vector<std::string> first = Keys(builder);
    ExpectOrdered(first, strength, true);
    Press(builder, "sort_str");
    // Unlike in the air window, a second press here does not reverse the list.
    EXPECT_EQ(Keys(builder), first);
    Press(builder, "sort_sof");
    ExpectOrdered(Keys(builder), [](const std::string& key) { return Current(key, kStatSoftness); }, true);
}

// The box changes the order's costs, not the rows', and goes with the order.
TEST_F(UnitTypeBuilderTest, ReservesChangeTheTotalsAndTheOrders)
{
    CBrigadeBuilder& builder = OpenBrigades();
    const std::string key = Keys(builder).at(0);
    // Makes the manpower of a reserve order differ from a normal one; the assertion below confirms
    // it, since equal values would let the later checks pass without the box having any effect.
    Germany().GetGlobalModifier().AddValue(
        CModifierEntry(CFixedPoint(-0.5f), GetModifierDefinition(kModifierReservesPenaltySize)));
    ASSERT_NE(UnitCosts(key, true).manpower, UnitCosts(key, false).manpower);
    builder.SelectType(Type(key));
    builder.Refresh();
    const CFixedWindow& window = *builder.GetWindow();
    // The reference is held across later refreshes, so these must not rebuild the rows.
    const CFixedWindow& row = *builder.GetWindow()->GetListbox("queue")->GetRows().GetHeadData()->GetWindow();
    const CString rowIc = Text(row, "ic");
    EXPECT_EQ(Text(window, "mp_cost_value"), Decimals(UnitCosts(key, false).manpower.GetRaw()));

    CCheckBox& reserves = *window.GetCheckBox("as_reserves");
    reserves.SetChecked();
    // Checking the box by code does not stand in for a click, so the handler is called by hand as
    // well.
    builder.OnReservesToggled();
    builder.Refresh();
    EXPECT_EQ(Text(window, "ic_cost_value"), Decimals(UnitCosts(key, true).ic));
    EXPECT_EQ(Text(window, "mp_cost_value"), Decimals(UnitCosts(key, true).manpower.GetRaw()));
    // The row shows the type's own cost and must not move with the box.
    EXPECT_EQ(Text(row, "ic"), rowIc);

    Owner().posted.clear();
    builder.OnAccept();
    const auto orders = Posted<CConstructUnitCommand>();
    ASSERT_EQ(orders.size(), 1u);
    ASSERT_TRUE(orders[0]->IsValid());
    orders[0]->Execute();
    const auto* item = dynamic_cast<const CMilitaryConstruction*>(Germany().GetProductionQueue().GetTailData());
    ASSERT_NE(item, nullptr);
    // The choice has to travel from the box through the command into the queue item.
    EXPECT_TRUE(item->IsReserve());
}

TEST_F(UnitTypeBuilderTest, WithoutATypeTheBrigadePanelIsEmpty)
{
    CBrigadeBuilder& builder = OpenBrigades();
    const auto* selected =
        dynamic_cast<CFixedWindow*>(builder.GetWindow()->GetWindow(CString("selected_brigade_window")));
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(Text(*selected, "selected_brigade_label").IsEmpty());
    EXPECT_TRUE(Text(*selected, "selected_brigade_description").IsEmpty());
    EXPECT_TRUE(IsDisabled(builder, "accept"));

    builder.SelectType(Type(Keys(builder).at(0)));
    builder.Refresh();
    // The texts were empty because nothing was chosen, not because the widget is never filled.
    EXPECT_FALSE(Text(*selected, "selected_brigade_description").IsEmpty());
}

TEST_F(UnitTypeBuilderTest, SortButtonsAnswerWithTheirTwoTexts)
{
    struct Case
    {
        bool air;
        const char* button;
        const char* first;
        const char* second;
    };
    // The same button name can have different texts in the two builders, as sort_speed shows, so
    // each case says which window it means.
    const Case cases[] = {
        {true, "sort_speed", "BUILD_SSPEED_IRO", "BUILD_SSPEED_DRO"},
        {true, "sort_soft_a", "BUILD_SA_IRO", "BUILD_SA_DRO"},
        {false, "sort_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
        {false, "sort_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    };
    for (const Case& c : cases) {
        // The cast gives both branches the common base type, so the conditional yields a reference
        // to the open builder without a copy.
        CUnitTypeBuilder& builder = c.air ? static_cast<CUnitTypeBuilder&>(OpenAir()) : OpenBrigades();
        const CTextLine line = builder.GetTooltip(builder.GetWindow()->FindChild(c.button));
        EXPECT_EQ(line.text, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), c.first)) << c.button;
        EXPECT_EQ(line.second, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), c.second)) << c.button;
        // The accept button is not a sort button, so its tooltip text must come out empty.
        EXPECT_TRUE(builder.GetTooltip(builder.GetWindow()->FindChild("accept")).text.IsEmpty());
    }
}

TEST_F(UnitTypeBuilderTest, ARowShowsSoftnessAsAPercentage)
{
    // Raw values are thousandths, so 800 is 0.8 and shows as 80%.
    EXPECT_EQ(FormatSoftnessPercent(CFixedPoint::FromRawSaturated(800)), CString("80%"));
}

// A peer may name any type: one not buildable, or one the country has not
// got, is refused.
TEST_F(UnitTypeBuilderTest, AnOrderOfATypeGermanyCannotBuildIsRefused)
{
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    const CSubUnitDefinition* lacking = nullptr;
    const CSubUnitDefinition* unbuildable = nullptr;
    for (int index = 0; index < database.GetCount(); ++index) {
        const CSubUnitDefinition* type = database.GetByIndex(index);
        // Only regiments are considered, so that a refusal below comes from the missing permission
        // to build and not from the kind of unit.
        if (!type->IsRegiment())
            continue;
        // Buildability is asked first, so a type that counts as lacking is one that could be built
        // if the country had it.
        if (!type->IsBuildable())
            unbuildable = type;
        else if (!Germany().GetTechnologyStatus().IsUnitAvailable(*type) && lacking == nullptr)
            lacking = type;
    }
    // If the database offered no example of either kind, the loop below would have nothing to
    // refuse.
    ASSERT_NE(lacking, nullptr);
    ASSERT_NE(unbuildable, nullptr);
    const CSubUnitDefinition* buildable = GetSubUnitDataBase().GetSubUnit("infantry_brigade");
    ASSERT_TRUE(Germany().GetTechnologyStatus().IsUnitAvailable(*buildable));
    // The orders are alike in all but the type, so the type alone explains a different answer.
    for (const CSubUnitDefinition* type : {buildable, lacking, unbuildable}) {
        CList<const CSubUnitDefinition*> types;
        types.AddTail(type);
        CConstructUnitCommand order(Germany().GetCountryTag(), types, Germany().GetCapital(), 1, false, CCountryTag(),
                                    CID());
        EXPECT_EQ(order.IsValid(), type == buildable) << type->GetKey().GetString();
    }
}

} // namespace

namespace
{

// The light of an order against the free IC, both in thousandths.
TEST(BuildLightTest, GreenWhenCoveredOrangeWhileSomeIsFreeElseRed)
{
    struct Case
    {
        std::int64_t freeIc;
        std::int64_t cost;
        int light;
    };
    // Light 0 needs free IC of at least the cost, so 5000 against 5000 passes while 4999 gives 1.
    // Light 2 begins at zero free IC, and a negative amount gives 2 even for a cost of 0, as -10
    // does not cover it.
    const Case cases[] = {{5000, 5000, 0}, {6000, 5000, 0}, {4999, 5000, 1}, {1, 5000, 1}, {0, 5000, 2}, {-10, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(GetFreeICLight(c.freeIc, c.cost), c.light) << c.freeIc << " " << c.cost;
}

} // namespace
