#pragma once

#include "source/views/childwindow.h"

class CGuiListbox;

// A window at the side of the in-game screen, one of which is open at a
// time. The provinces and combat menus are this class alone; the unit
// browsers and the deployment menu fill a list of their own.
class CSideMenu : public CChildWindow
{
public:
    static constexpr int kProvinces = 0;
    static constexpr int kArmy = 1;
    static constexpr int kNaval = 2;
    static constexpr int kAir = 3;
    static constexpr int kCombat = 4;
    static constexpr int kDeploy = 5;
    static constexpr int kCount = 6;

    CSideMenu(TInGameViewOwner& owner, const CString& windowType);

    // The window made anew, then shown or hidden as it was, so that a menu
    // fills itself again.
    bool Reload() override;
    // Each frame while the menu is open.
    virtual void Refresh() {}
    void BringToFront();

protected:
    void BindWidgets(CFixedWindow&) override {}
    CGuiListbox* GetList(const char* name) const;
};
