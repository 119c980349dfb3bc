/*
 * Times how long the pointer rests on a button and shows a text box according to that time. The
 * owner calls Rest or PopUpWhileResting each frame, and Leave when the rest ends. The box is
 * optional: without one the timer still runs and the box calls do nothing.
 */
#include "morvanelib/gui/buttontooltip.h"

#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"

CButtonTooltip::CButtonTooltip() : m_timer(GetSystemInterface()->CreateTimer())
{
}

// Defined here, where TTimer is complete, because the unique_ptr must be able to delete it.
CButtonTooltip::~CButtonTooltip() = default;

void CButtonTooltip::CreateBox(CGui* gui, const CString& boxType, CPoint<short> position)
{
    if (!gui || boxType.IsEmpty() || boxType == CString("NOTOOLTIP"))
        return;
    m_box = gui->CreateTextBox(boxType);
    m_box->HidePopup();
    Place(position);
}

void CButtonTooltip::SetTexts(const CString& text, const CString& delayedText)
{
    m_text = text;
    m_delayedText = delayedText;
    if (m_box)
        m_box->SetText(text);
}

void CButtonTooltip::Place(CPoint<short> position)
{
    // The box sits at a fixed offset: a button at {100, 50} puts it at {130, 60}.
    if (m_box)
        m_box->SetPosition(static_cast<short>(position.x + kOffsetX), static_cast<short>(position.y + kOffsetY));
}

void CButtonTooltip::ShowBox()
{
    if (m_box)
        m_box->ShowPopup();
}

void CButtonTooltip::HideBox()
{
    if (m_box)
        m_box->HidePopup();
}

void CButtonTooltip::Leave()
{
    HideBox();
    ResetTimer();
}

void CButtonTooltip::ResetTimer()
{
    m_timer->Reset();
}

void CButtonTooltip::StartTimerIfIdle()
{
    // A reading of 0 is taken as not started, so later frames leave the running timer alone.
    if (m_timer->GetTime() == 0.0)
        m_timer->Start();
}

void CButtonTooltip::Rest(CPoint<short> position)
{
    StartTimerIfIdle();
    const double seconds = m_timer->GetTime();
    if (!m_box)
        return;
    // After 1.2 seconds the first text is shown and the box popped up; after 2.5 seconds only the
    // text and position are updated.
    if (seconds > kFirstDelay && seconds < kSecondDelay)
    {
        ShowText(m_text, position);
        m_box->ShowPopup();
    }
    else if (seconds > kSecondDelay)
        ShowText(m_delayedText, position);
}

void CButtonTooltip::PopUpWhileResting()
{
    StartTimerIfIdle();
    const double seconds = m_timer->GetTime();
    // Past the second delay the box is no longer popped up, so one hidden by then stays hidden
    // until the timer is reset.
    if (seconds > kFirstDelay && seconds < kSecondDelay)
        ShowBox();
}

void CButtonTooltip::ShowText(const CString& text, CPoint<short> position)
{
    m_box->SetText(text);
    Place(position);
}

void CButtonTooltip::Release()
{
    if (!m_box)
        return;
    m_box->HidePopup();
    m_box->Release();
    // With the pointer cleared, a second Release or any later box call does nothing.
    m_box = nullptr;
}
