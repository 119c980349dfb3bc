/*
 * Models just enough of the in-game screen for views to be tested: panel switching, the selection
 * list and the shown battle hold real state, while most other requests are counted or stored.
 * Selection, camera and view-closing calls also write a word to one shared log, so a test can
 * check their order across different methods. Fields are public, and tests both preset answers and
 * read results through them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/net/command.h"
#include "source/views/ingameviewowner.h"

// An in-game screen that keeps what the views ask of it: one country view
// open at a time, as the idler keeps them.
class CRecordingViewOwner : public TInGameViewOwner
{
public:
    CKovGui* GetViewGui() const override { return gui; }
    bool IsPaused() const override { return paused; }
    void TogglePause() override { ++pauseToggles; }
    bool HasSpeedControl() const override { return speedControl; }
    void OnSpeedUp() override { ++speedUps; }
    void OnSpeedDown() override { ++speedDowns; }
    // Choosing the open panel again closes it; choosing another switches to it. From the start,
    // SelectPanel(2) opens 2, a second SelectPanel(2) closes it, and SelectPanel(3) then opens 3.
    void SelectPanel(int index) override
    {
        selected.push_back(index);
        // Must run before activePanel is overwritten, because it compares the new index with the
        // previous one; in the other order every second call would close a panel, whichever index
        // it got.
        panelOpen = !(panelOpen && activePanel == index);
        activePanel = index;
    }
    int GetActivePanel() const override { return activePanel; }
    // The index alone is not enough: activePanel keeps its value after the panel closes, so
    // GetActivePanel can name a panel that is not visible.
    bool IsPanelVisible(int index) const override { return panelOpen && activePanel == index; }
    bool IsAnyPanelOpen() const override { return panelOpen; }
    void ShowMenuPanel() override { ++menus; }
    void ToggleStatistics() override { ++statistics; }
    void CloseStatisticsLedger(int page) override { closedLedgerPages.push_back(page); }
    void ToggleSideMenu(int index) override { sideMenus.push_back(index); }
    void CentreOnProvinceId(int provinceId) override { centred.push_back(provinceId); }
    void PostViewCommand(CCommand* command) override { posted.emplace_back(command); }
    // Logged as well as carried out, so a test can tell a clear followed by a select from a plain
    // addition.
    void ClearSelection() override
    {
        calls.emplace_back("clear");
        selection.clear();
    }
    void AddToSelection(CSelectable* object) override
    {
        calls.emplace_back("select");
        selection.push_back(object);
    }
    // This and QueueDeselect are logged only; the object stays in the selection list.
    void Deselect(CSelectable*) override { calls.emplace_back("deselect"); }
    void QueueDeselect(CSelectable*) override { calls.emplace_back("queue deselect"); }
    void CenterOnProvince(CProvince* province) override
    {
        calls.emplace_back("centre");
        centredProvinces.push_back(province);
    }
    void CloseCountryViewAndMenu() override { calls.emplace_back("close views"); }
    int GetUnitGroupIndex(const CUnit&) const override { return unitGroup; }
    // Remembers the battle, so a view that asks GetShownCombat afterwards sees its own request
    // reflected.
    void SelectAndShowCombat(CCombat* battle) override
    {
        calls.emplace_back("select battle");
        shownCombat = battle;
    }
    const CCombat* GetShownCombat() const override { return shownCombat; }

    CKovGui* gui = nullptr;
    bool paused = false;
    bool speedControl = true;
    int pauseToggles = 0;
    int speedUps = 0;
    int speedDowns = 0;
    int activePanel = 0;
    bool panelOpen = false;
    std::vector<int> selected;
    int menus = 0;
    int statistics = 0;
    std::vector<int> closedLedgerPages;
    std::vector<int> sideMenus;
    std::vector<int> centred;
    std::vector<CSelectable*> selection;
    std::vector<std::unique_ptr<CCommand>> posted;
    // The selection and camera calls in order.
    std::vector<std::string> calls;
    std::vector<CProvince*> centredProvinces;
    // The same answer is given for every unit; a test sets it before the view asks.
    int unitGroup = -1;
    const CCombat* shownCombat = nullptr;
};
