/*
 * Keeps a group of sliders adding up to one shared total. A CEconomySlider wraps a window whose
 * scrollbar holds the value, range and lock, with m_value as the fallback when there is no
 * scrollbar. BalanceSliders spreads the gap between total and sum, pass by pass, over the sliders
 * that are neither locked nor held. The total is the maximum of the first slider, so the maxima
 * have to be set before balancing. GetSliderShares turns values into shares of a total, in
 * thousandths of a percent.
 */
#include "source/views/economyslider.h"

#include <algorithm>
#include <cmath>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/spritebutton.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kMaxPasses = 10;
constexpr float kTolerance = 0.005f;
constexpr float kLeastStep = 0.01f;
constexpr int kWholeShare = 100000;

} // namespace

// Rounds halves away from zero, alike for both signs: 0.125 gives 12.5 + 0.5 = 13, so 0.13, and
// -0.125 gives -0.13.
float RoundToHundredths(float x)
{
    const float scaled = std::fabs(x) * 100.0f + 0.5f;
    const float rounded = std::trunc(scaled) / 100.0f;
    return x < 0.0f ? -rounded : rounded;
}

// The setting is kept by address and read again for texts, needs and percentages, so it must
// outlive the slider.
CEconomySlider::CEconomySlider(const CString& windowType, int index, CKovGui& gui, CDistributionSetting& setting,
                               bool isProduction)
    : m_glue(this, &CEconomySlider::OnNeedButton), m_setting(&setting), m_index(index), m_isProduction(isProduction)
{
    m_window = gui.CreateWindow(windowType);
    if (m_window == nullptr)
        return;
    m_window->Hide();
    m_scrollbar = m_window->GetScrollbar("actual_slider");
    m_valueText = CWindowText(m_window, "value");
    m_needText = CWindowText(m_window, "need");
    CWindowText(m_window, "title").Set(setting.GetName());
    if (m_scrollbar != nullptr)
        m_scrollbar->DetachTrack();
    if (TButton* need = m_window->GetButton("ic_need_button"))
        need->AddObserver(&m_glue);
}

CEconomySlider::~CEconomySlider()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

bool CEconomySlider::Owns(const CGuiObject* widget) const
{
    return m_window != nullptr && widget != nullptr && m_window->Owns(widget);
}

float CEconomySlider::GetValue() const
{
    const CScrollbar* scrollbar = GetScrollbar();
    return scrollbar ? scrollbar->GetValue() : m_value;
}

void CEconomySlider::SetValue(float value)
{
    if (CScrollbar* scrollbar = GetScrollbar())
        scrollbar->SetValue(value, true);
    m_value = value;
}

float CEconomySlider::GetMaxValue() const
{
    const CScrollbar* scrollbar = GetScrollbar();
    return RoundToHundredths(scrollbar ? scrollbar->GetMaxValue() : 0.0f);
}

void CEconomySlider::SetMaxValue(float total)
{
    CScrollbar* scrollbar = GetScrollbar();
    if (scrollbar == nullptr)
        return;
    const CScrollRange& old = scrollbar->GetRange();
    scrollbar->SetRange(CScrollRange(old.min, ToPerMille(total), old.step));
}

bool CEconomySlider::IsLocked() const
{
    const CScrollbar* scrollbar = GetScrollbar();
    return scrollbar != nullptr && scrollbar->IsSliderLocked();
}

// The screen keeps the lock with the scrollbar's own flag, so that the need
// button can release it again.
void CEconomySlider::Lock()
{
    if (CScrollbar* scrollbar = GetScrollbar())
        scrollbar->LockSlider();
}

void CEconomySlider::Unlock()
{
    if (CScrollbar* scrollbar = GetScrollbar())
        scrollbar->UnlockSlider();
}

bool CEconomySlider::IsHeld() const
{
    // The flag lasts until the next TakeChangedFlag, so a slider whose bar reported a change
    // counts as held even when the knob is already up.
    if (m_changed)
        return true;
    const CScrollbar* scrollbar = GetScrollbar();
    const CSpriteButton* knob = scrollbar ? scrollbar->GetSlider() : nullptr;
    if (knob == nullptr)
        return false;
    const int state = knob->GetState();
    return state == CButton::kStateDown || state == CButton::kStateHeld || state == CButton::kStateIgnoredPress;
}

void CEconomySlider::TakeChangedFlag()
{
    CScrollbar* scrollbar = GetScrollbar();
    m_changed = scrollbar != nullptr && scrollbar->TakeChanged();
}

void CEconomySlider::SetFromSetting()
{
    const float percent = static_cast<float>(m_setting->GetPercentage().GetRaw());
    // The raw percentage is in thousandths of a percent: a maximum of 40.00 and a raw 25000 give
    // 40 * 25000 / 1000 * 0.01 = 10.00. The maximum must therefore be set first.
    m_value = RoundToHundredths(GetMaxValue() * percent / 1000.0f * 0.01f);
    SetValue(m_value);
    RefreshTexts();
}

void CEconomySlider::RefreshTexts()
{
    const float value = GetValue();
    float share = value;
    const CCountry* country = GetCurrentGameState().GetPlayerCountry().GetCountry();
    if (country != nullptr) {
        // A production slider is measured against the country's IC, any other against its
        // leadership. Without a country or with a total of zero, the colour is chosen from the
        // plain value.
        const float total = m_isProduction ? static_cast<float>(country->GetTotalIC())
                                           : static_cast<float>(country->GetTotalLeadership().GetRaw()) / 1000.0f;
        if (total > 0.0f)
            share = value / total;
    }
    m_valueText.Set(m_setting->GetNeedColor(share) + CString::FromFloatDecimals(value, 2));
    m_needText.Set(m_setting->GetNeedText());
}

void CEconomySlider::OnNeedButton()
{
    CScrollbar* scrollbar = GetScrollbar();
    if (scrollbar == nullptr)
        return;
    const float need = static_cast<float>(m_setting->GetNeeded().GetRaw()) / 1000.0f;
    // Each press sets the need plus half a step and then flips the lock, so a second press sets
    // the value again and releases the slider.
    SetValue(need + 0.5f * scrollbar->GetStep());
    if (IsLocked())
        Unlock();
    else
        Lock();
}

float AdjustSlider(CEconomySlider& slider, float delta)
{
    const float change = RoundToHundredths(delta);
    if (slider.IsLocked() || change == 0.0f)
        return 0.0f;
    const float value = slider.GetValue();
    if (change < 0.0f) {
        if (value + change > 0.0f) {
            slider.SetValue(value + change);
            return change;
        }
        slider.SetValue(0.0f);
        return -value;
    }
    const float maximum = slider.GetMaxValue();
    if (maximum - value - change > 0.0f) {
        slider.SetValue(value + change);
        return change;
    }
    slider.SetValue(maximum);
    return maximum - value;
}

namespace
{

// One pass; answers the step it took, 0 when the sum met the total. With
// no free slider the step stays non-zero, so that another pass follows.
float BalancePass(const std::vector<CEconomySlider*>& sliders)
{
    // The list must not be empty here. With a total of 10.00, one slider held at 4.00 and two free
    // at 3.00 and 1.00, 2.00 remain, the step is 1.00, and the free ones end at 4.00 and 2.00.
    float remaining = sliders.front()->GetMaxValue();
    int free = static_cast<int>(sliders.size());
    for (CEconomySlider* slider : sliders) {
        slider->RefreshTexts();
        // Has to come before IsHeld, which reads the flag taken here.
        slider->TakeChangedFlag();
        remaining = static_cast<float>(static_cast<double>(remaining) - slider->GetValue());
        if (slider->IsLocked() || slider->IsHeld())
            --free;
    }
    if (std::fabs(remaining) <= kTolerance)
        return 0.0f;
    if (free == 0)
        return remaining;
    float step = remaining / static_cast<float>(free);
    // AdjustSlider rounds to hundredths, so a smaller step could round to nothing: 0.02 over five
    // sliders is 0.004, which is raised to 0.01, and the loop below ends after two sliders have
    // taken it.
    if (std::fabs(step) < kLeastStep)
        step = step >= 0.0f ? kLeastStep : -kLeastStep;
    for (CEconomySlider* slider : sliders) {
        if (remaining != 0.0f && !slider->IsHeld())
            remaining -= AdjustSlider(*slider, step);
        if (std::fabs(remaining) < kTolerance)
            break;
    }
    return step;
}

} // namespace

int BalanceSliders(const std::vector<CEconomySlider*>& headFirst)
{
    if (headFirst.empty())
        return 0;
    int pass = 0;
    // The closing pass that finds the sum right is counted, so a balanced list answers 1. The
    // limit ends the loop when no slider is free and the gap cannot close.
    while (pass < kMaxPasses) {
        ++pass;
        if (BalancePass(headFirst) == 0.0f)
            break;
    }
    return pass;
}

int BalanceSliders(const CEconomySliderList& sliders)
{
    std::vector<CEconomySlider*> headFirst;
    for (const auto& slider : sliders)
        headFirst.push_back(slider.get());
    return BalanceSliders(headFirst);
}

// Values come head first, but each share is put in front, so the result runs the other way: {5, 3,
// 2} of 10 gives {20000, 30000, 50000}.
std::vector<int> GetSliderShares(const std::vector<float>& headFirstValues, float total)
{
    if (!(total > 0.0f))
        return {};
    std::vector<int> shares;
    int run = 0;
    for (const float value : headFirstValues) {
        const float percent = value / total * 100.0f;
        const float thousandths = (percent + 0.0005f) * 1000.0f;
        // The half thousandth added above makes floor round to nearest. Capping at what is left of
        // kWholeShare keeps rounding from pushing the sum past 100000.
        const int share = std::min(std::max(static_cast<int>(std::floor(thousandths)), 0), kWholeShare - run);
        run += share;
        shares.insert(shares.begin(), share);
    }
    return shares;
}

std::vector<int> GetSliderShares(const CEconomySliderList& sliders, float total)
{
    std::vector<float> values;
    for (const auto& slider : sliders)
        values.push_back(slider->GetValue());
    return GetSliderShares(values, total);
}
