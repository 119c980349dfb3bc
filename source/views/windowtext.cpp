/*
 * Finds a window's text widget at construction and then writes to it without another lookup.
 */
#include "source/views/windowtext.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"

// m_box reads m_instant, so m_instant must stay declared first in the class: members are
// initialised in that order.
CWindowText::CWindowText(const CFixedWindow* window, const char* name)
    : m_instant(window != nullptr ? window->GetInstantTextBox(name) : nullptr),
      m_box(window != nullptr && m_instant == nullptr ? window->GetTextBox(name) : nullptr)
{
}

// An instant text box lays its text out again on every call.
bool CWindowText::Set(const CString& text) const
{
    if (m_instant != nullptr) {
        if (m_instant->GetText() != text)
            m_instant->SetText(text);
        return true;
    }
    if (m_box != nullptr) {
        m_box->SetText(text);
        return true;
    }
    return false;
}
