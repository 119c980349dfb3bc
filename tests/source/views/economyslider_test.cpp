/*
 * Checks how production sliders that share one country's IC are rounded, moved and brought back to
 * a common total. The fixture puts five sliders at 10 of 50, so they already add up to the
 * maximum; a test upsets that sum with SetValue and then calls Balance. The outcome depends on the
 * changed flag and on the locks: a freshly moved slider keeps its value while free ones make up
 * the difference, and with no other free slider the move is undone. The need button and the
 * production view's balancing on Refresh come last.
 */
#include "source/views/economyslider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/economy/distributionsetting.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

TEST(RoundToHundredthsTest, RoundsHalfAwayFromZero)
{
    // -0.125 is exact in binary and so a true tie: -12.5 hundredths goes to -13, where rounding up
    // or to even would give -12.
    const std::pair<float, float> cases[] = {{-0.125f, -0.13f}, {0.004f, 0.0f}, {0.005f, 0.01f}, {1.234f, 1.23f}};
    for (const auto& [x, rounded] : cases)
        EXPECT_FLOAT_EQ(RoundToHundredths(x), rounded) << x;
}

// Five of Germany's production sliders, each at 10 of 50 IC, none changed.
class EconomySliderTest : public ProductionViewTest
{
protected:
    void SetUp() override
    {
        ProductionViewTest::SetUp();
        const CArray<CDistributionSetting*>& settings = Germany().GetProductionDistribution();
        ASSERT_GE(settings.GetSize(), 5);
        for (int index = 0; index < 5; ++index) {
            m_sliders.push_back(std::make_unique<CEconomySlider>(CString("domesticpanel_slider"), index,
                                                                 *Owner().GetViewGui(), *settings.GetAt(index), true));
            m_sliders.back()->SetMaxValue(50.0f);
            m_sliders.back()->SetValue(10.0f);
            // The setup's own SetValue must not look like a move to the first Balance of a test.
            m_sliders.back()->TakeChangedFlag();
            m_sliders.back()->TakeChangedFlag();
        }
    }
    void TearDown() override
    {
        // The sliders were built on the base fixture's owner and settings, so they go before the
        // base is torn down.
        m_sliders.clear();
        ProductionViewTest::TearDown();
    }
    CEconomySlider& Slider(int position) { return *m_sliders.at(static_cast<std::size_t>(position)); }
    // Hands the sliders over in position order, which decides who gets the first hundredths, and
    // returns the number of passes.
    int Balance()
    {
        std::vector<CEconomySlider*> headFirst;
        for (const auto& slider : m_sliders)
            headFirst.push_back(slider.get());
        return BalanceSliders(headFirst);
    }
    float Sum() const
    {
        float sum = 0.0f;
        for (const auto& slider : m_sliders)
            sum += slider->GetValue();
        return sum;
    }

    std::vector<std::unique_ptr<CEconomySlider>> m_sliders;
};

TEST_F(EconomySliderTest, AdjustingStopsAtTheBoundsAndSkipsALockedSlider)
{
    // The result is the part of the step that was applied: from 0.30 a step of -0.50 gets no
    // further than 0, so -0.30 comes back.
    Slider(0).SetValue(0.30f);
    EXPECT_FLOAT_EQ(AdjustSlider(Slider(0), -0.50f), -0.30f);
    EXPECT_FLOAT_EQ(Slider(0).GetValue(), 0.0f);

    Slider(1).SetMaxValue(10.0f);
    Slider(1).SetValue(9.90f);
    // In float, 10 - 9.90 is off by about 4e-7, more than EXPECT_FLOAT_EQ allows near 0.10, hence
    // the explicit tolerance.
    EXPECT_NEAR(AdjustSlider(Slider(1), 0.25f), 0.10f, 1e-5f);
    EXPECT_FLOAT_EQ(Slider(1).GetValue(), 10.0f);

    Slider(2).Lock();
    EXPECT_FLOAT_EQ(AdjustSlider(Slider(2), 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Slider(2).GetValue(), 10.0f);
}

// A value set between two of the knob's pixels is kept.
TEST_F(EconomySliderTest, ASliderHoldsHundredths)
{
    for (const float value : {0.01f, 9.98f, 12.34f, 49.99f}) {
        Slider(3).SetValue(value);
        EXPECT_FLOAT_EQ(Slider(3).GetValue(), value);
    }
}

TEST_F(EconomySliderTest, TheOthersAbsorbAMoveInTheSameFrame)
{
    // The sum is now 55, and the surplus of 5 is split over the four others: 10 - 1.25 = 8.75. The
    // changed flag stays set here, so slider 2 counts as the moved one and keeps its 15.
    Slider(2).SetValue(15.0f);
    Balance();
    EXPECT_FLOAT_EQ(Slider(2).GetValue(), 15.0f);
    for (int position : {0, 1, 3, 4})
        EXPECT_FLOAT_EQ(Slider(position).GetValue(), 8.75f) << position;
    EXPECT_NEAR(Sum(), 50.0f, 0.005f);
}

// The least step is a hundredth, taken by the free sliders in list order.
TEST_F(EconomySliderTest, AFewHundredthsGoToTheFirstFreeSliders)
{
    // The sum is 49.98. The missing 0.02 cannot be shared evenly in hundredths, so sliders 0 and 1
    // rise by 0.01 and the gap is closed before slider 2 is reached.
    Slider(4).SetValue(9.98f);
    Slider(4).TakeChangedFlag();
    Balance();
    const float expected[] = {10.01f, 10.01f, 10.0f, 10.0f, 9.98f};
    for (int position = 0; position < 5; ++position)
        EXPECT_FLOAT_EQ(Slider(position).GetValue(), expected[position]) << position;
}

// Less than half a hundredth is left as it is; the sample's sliders step
// by hundredths, so this bar is given thousandths.
TEST_F(EconomySliderTest, ADifferenceBelowHalfAHundredthStays)
{
    for (const auto& slider : m_sliders)
        slider->GetWindow()->GetScrollbar("actual_slider")->SetRange(CScrollRange(0, 50000, 1));
    // The gap is 50 - 49.997 = 0.003, under the limit of 0.005, so the first pass already ends the
    // balancing and the count is 1.
    Slider(2).SetValue(9.997f);
    Slider(2).TakeChangedFlag();
    EXPECT_EQ(Balance(), 1);
    EXPECT_FLOAT_EQ(Slider(2).GetValue(), 9.997f);
    for (int position : {0, 1, 3, 4})
        EXPECT_FLOAT_EQ(Slider(position).GetValue(), 10.0f) << position;
}

TEST_F(EconomySliderTest, WithAllOthersLockedTheMovedSliderReturns)
{
    for (int position : {0, 1, 3, 4})
        Slider(position).Lock();
    // The surplus of 5 finds no taker among the locked sliders, so it comes off the moved one: 15
    // - 5 = 10.
    Slider(2).SetValue(15.0f);
    Balance();
    EXPECT_FLOAT_EQ(Slider(2).GetValue(), 10.0f);
    for (int position : {0, 1, 3, 4})
        EXPECT_FLOAT_EQ(Slider(position).GetValue(), 10.0f) << position;
}

// No free slider in any pass: the passes end after ten, nothing moves.
TEST_F(EconomySliderTest, AllLockedTheBalancingEndsWithoutMoving)
{
    for (const auto& slider : m_sliders) {
        // A maximum of 60 against a sum of 50 leaves a gap of 10 that no locked slider may fill.
        slider->SetMaxValue(60.0f);
        slider->Lock();
    }
    EXPECT_EQ(Balance(), 10);
    EXPECT_FLOAT_EQ(Sum(), 50.0f);
}

// A setting whose daily need the test chooses, in thousandths.
class CNeedSetting : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint, bool) override {}
    CFixedPoint GetNeeded() const override { return CFixedPoint::FromRawSaturated(need); }
    CTextLine GetDetailText(float) const override { return {}; }

    int need = 0;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_SUPPLY"; }
};

// The need plus half a step lands at the need's hundredth or the next one
// above; a second press releases the lock.
TEST_F(EconomySliderTest, TheNeedButtonSetsTheNeedAndTogglesTheLock)
{
    // The slider takes the setting by reference, so the setting is declared first and outlives it;
    // a changed need counts at the next press.
    CNeedSetting setting(&Germany());
    CEconomySlider slider(CString("domesticpanel_slider"), 0, *Owner().GetViewGui(), setting, true);
    slider.SetMaxValue(50.0f);
    // 3454 tells this apart from rounding to the nearest, which would give 3.45. 3450 and 0
    // already lie on a hundredth and stay there.
    const std::pair<int, float> cases[] = {{3450, 3.45f}, {3454, 3.46f}, {3455, 3.46f}, {0, 0.0f}};
    for (const auto& [need, value] : cases) {
        setting.need = need;
        slider.OnNeedButton();
        EXPECT_FLOAT_EQ(slider.GetValue(), value) << need;
        EXPECT_TRUE(slider.IsLocked()) << need;
        slider.OnNeedButton();
        EXPECT_FALSE(slider.IsLocked()) << need;
    }
}

TEST_F(ProductionViewTest, TheScreenBalancesItsSlidersEveryFrame)
{
    ShowAndRefresh();
    // The head slider gains 5 that the country does not have; a single Refresh has to take as much
    // from the sliders to meet the total IC again.
    CEconomySlider& moved = *m_view->GetSliders().GetHead()->value;
    moved.SetValue(moved.GetValue() + 5.0f);
    m_view->Refresh();
    float sum = 0.0f;
    for (auto* node = m_view->GetSliders().GetHead(); node; node = node->next)
        sum += node->value->GetValue();
    EXPECT_NEAR(sum, static_cast<float>(Germany().GetTotalIC()), 0.01f);
}

} // namespace
