/*
 * Passes show, hide and release on to a row's window; the shown flag changes even without a
 * window.
 */
#include "morvanelib/gui/listboxitem.h"

#include "morvanelib/gui/fixedwindow.h"

void TListboxItem::ReleaseWindow()
{
    if (!m_window)
        return;
    m_window->Release();
    m_window = nullptr;
}

void TListboxItem::Show()
{
    m_shown = true;
    if (m_window)
        m_window->Show();
}

void TListboxItem::Hide()
{
    m_shown = false;
    if (m_window)
        m_window->Hide();
}
