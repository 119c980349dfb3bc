#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/game/kovdate.h"

class CFixedWindow;
class CGuiObject;

// The date and hour picker of the order dialogs: eight step buttons and a
// text field of the owner's window, found by name; a window without some of
// them works with those it has. A step keeps the date within the game's
// start and end dates; a date that is set is shown as given.
class CDateWidget
{
public:
    explicit CDateWidget(CFixedWindow* window);

    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date);
    bool IsEnabled() const { return m_enabled; }
    void Enable();
    void Disable();
    bool OwnsWidget(const CGuiObject* widget) const;

    void OnYearUp();
    void OnYearDown();
    void OnMonthUp();
    void OnMonthDown();
    void OnDayUp();
    void OnDayDown();
    void OnHourUp();
    void OnHourDown();

private:
    void StepHours(int hours);
    void StepMonths(int months);
    void ClampAndShow();
    void RefreshText();
    // Each existing button of the eight, enabled or disabled.
    void SetButtonsEnabled(bool enabled);

    CButtonObserverGlue<CDateWidget> m_yearUp;
    CButtonObserverGlue<CDateWidget> m_yearDown;
    CButtonObserverGlue<CDateWidget> m_monthUp;
    CButtonObserverGlue<CDateWidget> m_monthDown;
    CButtonObserverGlue<CDateWidget> m_dayUp;
    CButtonObserverGlue<CDateWidget> m_dayDown;
    CButtonObserverGlue<CDateWidget> m_hourUp;
    CButtonObserverGlue<CDateWidget> m_hourDown;
    CKovDate m_date;
    CFixedWindow* m_window;
    bool m_enabled = true;
};
