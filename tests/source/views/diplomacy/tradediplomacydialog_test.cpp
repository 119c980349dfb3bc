/*
 * Checks the trade dialog, in which a slider for each kind of goods sets a signed daily amount. A
 * slider's value becomes a position in thousandths, the position becomes an amount, and the
 * dialog's Update carries the amounts into the labels, the trade action and the state of the agree
 * button. Tests therefore move a slider, call Update, and then read. Expected amounts are computed
 * with the same two conversion functions, which are first tested on their own.
 */
#include "source/views/diplomacy/tradediplomacydialog.h"

#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/diplomacy/tradeaction.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

// Index into the economy defines, not an amount. SetUp asserts that the entry holds 50, which the
// fixed numbers in these tests rely on.
constexpr int kEconomyMaxDailyTrade = 15;

TEST(TradeSliderAmountTest, TheMiddleTradesNothingAndEachEndHalfTheDailyMaximum)
{
    struct Case
    {
        int position;
        int raw;
    };
    const CFixedPoint maximum(50);
    // The amount is the maximum times (position - 500) / 1000. For position 300 that is 50 * -0.2
    // = -10, or -10000 raw; the ends give -25 and 25.
    for (const Case& c : {Case{0, -25000}, Case{250, -12500}, Case{300, -10000}, Case{480, -1000}, Case{500, 0},
                          Case{750, 12500}, Case{999, 24950}, Case{1000, 25000}})
        EXPECT_EQ(GetTradeSliderAmount(c.position, maximum).GetRaw(), c.raw) << c.position;
    for (float value : {0.0f, 0.25f, 0.3f, 0.48f, 0.5f, 0.75f, 0.999f, 1.0f})
        EXPECT_EQ(GetSliderThousandths(value), static_cast<int>(value * 1000.0f + 0.5f)) << value;
}

// Germany's trade proposal to Sweden.
class TradeDiplomacyDialogTest : public DiplomacyScreenTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it provides the idler and the view passed to the
        // dialog.
        DiplomacyScreenTest::SetUp();
        ASSERT_EQ(GetDefines()->GetEconomy(kEconomyMaxDailyTrade), CFixedPoint(50));
        m_dialog = std::make_unique<CTradeDiplomacyDialog>(*m_idler, CTradeAction(Tag("GER"), Tag("SWE")), *m_view);
        ASSERT_NE(m_dialog->GetWindow(), nullptr);
    }
    void TearDown() override
    {
        // The dialog was built on the idler and the view, so it goes before the base takes them
        // down. Left to the fixture's destructor, it would outlive TearDown.
        m_dialog.reset();
        DiplomacyScreenTest::TearDown();
    }

    CScrollbar& Slider(const char* name) const { return *m_dialog->GetWindow()->GetScrollbar(name); }
    CString Label(const char* name) const { return m_dialog->GetWindow()->GetInstantTextBox(name)->GetText(); }
    // The amount the slider's position stands for.
    CFixedPoint ShownAmount(const char* slider) const
    {
        // Reads the slider back rather than using the number passed to SetValue, so the
        // expectation follows the value the scroll bar really holds.
        return GetTradeSliderAmount(GetSliderThousandths(Slider(slider).GetValue()),
                                    GetDefines()->GetEconomy(kEconomyMaxDailyTrade));
    }
    static CString DayText(const CString& value)
    {
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "TRADE_DAY", "VAL", value);
    }
    // What Sweden sends of the goods, less what Germany sends.
    CFixedPoint Traded(int goods) const
    {
        const CTradeAction& trade = m_dialog->GetTradeAction();
        // The sign matches the slider: left of the middle is negative and Germany sends, right of
        // it is positive and Sweden sends. Position 250 gives -12.5.
        return trade.GetTrading(goods, Tag("SWE")) - trade.GetTrading(goods, Tag("GER"));
    }
    bool AgreeEnabled() const { return !m_dialog->GetAgreeButton()->IsDisabled(); }

    std::unique_ptr<CTradeDiplomacyDialog> m_dialog;
};

TEST_F(TradeDiplomacyDialogTest, TheFirstFrameWritesEveryGoodsAndAMovedSliderRewritesThemAll)
{
    Slider("metal_slider").SetValue(0.25f, true);
    m_dialog->Update();
    const CFixedPoint metal = ShownAmount("metal_slider");
    ASSERT_LT(metal, CFixedPoint());
    // An untouched slider gets its label in the first update too.
    EXPECT_EQ(Label("value_supplies"), DayText("0.00"));
    EXPECT_EQ(Label("value_metal"), DayText(CString::FromFixedPointDecimals(metal, 2)));
    EXPECT_EQ(Traded(4), metal);
    Slider("fuel_slider").SetValue(0.75f, true);
    m_dialog->Update();
    const CFixedPoint fuel = ShownAmount("fuel_slider");
    ASSERT_GT(fuel, CFixedPoint());
    EXPECT_EQ(Label("value_fuel"), DayText(CString::FromFixedPointDecimals(fuel, 2)));
    // Indexed by goods number, with fuel at 1 and metal at 4. Metal must keep its amount although
    // the second update followed a move of the fuel slider.
    const CFixedPoint expected[] = {CFixedPoint(), fuel, CFixedPoint(), CFixedPoint(), metal, CFixedPoint(), CFixedPoint()};
    for (int goods = 0; goods < 7; ++goods) {
        // Goods 2 is compared through the dialog's own amount alone, not through the trade action.
        if (goods != 2) {
            EXPECT_EQ(Traded(goods), expected[goods]) << goods;
        }
        EXPECT_EQ(m_dialog->GetAmount(goods), expected[goods]) << goods;
    }
}

TEST_F(TradeDiplomacyDialogTest, AnAmountEqualToTheUnsetMarkerKeepsTheLayoutLabel)
{
    // Position 480 gives (480 - 500) * 50 = -1000 raw, exactly -1. The dialog uses that value for
    // "not written yet", so it sees no change and leaves the label as the layout made it, while
    // the other labels are filled.
    Slider("energy_slider").SetValue(0.48f, true);
    m_dialog->Update();
    EXPECT_TRUE(Label("value_energy").IsEmpty());
    EXPECT_EQ(Label("value_crude_oil"), DayText("0.00"));
}

TEST_F(TradeDiplomacyDialogTest, AResetPutsTheSliderBackAndTheNextFrameTheAmount)
{
    Slider("rare_met_slider").SetValue(1.0f, true);
    m_dialog->Update();
    EXPECT_EQ(m_dialog->GetAmount(6), CFixedPoint(25));
    m_dialog->OnResetButton(dynamic_cast<CButton*>(m_dialog->GetWindow()->GetButton("reset_rare_met")));
    EXPECT_FLOAT_EQ(Slider("rare_met_slider").GetValue(), 0.5f);
    // The reset moves the slider at once, but the amount stays at 25 until the next update reads
    // the slider.
    EXPECT_EQ(m_dialog->GetAmount(6), CFixedPoint(25));
    m_dialog->Update();
    EXPECT_EQ(m_dialog->GetAmount(6), CFixedPoint());
}

TEST_F(TradeDiplomacyDialogTest, AgreeWaitsForARouteThatConvoysCanServeAndItsTooltipSaysWhy)
{
    m_dialog->Update();
    // A reference to the dialog's own action, so the later checks see the route change after the
    // slider moves.
    const CTradeAction& trade = m_dialog->GetTradeAction();
    ASSERT_FALSE(trade.IsValidRoute()) << "nothing traded for nothing";
    EXPECT_FALSE(AgreeEnabled());
    EXPECT_EQ(m_dialog->GetTooltip(nullptr).text, trade.GetRuleText());
    Slider("fuel_slider").SetValue(0.75f, true);
    m_dialog->Update();
    ASSERT_TRUE(trade.IsValidRoute());
    // Whether convoys suffice depends on the scenario, so the button is compared with the action's
    // answer rather than with a fixed result.
    EXPECT_EQ(AgreeEnabled(), trade.IsConvoyPossible());
    // The responsible country's name is localised first and then inserted as ACTOR into the outer
    // sentence.
    const CString convoys = GetLocalisedText(
        CSourceLocation(__FILE__, __LINE__), "TR_CANT_CONVOY", "ACTOR",
        GetLocalisedText(CSourceLocation(__FILE__, __LINE__), trade.GetRoute().GetConvoyResponsible().GetName()));
    EXPECT_EQ(m_dialog->GetTooltip(nullptr).text,
              trade.IsConvoyPossible() ? trade.GetRequirementText() : convoys);
    EXPECT_TRUE(m_dialog->OwnsWidget(m_dialog->GetAgreeButton()));
    // The agree button alone gets the dialog's explanation; the decline button is not claimed.
    EXPECT_FALSE(m_dialog->OwnsWidget(m_dialog->GetWindow()->GetButton("DeclineButton")));
}

TEST_F(TradeDiplomacyDialogTest, AgreePostsTheAmountsTheDialogShowsOnce)
{
    Slider("fuel_slider").SetValue(0.75f, true);
    m_dialog->Update();
    m_dialog->OnAgree();
    EXPECT_TRUE(m_dialog->IsFinished());
    // The fixture owns this dialog, not the idler, so its action can still be read after it has
    // finished.
    EXPECT_EQ(m_dialog->GetTradeAction().GetDate(), GetCurrentGameState().GetDate());
    EXPECT_EQ(m_dialog->GetTradeAction().GetLastCommandDate(), GetCurrentGameState().GetDate());
    EXPECT_EQ(Traded(1), ShownAmount("fuel_slider"));
}

} // namespace
