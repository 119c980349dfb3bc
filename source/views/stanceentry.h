#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"

class CFixedWindow;
class CUnit;
class CUnitStanceEntry;
class TUnitPanelOwner;

// One stance offered by the selector ("sup_stance_change").
class CStanceChangeEntry : public CStandardlistboxItem
{
public:
    CStanceChangeEntry(TUnitPanelOwner& owner, int stance, CUnitStanceEntry& row);
    ~CStanceChangeEntry() override;
    CStanceChangeEntry(const CStanceChangeEntry&) = delete;
    CStanceChangeEntry& operator=(const CStanceChangeEntry&) = delete;

    void OnStanceButton();

private:
    CUnitStanceEntry* m_row;
    int m_stance;
    CButtonObserverGlue<CStanceChangeEntry> m_stanceGlue;
};

// The four stances to choose from ("sup_stance_change_window").
class CStanceSelector
{
public:
    CStanceSelector(TUnitPanelOwner& owner, CUnitStanceEntry& row);
    ~CStanceSelector();
    CStanceSelector(const CStanceSelector&) = delete;
    CStanceSelector& operator=(const CStanceSelector&) = delete;

    CFixedWindow* GetWindow() const { return m_window; }

private:
    CFixedWindow* m_window = nullptr;
};

// The stance of an automated headquarters' plan ("sup_unit_stance"); its
// button opens the selector, and a choice goes to the unit's agent, which
// changes the plan by command. Under an automated parent the stance
// follows the parent's.
class CUnitStanceEntry : public CUnitViewBaseEntry
{
public:
    CUnitStanceEntry(TUnitPanelOwner& owner, CUnit& unit);
    ~CUnitStanceEntry() override;
    CUnitStanceEntry(const CUnitStanceEntry&) = delete;
    CUnitStanceEntry& operator=(const CUnitStanceEntry&) = delete;

    // Also drops a selector closed by a choice.
    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void OnStanceButton();
    // The unit's agent takes the stance; the selector hides now and goes at
    // the next update, as its own button's click is still running.
    void ChooseStance(int stance);

    CStanceSelector* GetSelector() const { return m_selector.get(); }

private:
    mutable CRef m_unit;
    TUnitPanelOwner* m_owner;
    CButtonObserverGlue<CUnitStanceEntry> m_stanceGlue;
    std::unique_ptr<CStanceSelector> m_selector;
    bool m_selectorChosen = false;
};
