/*
 * Drives the production screen through its slider, transport confirmation, convoy windows and
 * automation arrow, and checks the outcome on the widgets and in saved games. Nearly all cases
 * enter through OpenProductionScreen, while the two save checks go on from what an earlier case
 * left behind. CheckProductionSave needs the slider dragged and the screen still open;
 * CheckProductionAutomationSave needs the arrow clicked. The slider on screen and its share in the
 * save are linked by the setting's place in the country's distribution.
 */
#include "tests/screens/productionscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/tokens/cid.h"
#include "source/ai/kovai.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/convoy.h"
#include "source/economy/distributeproduction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/confirmbuild.h"
#include "source/views/convoydetails.h"
#include "source/views/convoysettings.h"
#include "source/views/economyslider.h"
#include "source/views/convoyentry.h"
#include "source/views/productionview.h"
#include "source/views/topbar.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

// Positive, so the drag goes to the right and must raise the value.
constexpr int kDragPixels = 40;
// The confirmation is expected to begin at one run, so a single click on the plus button makes
// two.
constexpr int kParallelRuns = 2;

} // namespace

// Null covers three cases: the view does not exist, the top bar button could not be clicked, or
// the view is still hidden after the click. Other cases share this function, so a change here
// reaches the list and convoy cases too.
CProductionView* OpenProductionScreen(CScreenDriver& driver)
{
    auto* view = driver.GetView<CProductionView>(CProductionView::kArea);
    if (view == nullptr ||
        !driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_prod"})))
        return nullptr;
    return view->IsVisible() ? view : nullptr;
}

namespace
{

// The production slider is known by the type of its setting, not by its place or name, so
// reordering the sliders does not break the search.
const CEconomySlider* FindProductionSlider(const CProductionView& view)
{
    for (const auto* node = view.GetSliders().GetHead(); node; node = node->next) {
        if (dynamic_cast<const CDistributeProduction*>(&node->value->GetSetting()) != nullptr)
            return node->value;
    }
    return nullptr;
}

// The confirmation of transports, with one run more side by side.
void OrderTwoTransportRuns(CScreenDriver& driver, const CProductionView& view)
{
    ASSERT_TRUE(driver.Click(FindWidget(view.GetMainWindow(), {"convoy"})));
    ASSERT_NE(view.GetConfirmation(), nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(view.GetConfirmation()->GetWindow(), {"parallell_plus"})));
    // Checked here because CheckProductionSave expects exactly this many new construction blocks.
    ASSERT_EQ(view.GetConfirmation()->GetParallel(), kParallelRuns);
}

// The setting's place among the country's production sliders; -1 for none.
int FindSettingIndex(const CDistributionSetting& setting)
{
    const CArray<CDistributionSetting*>& settings = setting.GetCountry()->GetProductionDistribution();
    for (int index = 0; index < settings.GetSize(); ++index) {
        if (settings.GetAt(index) == &setting)
            return index;
    }
    return -1;
}

// The share of the slider in the country's saved distribution; -1 for none.
double SavedShare(const std::string& save, int index)
{
    const std::vector<std::string> shares = ReadSavedList(save, "GER", "distribution");
    if (index < 0 || index >= static_cast<int>(shares.size()))
        return -1.0;
    return CString(shares[static_cast<std::size_t>(index)].c_str()).ToDouble();
}

} // namespace

void PlayProductionScreen(CScreenDriver& driver)
{
    CProductionView* view = OpenProductionScreen(driver);
    ASSERT_NE(view, nullptr);
    const CEconomySlider* slider = FindProductionSlider(*view);
    ASSERT_NE(slider, nullptr);
    // Read before the drag, as the slider object is the same one afterwards and its value will
    // have changed.
    const float before = slider->GetValue();
    ASSERT_TRUE(driver.DragSlider(slider->GetWindow(), "actual_slider", kDragPixels));
    EXPECT_GT(slider->GetValue(), before);
}

// The others give way to the hundredth: the sum meets the total within
// the balancing's tolerance and the floats' rounding.
void PlaySliderGroup(CScreenDriver& driver)
{
    PlayProductionScreen(driver);
    // Gives the other sliders time to be rebalanced before their values are added up.
    driver.Frames(2);
    const CProductionView* view = driver.GetView<CProductionView>(CProductionView::kArea);
    ASSERT_NE(view, nullptr);
    float sum = 0.0f;
    // The sum takes in the dragged slider as well as the others, since together they share out the
    // country's IC.
    for (const auto* node = view->GetSliders().GetHead(); node; node = node->next)
        sum += node->value->GetValue();
    const CCountry* country = FindProductionSlider(*view)->GetSetting().GetCountry();
    // With a total of 100, a sum of 100.005 passes and one of 100.02 does not.
    EXPECT_NEAR(sum, static_cast<float>(country->GetTotalIC()), 0.01f) << "the others gave way";
}

void CheckProductionSave(CScreenDriver& driver)
{
    auto* view = driver.GetView<CProductionView>(CProductionView::kArea);
    const CEconomySlider* slider = FindProductionSlider(*view);
    ASSERT_NE(slider, nullptr);
    // Found once and used for both saves, so the two shares compared belong to the same slider.
    const int index = FindSettingIndex(slider->GetSetting());
    ASSERT_GE(index, 0);
    // Taken before the order is accepted, so the new transports are not in it. It comes after the
    // drag, so the share check at the end also relies on the new share reaching the saved
    // distribution later than this.
    const std::string before = driver.SaveNow();
    OrderTwoTransportRuns(driver, *view);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetConfirmation()->GetWindow(), {"accept"})));
    // The screen is closed before the day runs; the order and the share must last without it.
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"close_button"})));
    ASSERT_FALSE(view->IsVisible());
    const std::string after = driver.SaveAfterADay();
    EXPECT_EQ(CountSavedBlocks(after, "GER", "convoy_construction"),
              CountSavedBlocks(before, "GER", "convoy_construction") + kParallelRuns);
    // A strict comparison, so an unchanged share fails, and so does a share missing from both
    // saves, where -1 meets -1.
    EXPECT_GT(SavedShare(after, index), SavedShare(before, index));
}

void PlayBuildConfirmation(CScreenDriver& driver)
{
    CProductionView* view = OpenProductionScreen(driver);
    ASSERT_NE(view, nullptr);
    // Stops short of accepting, so the confirmation stays open and nothing is ordered.
    OrderTwoTransportRuns(driver, *view);
    EXPECT_TRUE(view->GetConfirmation()->IsVisible());
}

void PlayConvoyWindows(CScreenDriver& driver)
{
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    const CList<int>& provinces = germany.GetControlledProvinces();
    // The convoy runs between the first two controlled provinces, so a country with fewer than two
    // could not supply both ends.
    ASSERT_GE(provinces.GetSize(), 2);
    CProvince* from = GetCurrentGameState().GetProvince(provinces.GetHead()->value);
    CProvince* to = GetCurrentGameState().GetProvince(provinces.GetHead()->next->value);
    // The sample starts without convoys: the case makes one, as a game
    // would have made it before.
    CConvoy* convoy = germany.CreateConvoy(CID::New(), *from, *to, 0, 0, false);
    ASSERT_NE(convoy, nullptr);
    // Opened after the convoy is made, so that its row can be expected in the list.
    CProductionView* view = OpenProductionScreen(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"convoy_button"})));
    EXPECT_TRUE(view->GetConvoySettings().IsVisible());
    const CGuiListbox* convoys = view->GetMainWindow()->GetListbox("convoy_queue");
    ASSERT_NE(convoys, nullptr);
    // Exactly one row, so the first row must be the convoy made above and no search is needed.
    ASSERT_EQ(convoys->GetRowCount(), 1);
    const auto* row = dynamic_cast<const CConvoyEntry*>(convoys->GetRows().GetHead()->value);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(row->GetWindow(), {"select"})));
    EXPECT_TRUE(view->GetConvoyDetails().IsVisible());
}

void PlayProductionAutomation(CScreenDriver& driver)
{
    CProductionView* view = OpenProductionScreen(driver);
    ASSERT_NE(view, nullptr);
    // Only the click is made here; its effect on the AI and the save is checked by
    // CheckProductionAutomationSave.
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"mode_arrow_right"})));
    driver.Frames(2);
}

void CheckProductionAutomationSave(CScreenDriver& driver)
{
    // The day passes inside this call, so the AI's minister is looked at after it, not before.
    const std::string save = driver.SaveAfterADay();
    const CKovAI* ai = LookupCountryTag("GER").GetCountry()->GetAI();
    ASSERT_NE(ai, nullptr);
    EXPECT_NE(ai->GetProductionMinister(), nullptr);
    const std::vector<std::string> automation = ReadSavedTopLevelList(save, "ai");
    // The list is indexed by the view's area number, so it must be longer than that number: an
    // area of 3 would need at least 4 entries.
    ASSERT_GT(automation.size(), static_cast<std::size_t>(CProductionView::kArea));
    EXPECT_EQ(automation[CProductionView::kArea], "1");
}
