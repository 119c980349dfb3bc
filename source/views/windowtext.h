#pragma once

class CFixedWindow;
class CInstantTextBox;
class CString;
class CTextBox;

// A text widget of a window found once by name, for rows that set it every
// frame: the window's instant text box of the name, else its text box.
class CWindowText
{
public:
    CWindowText() = default;
    CWindowText(const CFixedWindow* window, const char* name);

    // Sets a text that differs from the one shown; false without a widget.
    bool Set(const CString& text) const;

private:
    CInstantTextBox* m_instant = nullptr;
    CTextBox* m_box = nullptr;
};
