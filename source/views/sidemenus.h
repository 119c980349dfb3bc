#pragma once

#include <memory>
#include <vector>

class CSideMenu;
class TInGameViewOwner;

// The in-game screen's six side menus by their index (CSideMenu::kArmy ...):
// at most one of them is open.
class CSideMenus
{
public:
    explicit CSideMenus(TInGameViewOwner& owner);
    ~CSideMenus();
    CSideMenus(const CSideMenus&) = delete;
    CSideMenus& operator=(const CSideMenus&) = delete;

    // The open menu closes; unless it was the index's, the selection is
    // cleared and the index's menu opens in front.
    void Toggle(int index);
    void CloseAll();
    // Each open menu's frame.
    void Refresh();
    // Null for an index outside the six.
    CSideMenu* Get(int index) const;

private:
    TInGameViewOwner* m_owner;
    std::vector<std::unique_ptr<CSideMenu>> m_menus;
};
