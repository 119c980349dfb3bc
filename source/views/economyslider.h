#pragma once

#include <list>
#include <memory>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "source/views/windowtext.h"

class CDistributionSetting;
class CFixedWindow;
class CGuiObject;
class CKovGui;
class CScrollbar;
class CString;

// One slider of a group that splits a country's daily budget (IC or
// leadership) between the settings of one distribution list: a window with
// the setting's name, a scrollbar whose value is the amount in points, and
// optionally its value and need texts and a need button.
class CEconomySlider
{
public:
    // The window is made hidden under the GUI's screen area; index is the
    // setting's place in its country's list.
    CEconomySlider(const CString& windowType, int index, CKovGui& gui, CDistributionSetting& setting,
                   bool isProduction);
    ~CEconomySlider();
    CEconomySlider(const CEconomySlider&) = delete;
    CEconomySlider& operator=(const CEconomySlider&) = delete;

    float GetValue() const;
    // Always notifies, which marks the slider as changed for the next pass.
    void SetValue(float value);
    float GetMaxValue() const;
    void SetMaxValue(float total);
    bool IsLocked() const;
    void Lock();
    void Unlock();
    // Changed since the last pass, or its knob pressed or dragged.
    bool IsHeld() const;
    void TakeChangedFlag();
    // The value from the setting's stored share of the maximum; the lock is
    // left as it is.
    void SetFromSetting();
    void RefreshTexts();
    // Moves the slider to its need and toggles its lock.
    void OnNeedButton();

    CFixedWindow* GetWindow() const { return m_window; }
    CDistributionSetting& GetSetting() const { return *m_setting; }
    int GetIndex() const { return m_index; }
    // The widget is one of the slider window's.
    bool Owns(const CGuiObject* widget) const;

private:
    CScrollbar* GetScrollbar() const { return m_scrollbar; }

    CButtonObserverGlue<CEconomySlider> m_glue;
    CFixedWindow* m_window = nullptr;
    // Found once: the balancing asks for it many times a frame.
    CScrollbar* m_scrollbar = nullptr;
    // Set on every balancing pass, laid out only when they change.
    CWindowText m_valueText;
    CWindowText m_needText;
    CDistributionSetting* m_setting;
    int m_index;
    float m_value = 0.0f;
    bool m_changed = false;
    bool m_isProduction;
};

// A screen's sliders, the last setting of the list first.
using CEconomySliderList = std::list<std::unique_ptr<CEconomySlider>>;

// x rounded half away from zero to two decimals.
float RoundToHundredths(float x);

// Moves the slider by delta within its range unless it is locked; answers
// the change made.
float AdjustSlider(CEconomySlider& slider, float delta);

// Up to ten passes in which the free sliders absorb the difference between
// the total (the head's maximum) and the sum of the values; the sliders
// from the head of the screen's list. Answers the passes made.
int BalanceSliders(const std::vector<CEconomySlider*>& headFirst);
int BalanceSliders(const CEconomySliderList& sliders);

// The share of each slider in thousandths of a percent (100000 is the
// whole), given the values from the head of the list and the total. The
// running sum never passes the whole: a share that would is cut to what is
// left, which favours the head. The result runs the other way, in the
// order of the settings. Empty for a total of 0 or less.
std::vector<int> GetSliderShares(const std::vector<float>& headFirstValues, float total);
std::vector<int> GetSliderShares(const CEconomySliderList& sliders, float total);
