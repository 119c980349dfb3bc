/*
 * Moves a date by button steps and shows it in a text field. Each button's glue calls its own On
 * method, which passes a signed amount to StepHours or StepMonths; both change m_date and end in
 * ClampAndShow, which limits the date and redraws it. SetDate and the enable calls work on the
 * same window, and a null window leaves only the stored date and flag to change.
 */
#include "source/views/datewidget.h"

#include <array>
#include <utility>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/config/defines.h"

namespace
{

constexpr int kHoursPerDay = 24;
// A year step is a fixed 365 * 24 = 8760 hours.
constexpr int kHoursPerYear = 365 * kHoursPerDay;

constexpr std::array<const char*, 8> kButtonNames = {"year_up",  "year_down", "month_up", "month_down",
                                                     "day_up",   "day_down",  "hour_up",  "hour_down"};

} // namespace

CDateWidget::CDateWidget(CFixedWindow* window)
    : m_yearUp(this, &CDateWidget::OnYearUp), m_yearDown(this, &CDateWidget::OnYearDown),
      m_monthUp(this, &CDateWidget::OnMonthUp), m_monthDown(this, &CDateWidget::OnMonthDown),
      m_dayUp(this, &CDateWidget::OnDayUp), m_dayDown(this, &CDateWidget::OnDayDown),
      m_hourUp(this, &CDateWidget::OnHourUp), m_hourDown(this, &CDateWidget::OnHourDown), m_window(window)
{
    // The order must match kButtonNames, because the loop pairs the two arrays by index: index 0
    // joins year_up with m_yearUp.
    const std::array<CButtonObserver*, 8> glues = {&m_yearUp, &m_yearDown, &m_monthUp, &m_monthDown,
                                                   &m_dayUp,  &m_dayDown,  &m_hourUp,  &m_hourDown};
    for (std::size_t index = 0; index < kButtonNames.size(); ++index) {
        if (TButton* button = m_window ? m_window->GetButton(kButtonNames[index]) : nullptr)
            button->AddObserver(glues[index]);
    }
}

void CDateWidget::SetDate(const CKovDate& date)
{
    m_date = date;
    RefreshText();
}

void CDateWidget::Enable()
{
    m_enabled = true;
    SetButtonsEnabled(true);
}

void CDateWidget::Disable()
{
    m_enabled = false;
    SetButtonsEnabled(false);
}

void CDateWidget::SetButtonsEnabled(bool enabled)
{
    for (const char* name : kButtonNames) {
        TButton* button = m_window ? m_window->GetButton(name) : nullptr;
        if (button != nullptr && enabled)
            button->Enable();
        else if (button != nullptr)
            button->Disable();
    }
}

bool CDateWidget::OwnsWidget(const CGuiObject* widget) const
{
    return m_window != nullptr && m_window->Owns(widget);
}

void CDateWidget::OnYearUp()
{
    StepHours(kHoursPerYear);
}

void CDateWidget::OnYearDown()
{
    StepHours(-kHoursPerYear);
}

void CDateWidget::OnMonthUp()
{
    StepMonths(1);
}

void CDateWidget::OnMonthDown()
{
    StepMonths(-1);
}

void CDateWidget::OnDayUp()
{
    StepHours(kHoursPerDay);
}

void CDateWidget::OnDayDown()
{
    StepHours(-kHoursPerDay);
}

void CDateWidget::OnHourUp()
{
    StepHours(1);
}

void CDateWidget::OnHourDown()
{
    StepHours(-1);
}

void CDateWidget::StepHours(int hours)
{
    m_date.AddHours(hours);
    ClampAndShow();
}

void CDateWidget::StepMonths(int months)
{
    // Months differ in length, so this step cannot be a fixed number of hours.
    m_date.AddMonths(months);
    ClampAndShow();
}

void CDateWidget::ClampAndShow()
{
    // The limits themselves are allowed: an hour up from the end date is set back to the end date.
    // Without defines the stepped date is shown unlimited.
    if (const CDefines* defines = GetDefines()) {
        if (m_date > defines->GetEndDate())
            m_date = defines->GetEndDate();
        else if (m_date < defines->GetStartDate())
            m_date = defines->GetStartDate();
    }
    RefreshText();
}

void CDateWidget::RefreshText()
{
    if (CInstantTextBox* text = m_window ? m_window->GetInstantTextBox("date") : nullptr)
        text->SetText(m_date.ToDisplayTextShort(false));
}
