#pragma once

#include <memory>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

class CGui;
class CTextBox;
class TTimer;

// A button's tooltip: the text box that pops up beside it after the pointer
// rested on it, and the timer of that rest. The GUI manager owns the box.
class CButtonTooltip
{
public:
    static constexpr short kOffsetX = 30;
    static constexpr short kOffsetY = 10;
    static constexpr double kFirstDelay = 0.5;
    static constexpr double kSecondDelay = 2.0;

    CButtonTooltip();
    ~CButtonTooltip();
    CButtonTooltip(const CButtonTooltip&) = delete;
    CButtonTooltip& operator=(const CButtonTooltip&) = delete;

    // Makes the box, hidden, beside the position: "NOTOOLTIP" or no name
    // makes none.
    void CreateBox(CGui* gui, const CString& boxType, CPoint<short> position);
    void SetTexts(const CString& text, const CString& delayedText);
    CTextBox* GetBox() const { return m_box; }

    void Place(CPoint<short> position);
    void ShowBox();
    void HideBox();
    // Hides the box and restarts the rest from 0.
    void Leave();
    void ResetTimer();
    void StartTimerIfIdle();
    // One frame of rest over the button: the text after the first delay, the
    // delayed text after the second; nothing changes exactly at either.
    void Rest(CPoint<short> position);
    // One frame of rest that only pops the box up, between the two delays,
    // and never changes its text.
    void PopUpWhileResting();
    // Hides and releases the box and forgets it.
    void Release();

private:
    void ShowText(const CString& text, CPoint<short> position);

    CTextBox* m_box = nullptr;
    CString m_text;
    CString m_delayedText;
    std::unique_ptr<TTimer> m_timer;
};
