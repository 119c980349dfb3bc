/*
 * Lets unit panels run against a plain in-memory selection in place of a real screen. Queries
 * return public fields that a test sets directly, while requests are stored or counted for later
 * checks. Deselection has two steps: the panel queues objects, and the selection stays unchanged
 * until the test calls DeselectQueued.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/views/unitpanelowner.h"
#include "tests/source/common/tokentext.h"

// An in-game screen that records what the unit panels ask of it: its
// selection is a plain list, its deselections and commands are kept.
class CRecordingUnitPanelOwner : public TUnitPanelOwner
{
public:
    CKovGui* GetViewGui() const override { return gui; }
    // The unique_ptr in the list owns the command from here on.
    void PostViewCommand(CCommand* command) override { posted.emplace_back(command); }
    int GetSelectionCount() const override { return static_cast<int>(selection.size()); }
    std::vector<CSelectable*> GetSelectedObjects() const override { return selection; }
    // Leaves the selection alone, so a panel walking its objects does not have them removed
    // underneath it.
    void QueueDeselect(CSelectable* object) override { deselected.push_back(object); }
    const CCountryTag& GetPlayerTag() const override { return player; }
    TInGameViewOwner* GetInGameViewOwner() const override { return screen; }
    // Appends without looking for duplicates: selecting the same object twice makes
    // GetSelectionCount return 2.
    void SelectObject(CSelectable* object) override { selection.push_back(object); }
    void CentreOnProvince(CProvince* province) override { centredOn = province; }
    void ShowUnitObjectives(const CUnit* unit) override { objectivesShown.push_back(unit); }
    CKovIdler* GetDialogOwner() const override { return dialogOwner; }
    void OpenReorgPanel() override { ++reorgOpenings; }
    void RequestPanelRebuild() override { ++panelRebuilds; }
    bool IsBattleWindowOpen() const override { return battleWindowOpen; }

    // The queued deselections carried out.
    void DeselectQueued()
    {
        // Erase-remove drops each occurrence of the object and keeps the order of the rest; an
        // object that is not selected changes nothing.
        for (CSelectable* object : deselected)
            selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
        // Emptied so that a second call does not remove an object that was selected again in
        // between.
        deselected.clear();
    }
    // Uses at(), so an index past the last posted command throws std::out_of_range and does not
    // read invalid memory.
    std::string PostedText(std::size_t index) const { return WriteToText(*posted.at(index)); }

    CKovGui* gui = nullptr;
    // Without one the panel leaves out the rows that select and centre.
    TInGameViewOwner* screen = nullptr;
    CCountryTag player;
    // Non-owning pointers: the test keeps the selected objects alive while the panel may ask for
    // them.
    std::vector<CSelectable*> selection;
    std::vector<CSelectable*> deselected;
    std::vector<std::unique_ptr<CCommand>> posted;
    CProvince* centredOn = nullptr;
    std::vector<const CUnit*> objectivesShown;
    CKovIdler* dialogOwner = nullptr;
    int reorgOpenings = 0;
    int panelRebuilds = 0;
    bool battleWindowOpen = false;
};
