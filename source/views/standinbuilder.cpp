/*
 * Holds one GUI window of the given type, hidden from creation until Show raises it. Its methods
 * test the pointer first, so without a GUI or a window, showing and hiding do nothing and the
 * builder counts as not visible.
 */
#include "source/views/standinbuilder.h"

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/views/ingameviewowner.h"

CStandInBuilder::CStandInBuilder(TInGameViewOwner& owner, const CString& windowType)
{
    CKovGui* gui = owner.GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(windowType) : nullptr;
    if (m_window != nullptr)
        m_window->Hide();
}

CStandInBuilder::~CStandInBuilder()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CStandInBuilder::Show()
{
    if (m_window == nullptr)
        return;
    m_window->Show();
    m_window->RaiseWindow();
}

void CStandInBuilder::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

bool CStandInBuilder::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}
