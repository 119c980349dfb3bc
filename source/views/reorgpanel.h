#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/ref.h"

class CFixedWindow;
class CGuiListbox;
class CSubUnit;
class CUnit;
class TUnitPanelOwner;

// A sub-unit of one side ("reorg_entry", "reorg_entry_right"), set once;
// "transferbutton" moves it to the other unit by command. The window is
// named "type_number" after the sub-unit's id.
class CReorgEntry : public CStandardlistboxItem
{
public:
    CReorgEntry(TUnitPanelOwner& owner, CSubUnit& subUnit, CUnit& target, const CString& windowType);
    ~CReorgEntry() override;
    CReorgEntry(const CReorgEntry&) = delete;
    CReorgEntry& operator=(const CReorgEntry&) = delete;

    void OnTransfer();

private:
    CRef m_subUnit;
    CRef m_target;
    TUnitPanelOwner* m_owner;
    CButtonObserverGlue<CReorgEntry> m_transferGlue;
};

// Two units of one province side by side ("reorg_window"), each with its
// sub-units. The lists are made again, keeping their scroll, whenever a
// count changes; the panel closes when the units part or one is gone, and
// closing disbands a unit left empty.
class CReorgPanel
{
public:
    explicit CReorgPanel(TUnitPanelOwner& owner);
    ~CReorgPanel();
    CReorgPanel(const CReorgPanel&) = delete;
    CReorgPanel& operator=(const CReorgPanel&) = delete;

    void SetUnits(CUnit& left, CUnit& right);
    void Open();
    // False when the panel must close.
    bool Update();
    void Close();
    bool IsOpen() const { return m_open; }
    // Asks for the close; the owner of the panel closes it at its update.
    void OnCloseButton() { m_closeRequested = true; }
    bool IsCloseRequested() const { return m_closeRequested; }
    CFixedWindow* GetWindow() const { return m_window; }

private:
    void FillList(const char* listName, CUnit& listed, CUnit& target, const char* windowType);
    bool ListMatches(const char* listName, const CUnit& unit) const;

    TUnitPanelOwner* m_owner;
    CFixedWindow* m_window = nullptr;
    CRef m_left;
    CRef m_right;
    bool m_open = false;
    bool m_closeRequested = false;
    CButtonObserverGlue<CReorgPanel> m_closeGlue;
};
