/*
 * Gives side menus their common window handling: building, reloading with visibility kept, raising
 * and finding a list.
 */
#include "source/views/sidemenu.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"

CSideMenu::CSideMenu(TInGameViewOwner& owner, const CString& windowType) : CChildWindow(owner, windowType)
{
    BuildWindow();
}

bool CSideMenu::Reload()
{
    // Read before the base makes the window anew; the virtual Show then lets a derived menu fill
    // itself.
    const bool visible = IsVisible();
    CChildWindow::Reload();
    if (visible)
        Show();
    else
        Hide();
    return true;
}

void CSideMenu::BringToFront()
{
    if (GetWindow() != nullptr)
        GetWindow()->RaiseWindow();
}

CGuiListbox* CSideMenu::GetList(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->GetListbox(name) : nullptr;
}
