/*
 * Creates the six side menus once, keeps them for its lifetime and opens, closes and refreshes
 * them by index, hiding whichever is visible before another opens.
 */
#include "source/views/sidemenus.h"

#include "source/views/ingameviewowner.h"
#include "source/views/sidemenu.h"
#include "source/views/sidemenu_deploy.h"
#include "source/views/sidemenubrowsers.h"

CSideMenus::CSideMenus(TInGameViewOwner& owner) : m_owner(&owner)
{
    // The push order is the index that Toggle and Get take: 0 provinces, 1 army, 2 naval, 3 air, 4
    // combat, 5 deploy.
    m_menus.push_back(std::make_unique<CSideMenu>(owner, CString("sidebar_provinces")));
    m_menus.push_back(std::make_unique<CSideMenuArmy>(owner));
    m_menus.push_back(std::make_unique<CSideMenuNaval>(owner));
    m_menus.push_back(std::make_unique<CSideMenuAir>(owner));
    m_menus.push_back(std::make_unique<CSideMenu>(owner, CString("sidebar_combat")));
    m_menus.push_back(std::make_unique<CSideMenuDeploy>(owner));
}

// Defined here because the header only forward-declares CSideMenu, and unique_ptr needs the
// complete type to delete it.
CSideMenus::~CSideMenus() = default;

void CSideMenus::Toggle(int index)
{
    int lastOpen = -1;
    for (int i = 0; i < static_cast<int>(m_menus.size()); ++i) {
        if (!m_menus[i]->IsVisible())
            continue;
        lastOpen = i;
        m_menus[i]->Hide();
    }
    // With menu 3 open, Toggle(3) ends here with it hidden, while Toggle(1) goes on to open the
    // army menu.
    if (index == lastOpen)
        return;
    CSideMenu* menu = Get(index);
    if (menu == nullptr)
        return;
    m_owner->ClearSelection();
    menu->Show();
    menu->BringToFront();
}

void CSideMenus::CloseAll()
{
    for (const auto& menu : m_menus) {
        if (menu->IsVisible())
            menu->Hide();
    }
}

void CSideMenus::Refresh()
{
    for (const auto& menu : m_menus) {
        if (menu->IsVisible())
            menu->Refresh();
    }
}

CSideMenu* CSideMenus::Get(int index) const
{
    return index >= 0 && index < static_cast<int>(m_menus.size()) ? m_menus[index].get() : nullptr;
}
