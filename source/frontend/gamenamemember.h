#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/net/sessionconfiguration.h"

class CCheckBox;

// A game of the multiplayer menu's list, of the row type "local_game_entry":
// its check box "game" and its text "name" show the game's name; checking or unchecking it
// selects or deselects the row. A row deselected by the list's single
// choice unchecks its box.
class CGameNameMember : public CStandardlistboxItem, private COptionObserver
{
public:
    CGameNameMember(CGui* gui, const CSessionConfiguration& configuration);
    ~CGameNameMember() override;

    const CSessionConfiguration& GetConfiguration() const { return m_configuration; }

private:
    CCheckBox* GetCheckBox() const;
    void OnChecked();
    void OnUnchecked();
    void OnOptionSelected(COption*) override {}
    void OnOptionDeselected(COption*) override;

    CSessionConfiguration m_configuration;
    CCheckBoxObserverGlue<CGameNameMember> m_checkedGlue;
    CCheckBoxObserverGlue<CGameNameMember> m_uncheckedGlue;
};
