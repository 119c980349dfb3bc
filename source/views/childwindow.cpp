/*
 * Runs the life of one window made from a window type. BuildWindow creates it, hides it and hands
 * it to BindWidgets, and Reload releases the old window and takes the same path again. Without a
 * gui, or when creation fails, the window pointer stays null, so showing, hiding and releasing
 * test it first.
 */
#include "source/views/childwindow.h"

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/views/countryview.h"
#include "source/views/ingameviewowner.h"

CChildWindow::CChildWindow(TInGameViewOwner& owner, const CString& windowType)
    : CReloadableInterface(GetLayoutFileOf(owner, windowType)), m_owner(&owner), m_windowType(windowType)
{
}

CChildWindow::~CChildWindow()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CChildWindow::BuildWindow()
{
    CKovGui* gui = m_owner->GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(m_windowType) : nullptr;
    if (m_window == nullptr)
        return;
    m_window->Hide();
    BindWidgets(*m_window);
}

bool CChildWindow::Reload()
{
    // Hide is virtual, so a derived class's override runs here while the old window still exists.
    Hide();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
    m_window = nullptr;
    // The new window starts hidden, even if the old one was on screen.
    BuildWindow();
    return true;
}

void CChildWindow::Show()
{
    if (m_window == nullptr)
        return;
    m_window->Show();
    m_window->RaiseWindow();
}

void CChildWindow::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

bool CChildWindow::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

void CChildWindow::ReturnToPanel(int panel)
{
    Hide();
    if (!m_owner->IsPanelVisible(panel))
        m_owner->SelectPanel(panel);
}

void CChildWindow::OnBuilderCancel()
{
    ReturnToPanel(kProductionPanel);
}
