/*
 * Tests the top bar by changing the country, the pause or the selected panel and then reading the
 * bar's texts, button frames and visibility. Most changes show only after the bar's Update, which
 * the tests call by hand where a frame would do it in the game. Each test builds its bar with
 * MakeBar, so settings that matter at construction can be made first. Expected texts begin with a
 * colour code, R for red, Y for yellow and G for green.
 */
#include "source/views/topbar.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/textbox.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/views/outliner.h"
#include "tests/source/views/viewtest.h"

namespace
{

class TopBarTest : public CViewTest
{
protected:
    void TearDown() override
    {
        // The bar was built on Owner(), so it is destroyed before the base fixture is torn down.
        m_bar.reset();
        CViewTest::TearDown();
    }

    CCountry& Germany() const { return *LookupCountryTag("GER").GetCountry(); }

    // The day's expense of the goods becomes its income plus the excess.
    void SetBalance(int goods, int excessRaw)
    {
        CCountry& country = Germany();
        CFixedPoint excess;
        excess.SetRaw(excessRaw);
        // With an income of 5, an expense of 3 and an excess of 0.001, a usage of 2.001 is added
        // and the expense becomes 5.001.
        country.AddUsage(goods, country.GetDailyIncome(goods) - country.GetDailyExpense(goods) + excess);
    }

    void SetStock(int goods, int raw)
    {
        CFixedPoint amount;
        amount.SetRaw(raw);
        Germany().GetPool()->Set(goods, amount);
    }

    CString Text(const char* name) const { return m_bar->GetWindow()->GetTextBox(name)->GetText(); }
    int Frame(const char* name) const { return m_bar->GetWindow()->GetButton(name)->GetFrameOverride(); }

    void MakeBar()
    {
        m_bar = std::make_unique<CTopBar>(Owner());
        ASSERT_NE(m_bar->GetWindow(), nullptr);
        m_bar->Show();
    }

    std::unique_ptr<CTopBar> m_bar;
};

TEST_F(TopBarTest, StockpilesAreWholeUpTo99999AndThousandsAboveColouredByTheDaysBalance)
{
    MakeBar();
    struct Case
    {
        int stockRaw;
        int excessRaw;
        const char* shown;
    };
    // Stocks are in thousandths: 99999000 is 99999 and still written in full, while 100000500 is
    // just above the limit and becomes 100K. A single thousandth of excess is enough to change the
    // colour: more expense than income is red, less is green, and an even balance is yellow.
    const Case cases[] = {
        {99999000, 0, "\xA7Y" "99999"},
        {100000500, 1, "\xA7R" "100K"},
        {2500400, -1, "\xA7G" "2500"},
        {-1500000, 0, "\xA7Y" "-1500"},
    };
    for (const Case& c : cases) {
        SetStock(kGoodsMetal, c.stockRaw);
        // SetBalance starts from the current income and expense, so the usage added by an earlier
        // case does not disturb the next.
        SetBalance(kGoodsMetal, c.excessRaw);
        EXPECT_EQ(std::string(m_bar->FormatStockpile(Germany(), kGoodsMetal).GetCharPtr()), c.shown) << c.stockRaw;
    }
}

TEST_F(TopBarTest, TheCountersShowTheCountryAndTheDateIsWrittenOnlyWhenItChanges)
{
    MakeBar();
    CCountry& germany = Germany();
    germany.SetIndustry(40, 50);
    m_bar->Update();
    const std::string ic = Text("ic_number").GetCharPtr();
    // The second argument of SetIndustry is written first, so 40 and 50 appear as 50/40.
    EXPECT_NE(ic.find("/\xA7R" "50/40"), std::string::npos) << ic;
    EXPECT_FALSE(Text("DateText").IsEmpty());
    EXPECT_EQ(m_bar->GetShownDate(), GetCurrentGameState().GetDate());
    // The marker text survives the second Update only if the bar leaves the box alone while the
    // date is unchanged.
    m_bar->GetWindow()->GetTextBox("DateText")->SetText(CString("kept"));
    m_bar->Update();
    EXPECT_EQ(Text("DateText"), CString("kept"));
    EXPECT_EQ(Text("CountryName"), LookupCountryTag("GER").GetName());
}

TEST_F(TopBarTest, TheOfficerRatioIsRedBelowHalfYellowBelowNineTenthsElseGreen)
{
    MakeBar();
    CCountry& germany = Germany();
    struct Case
    {
        int officersRaw;
        const char* shown;
    };
    // The colour is chosen from the exact ratio and not from the rounded text. 499 officers of
    // 1000 are 49.9 percent, which reads 50% but is still red; 899 likewise reads 90% but stays
    // yellow.
    const Case cases[] = {{499000, "\xA7R" "50%"}, {500000, "\xA7Y" "50%"}, {899000, "\xA7Y" "90%"},
                          {900000, "\xA7G" "90%"}};
    germany.SetUnitTotals(germany.GetSubUnitCount(), CFixedPoint(1000));
    for (const Case& c : cases) {
        CFixedPoint target;
        target.SetRaw(c.officersRaw);
        // Officers can only be added here, so the difference to the target is added, which may be
        // negative.
        germany.AddOfficers(target - germany.GetOfficers());
        m_bar->Update();
        EXPECT_EQ(std::string(Text("leadership_number").GetCharPtr()), c.shown) << c.officersRaw;
    }
}

TEST_F(TopBarTest, TheSpeedIndicatorShowsThePauseAsFrameOneAndEachSpeedTwoFramesOn)
{
    MakeBar();
    Owner().paused = true;
    m_bar->Update();
    m_bar->UpdatePauseIndicator();
    EXPECT_EQ(Frame("speed_indicator"), 1);
    EXPECT_EQ(Frame("pause_bg"), 1);
    Owner().paused = false;
    m_bar->Update();
    m_bar->UpdatePauseIndicator();
    // Frame 1 is kept for the pause, so a speed of 3 shows as frame 5.
    EXPECT_EQ(Frame("speed_indicator"), GetCurrentGameState().GetClock().GetSpeed() + 2);
    EXPECT_EQ(Frame("pause_bg"), 2);
}

TEST_F(TopBarTest, ACountryViewClosesTheOutlinerAndReopensItUnlessThePlayerClosedItBefore)
{
    MakeBar();
    TButton* button = m_bar->GetWindow()->GetButton("topbar_outlinerbutton");
    // Closes the outliner if it starts open, so the toggle after this always opens it.
    if (m_bar->GetOutliner()->IsVisible())
        m_bar->ToggleOutliner();
    m_bar->ToggleOutliner();
    ASSERT_TRUE(m_bar->GetOutliner()->IsVisible());
    Owner().SelectPanel(1);
    m_bar->Update();
    EXPECT_FALSE(m_bar->GetOutliner()->IsVisible());
    EXPECT_FALSE(button->IsVisible());
    // Selecting the same panel again ends the country view, and the next Update has to bring the
    // outliner back.
    Owner().SelectPanel(1);
    m_bar->Update();
    EXPECT_TRUE(m_bar->GetOutliner()->IsVisible());
    EXPECT_TRUE(button->IsVisible());

    // This time the player closes the outliner before the view opens. The bar must remember that,
    // so only the button returns afterwards.
    m_bar->ToggleOutliner();
    Owner().SelectPanel(2);
    m_bar->Update();
    Owner().SelectPanel(2);
    m_bar->Update();
    EXPECT_FALSE(m_bar->GetOutliner()->IsVisible());
    EXPECT_TRUE(button->IsVisible());
}

TEST_F(TopBarTest, WithoutSpeedControlTheSpeedButtonsAreDisabled)
{
    // Has to be set before MakeBar, as no Update follows that could pass it on.
    Owner().speedControl = false;
    MakeBar();
    EXPECT_TRUE(m_bar->GetWindow()->GetButton("button_speedup")->IsDisabled());
    EXPECT_TRUE(m_bar->GetWindow()->GetButton("button_speeddown")->IsDisabled());
}

TEST_F(TopBarTest, TooltipsAnswerOnlyForTheBarsOwnWidgets)
{
    MakeBar();
    const CTextLine icon = m_bar->GetTooltipText(m_bar->GetWindow()->FindChild("icon_energy_small"));
    EXPECT_FALSE(icon.text.IsEmpty());
    EXPECT_FALSE(icon.second.IsEmpty());
    EXPECT_FALSE(m_bar->GetTooltipText(m_bar->GetWindow()->FindChild("dissent_number")).text.IsEmpty());
    // The date box lies in the bar's window but has no tooltip text here, and a null widget must
    // give an empty line too.
    EXPECT_TRUE(m_bar->GetTooltipText(m_bar->GetWindow()->FindChild("DateText")).text.IsEmpty());
    EXPECT_TRUE(m_bar->GetTooltipText(nullptr).text.IsEmpty());
}

} // namespace
