/*
 * Drives the air and brigade builders that open from the production screen. OpenBuilder opens one
 * by its button, ChooseFirstRow picks a type, and the plays then change the number of parallel
 * runs and the sorting. CheckAirBuilderSave depends on PlayAirBuilder having left its builder open
 * with three runs chosen, because it only accepts them and counts what reaches the save. The
 * brigade play also adds a modifier to Germany, which stays in the running game.
 */
#include "tests/screens/unittypebuilderscreens.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/airbuilder.h"
#include "source/views/brigadebuilder.h"
#include "source/views/productionview.h"
#include "tests/screens/productionscreen.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

// The builder opened by the screen's button; null when it did not open.
template <class TBuilder>
TBuilder* OpenBuilder(CScreenDriver& driver, const char* button, TBuilder& (CProductionView::*builder)() const)
{
    // The member pointer lets one helper serve both builders: the button opens the window and the
    // getter fetches the matching object. A hidden builder counts as not opened, so a click
    // without effect gives null.
    CProductionView* view = OpenProductionScreen(driver);
    if (view == nullptr || !driver.Click(FindWidget(view->GetMainWindow(), {button})))
        return nullptr;
    TBuilder& opened = (view->*builder)();
    return opened.IsVisible() ? &opened : nullptr;
}

// The first row's "select" clicked; the builder then has its type.
void ChooseFirstRow(CScreenDriver& driver, const CUnitTypeBuilder& builder)
{
    const CGuiListbox* queue = builder.GetWindow()->GetListbox("queue");
    ASSERT_NE(queue, nullptr);
    ASSERT_GT(queue->GetRowCount(), 0);
    const CGuiObject* select = FindWidget(queue->GetRows().GetHeadData()->GetWindow(), {"select"});
    ASSERT_TRUE(driver.Click(select));
    driver.Frames(2);
    // The row clicked is the head of the list box, so it must stand for the first listed type. The
    // row count was checked above, and at() throws on an empty list of types.
    ASSERT_EQ(builder.GetSelectedType(), builder.GetListedTypes().at(0));
}

} // namespace

void PlayAirBuilder(CScreenDriver& driver)
{
    CAirBuilder* builder = OpenBuilder(driver, "build_air_button", &CProductionView::GetAirBuilder);
    ASSERT_NE(builder, nullptr);
    ChooseFirstRow(driver, *builder);
    // Two clicks bring the count to the 3 expected below, so it has to start from one.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(driver.Click(FindWidget(builder->GetWindow(), {"parallell_plus"})));
    ASSERT_TRUE(driver.Click(FindWidget(builder->GetWindow(), {"sort_speed"})));
    driver.Frames(2);
    EXPECT_EQ(builder->GetParallel(), 3);
}

void CheckAirBuilderSave(CScreenDriver& driver)
{
    auto* view = driver.GetView<CProductionView>(CProductionView::kArea);
    ASSERT_NE(view, nullptr);
    CAirBuilder& builder = view->GetAirBuilder();
    // Saved before the accept, so constructions already under way can be subtracted.
    const std::string before = driver.SaveNow();
    ASSERT_TRUE(driver.Click(FindWidget(builder.GetWindow(), {"accept"})));
    EXPECT_FALSE(builder.IsVisible());
    const std::string after = driver.SaveAfterADay();
    // Each parallel run makes a block of its own: with 5 blocks before, 8 are expected after.
    EXPECT_EQ(CountSavedBlocks(after, "GER", "military_construction"),
              CountSavedBlocks(before, "GER", "military_construction") + 3);
}

void PlayBrigadeBuilder(CScreenDriver& driver)
{
    CBrigadeBuilder* builder = OpenBuilder(driver, "brig_attach", &CProductionView::GetBrigadeBuilder);
    ASSERT_NE(builder, nullptr);
    ChooseFirstRow(driver, *builder);
    ASSERT_TRUE(driver.Click(FindWidget(builder->GetWindow(), {"parallell_plus"})));
    const CInstantTextBox* manpower = builder->GetWindow()->GetInstantTextBox("mp_cost_value");
    const CCheckBox* reserves = builder->GetWindow()->GetCheckBox("as_reserves");
    ASSERT_NE(manpower, nullptr);
    ASSERT_NE(reserves, nullptr);
    // The sample's countries pay no reserve penalty at the start.
    CCountry& country = *LookupCountryTag("GER").GetCountry();
    // Gives the reserves a size penalty of -0.5. Without a modifier the manpower text could stay
    // the same when the box is ticked, and the last comparison would prove nothing.
    country.GetGlobalModifier().AddValue(
        CModifierEntry(CFixedPoint(-0.5f), GetModifierDefinition(kModifierReservesPenaltySize)));
    // Runs a frame after the modifier changed and before the text is kept for comparison.
    driver.Frames(1);
    // Held in a CString of its own for comparison with the text after the click.
    const CString activeManpower = manpower->GetText();
    ASSERT_TRUE(driver.Click(reserves));
    ASSERT_TRUE(driver.Click(FindWidget(builder->GetWindow(), {"sort_sof"})));
    driver.Frames(2);
    EXPECT_EQ(builder->GetParallel(), 2);
    EXPECT_TRUE(reserves->IsChecked());
    EXPECT_NE(manpower->GetText(), activeManpower);
}
