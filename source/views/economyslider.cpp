#include "source/views/economyslider.h"

#include <algorithm>
#include <cmath>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrollrange.h"
#include "source/app/kovgui.h"
#include "source/economy/distributionsetting.h"
#include "source/views/ingameviewowner.h"

namespace
{

// Per mille, as the scrollbar keeps its values.
constexpr int kHundredth = 10;
constexpr int kWhole = 100000;

} // namespace

CEconomySlider::CEconomySlider(const CString& windowType, int, TInGameViewOwner& owner,
                               CDistributionSetting& setting, bool)
    : m_setting(&setting)
{
    CKovGui* gui = owner.GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(windowType) : nullptr;
    if (m_window == nullptr)
        return;
    m_window->Hide();
    m_bar = m_window->GetScrollbar("actual_slider");
    if (CInstantTextBox* title = m_window->GetInstantTextBox("title"))
        title->SetText(setting.GetName());
}

CEconomySlider::~CEconomySlider()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

float CEconomySlider::GetValue() const
{
    return m_bar != nullptr ? m_bar->GetValue() : 0.0f;
}

void CEconomySlider::SetValue(float value)
{
    if (m_bar != nullptr)
        m_bar->SetValue(value, true);
}

float CEconomySlider::GetMaxValue() const
{
    return m_bar != nullptr ? m_bar->GetMaxValue() : 0.0f;
}

void CEconomySlider::SetMaxValue(float total)
{
    if (m_bar != nullptr)
        m_bar->SetRange(CScrollRange(0, ToPerMille(total), kHundredth));
}

bool CEconomySlider::IsLocked() const
{
    return m_bar != nullptr && m_bar->IsSliderLocked();
}

void CEconomySlider::Lock()
{
    if (m_bar != nullptr)
        m_bar->LockSlider();
}

void CEconomySlider::SetFromSetting()
{
    const float percent = static_cast<float>(m_setting->GetPercentage().GetRaw()) / 1000.0f;
    SetValue(GetMaxValue() * percent / 100.0f);
}

// Each step in single precision, as the sliders keep their values.
std::vector<int> GetSliderShares(const std::vector<float>& headFirstValues, float total)
{
    if (!(total > 0.0f))
        return {};
    std::vector<int> shares;
    int run = 0;
    for (const float value : headFirstValues) {
        const float ratio = value / total;
        const float percent = ratio * 100.0f;
        const float thousandths = (percent + 0.0005f) * 1000.0f;
        const int share = std::min(std::max(static_cast<int>(std::floor(thousandths)), 0), kWhole - run);
        run += share;
        shares.insert(shares.begin(), share);
    }
    return shares;
}
