#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"

class CGuiListbox;
class TButton;
class CUnit;
class TInGameViewOwner;

// A box of the single-unit panel: a header and a list of rows about the
// unit's make-up. It sizes itself to its rows, hands tooltips to them and
// fills its list again when the model's count differs from its rows'.
class CUnitListWindow : public CUnitViewBaseEntry
{
public:
    CUnitListWindow(TInGameViewOwner& owner, CUnit& unit, const char* windowType, const char* labelIcon);
    // The rows go with the box.
    ~CUnitListWindow() override;
    CUnitListWindow(const CUnitListWindow&) = delete;
    CUnitListWindow& operator=(const CUnitListWindow&) = delete;

    // The label's height plus the rows', at most the window's own height.
    CPoint<short> GetSize() const override;
    // The tooltip of the first row holding the widget; empty for none.
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    CGuiListbox* GetList() const { return m_list; }
    int GetRowCount() const;
    // Null once the unit is gone.
    CUnit* ResolveUnit() const { return m_unit.ResolveUnit(); }

protected:
    TInGameViewOwner& GetOwner() const { return *m_owner; }
    // The rows are deleted; the header is left alone.
    void EmptyList() const;
    // Lays the rows out and shows the list while the box is shown.
    void FinishList() const;
    void SetHeader(const CString& text) const;
    // The row holding the widget; null for none.
    CUnitViewBaseEntry* FindRow(const CGuiObject* widget) const;
    void RefreshRows() const;
    int GetLabelHeight() const;

private:
    mutable CRef m_unit;
    TInGameViewOwner* m_owner;
    const char* m_labelIcon;
    // Found once: the box looks at it every frame.
    CGuiListbox* m_list;
};

// The unit's sub-units ("sup_subunits") under a count by kind.
class CWindowForSubUnitsEntry : public CUnitListWindow
{
public:
    CWindowForSubUnitsEntry(TInGameViewOwner& owner, CUnit& unit);

    void Fill();
    void Update() override;
    // A fleet that carries and bases fewer than three units lets the list
    // grow into the room the carried-units box leaves.
    CPoint<short> GetSize() const override;
};

// The unit's children ("sup_children") under a count by level, land
// descendants selectable at once.
class CWindowForChildUnitsEntry : public CUnitListWindow
{
public:
    CWindowForChildUnitsEntry(TInGameViewOwner& owner, CUnit& unit);
    ~CWindowForChildUnitsEntry() override;
    CWindowForChildUnitsEntry(const CWindowForChildUnitsEntry&) = delete;
    CWindowForChildUnitsEntry& operator=(const CWindowForChildUnitsEntry&) = delete;

    void Fill();
    void Update() override;
    void OnSelectAll();

private:
    CButtonObserverGlue<CWindowForChildUnitsEntry> m_selectAllGlue;
    TButton* m_selectAll;
};

// What a fleet or air group carries, and the air units based on a fleet's
// carriers ("sup_loaded"), under the free transport capacity.
class CWindowForLoadedUnitsEntry : public CUnitListWindow
{
public:
    CWindowForLoadedUnitsEntry(TInGameViewOwner& owner, CUnit& unit);
    ~CWindowForLoadedUnitsEntry() override;
    CWindowForLoadedUnitsEntry(const CWindowForLoadedUnitsEntry&) = delete;
    CWindowForLoadedUnitsEntry& operator=(const CWindowForLoadedUnitsEntry&) = delete;

    void Fill();
    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void OnSelectAir();
    void OnSelectLand();

private:
    CButtonObserverGlue<CWindowForLoadedUnitsEntry> m_airGlue;
    CButtonObserverGlue<CWindowForLoadedUnitsEntry> m_landGlue;
    TButton* m_selectAir;
    TButton* m_selectLand;
};

// The rows a fleet's or air group's carried-units box lists: carried units
// and, for a fleet, the air units on its carriers.
int CountLoadedRows(const CUnit& unit);
