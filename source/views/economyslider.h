#pragma once

#include <vector>

#include "morvanelib/core/string.h"

class CDistributionSetting;
class CFixedWindow;
class CScrollbar;
class TInGameViewOwner;

// One distribution slider: a small window whose scrollbar "actual_slider"
// holds the amount given to one setting of the country's distribution list.
// Until the slider group comes, it only holds, locks and shows its value;
// the need text, the need button and the balancing are not built.
class CEconomySlider
{
public:
    CEconomySlider(const CString& windowType, int index, TInGameViewOwner& owner, CDistributionSetting& setting,
                   bool isProduction);
    ~CEconomySlider();
    CEconomySlider(const CEconomySlider&) = delete;
    CEconomySlider& operator=(const CEconomySlider&) = delete;

    CFixedWindow* GetWindow() const { return m_window; }
    const CDistributionSetting& GetSetting() const { return *m_setting; }
    float GetValue() const;
    void SetValue(float value);
    float GetMaxValue() const;
    // The range becomes 0 to the total, in hundredths.
    void SetMaxValue(float total);
    bool IsLocked() const;
    void Lock();
    // The setting's stored share of the maximum.
    void SetFromSetting();

private:
    CFixedWindow* m_window = nullptr;
    CScrollbar* m_bar = nullptr;
    CDistributionSetting* m_setting;
};

// The share of each slider in thousandths of a percent (100000 is the
// whole), given the values from the head of the list and the total. The
// running sum never passes the whole: a share that would is cut to what is
// left, which favours the head. The result runs the other way, in the
// order of the settings. Empty for a total of 0 or less.
std::vector<int> GetSliderShares(const std::vector<float>& headFirstValues, float total);
