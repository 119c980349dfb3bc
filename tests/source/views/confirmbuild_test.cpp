/*
 * Checks the window that confirms a production order: its cost and time texts, the limits of its
 * two counters, the light that rates free capacity, and what accepting or cancelling does. The
 * production view opens and owns the confirmation. Its buttons change the counts, and Refresh
 * writes texts and button states and returns true once the window is finished. The production view
 * then drops it on its own next Refresh.
 */
#include "source/views/confirmbuild.h"

#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/economy/productioncommands.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

class ConfirmBuildTest : public ProductionViewTest
{
protected:
    // Any kind other than kEscorts opens the convoy confirmation. The result belongs to m_view, so
    // the reference is good only until the view drops or replaces it.
    CConfirmBuild& Open(int kind)
    {
        ShowAndRefresh();
        kind == CConfirmBuild::kEscorts ? m_view->OpenEscortConfirm() : m_view->OpenConvoyConfirm();
        return *m_view->GetConfirmation();
    }
    static CString Text(const CConfirmBuild& confirm, const char* name)
    {
        return confirm.GetWindow()->GetInstantTextBox(name)->GetText();
    }
    static bool Disabled(const CConfirmBuild& confirm, const char* name)
    {
        return confirm.GetWindow()->GetButton(name)->IsDisabled();
    }
    // Fetched from the localisation, so the expected text follows the language in use.
    static CString Days() { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"); }
};

TEST_F(ConfirmBuildTest, SerialUnitsAddUpInTimeAndParallelRunsInCost)
{
    // Serial units are built one after another and multiply the time: 3 x 10 days is 30 at an
    // unchanged cost of 1.00. Parallel runs multiply the cost: 4 x 0.5 is 2.00, still in 10 days.
    // The last case shows that part of a day is cut off, 7.5 becoming 7.
    struct Case
    {
        const char* cost;
        const char* time;
        int serial;
        int parallel;
        const char* costText;
        const char* timeDays;
    };
    const Case cases[] = {
        {"1", "10", 3, 1, "1.00", "30"},
        {"0.5", "10", 1, 4, "2.00", "10"},
        {"1", "7.5", 1, 1, "1.00", "7"},
    };
    for (const Case& c : cases) {
        // Set before the window opens, so that its figures come from this case.
        SetEconomyDefines({{kConvoyBuildCost, c.cost}, {kConvoyBuildTime, c.time}});
        CConfirmBuild& confirm = Open(CConfirmBuild::kTransports);
        // Both counts start at 1, so a count of n takes n - 1 presses.
        for (int step = 1; step < c.serial; ++step)
            confirm.IncreaseSerial();
        for (int step = 1; step < c.parallel; ++step)
            confirm.IncreaseParallel();
        EXPECT_FALSE(confirm.Refresh());
        EXPECT_EQ(Text(confirm, "ic_cost_value"), CString(c.costText)) << c.cost;
        EXPECT_EQ(Text(confirm, "build_time_value"), CString(c.timeDays) + " " + Days()) << c.time;
        // Widget names are looked up as the layout spells them, here and for the plus and minus
        // buttons, so the uneven spellings must stay.
        EXPECT_EQ(Text(confirm, "paralell_value"), CString::FromInt(c.parallel));
    }
}

TEST_F(ConfirmBuildTest, TheCountsRunFromOneToNinetyNine)
{
    CConfirmBuild& confirm = Open(CConfirmBuild::kEscorts);
    confirm.Refresh();
    EXPECT_TRUE(Disabled(confirm, "parallel_minus"));
    EXPECT_TRUE(Disabled(confirm, "serial_minus"));
    EXPECT_FALSE(Disabled(confirm, "parallell_plus"));
    EXPECT_FALSE(Disabled(confirm, "serial_plus"));
    // Starting from 1, kMaxCount - 1 presses reach the limit exactly.
    for (int step = 1; step < CConfirmBuild::kMaxCount; ++step) {
        confirm.IncreaseSerial();
        confirm.IncreaseParallel();
    }
    // The button states follow the counts at the next Refresh, not at the press.
    confirm.Refresh();
    EXPECT_TRUE(Disabled(confirm, "parallell_plus"));
    EXPECT_TRUE(Disabled(confirm, "serial_plus"));
    EXPECT_FALSE(Disabled(confirm, "parallel_minus"));
}

// Light 0 means the cost fits into what is free, the exact fit included: 25 + 5 = 30. One
// thousandth more gives 1. With nothing free the light is 2, whatever the cost, even 0.
TEST(BuildLightTest, FreeProductionICDecidesTheLight)
{
    struct Case
    {
        // In thousandths, so 25000 is 25 IC.
        std::int64_t used;
        std::int64_t cost;
        int light;
    };
    // 100 IC, 30 % to production: 30 IC.
    const Case cases[] = {{25000, 5000, 0}, {25000, 5001, 1}, {30000, 1, 2}, {31000, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(GetBuildLight(100, 30000, c.used, c.cost), c.light) << c.used << " " << c.cost;
}

TEST_F(ConfirmBuildTest, AcceptPostsOneCommandARunAndCancelNothing)
{
    CConfirmBuild& confirm = Open(CConfirmBuild::kTransports);
    // Cleared so that commands posted before this point do not count.
    Owner().posted.clear();
    confirm.IncreaseParallel();
    confirm.IncreaseParallel();
    confirm.IncreaseSerial();
    confirm.OnAccept();
    const auto orders = Posted<CConstructConvoyCommand>();
    // Two presses make three parallel runs and so three commands. The second serial unit adds no
    // command.
    ASSERT_EQ(orders.size(), 3u);
    for (CConstructConvoyCommand* order : orders) {
        EXPECT_EQ(order->GetActingCountryIndex(), LookupCountryTag("GER").GetIndex());
        EXPECT_TRUE(order->IsValid());
    }
    // True means finished here, the opposite of a view that reports true while it stays. After the
    // next line confirm refers to a window that is gone.
    EXPECT_TRUE(confirm.Refresh());
    m_view->Refresh();
    EXPECT_EQ(m_view->GetConfirmation(), nullptr);

    CConfirmBuild& cancelled = Open(CConfirmBuild::kEscorts);
    Owner().posted.clear();
    cancelled.OnCancel();
    // Cancelling finishes the window the same way as accepting, but without posting.
    EXPECT_TRUE(cancelled.Refresh());
    EXPECT_TRUE(Owner().posted.empty());
}

TEST_F(ConfirmBuildTest, ABuildingButtonOpensItsConfirmationWithItsPicture)
{
    ShowAndRefresh();
    auto* button = dynamic_cast<CButton*>(Main().GetButton("rocket_test_site"));
    ASSERT_NE(button, nullptr);
    m_view->OpenBuildingConfirm(button);
    ASSERT_NE(m_view->GetConfirmation(), nullptr);
    // The reference outlives the Refresh below because the window has been neither accepted nor
    // cancelled.
    const CFixedWindow& window = *m_view->GetConfirmation()->GetWindow();
    EXPECT_TRUE(window.GetIcon("photo")->IsVisible());
    EXPECT_FALSE(window.GetInstantTextBox("label")->GetText().IsEmpty());
    m_view->Refresh();
    EXPECT_TRUE(window.GetIcon("on_complete_icon")->IsVisible());
}

} // namespace
