#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/ref.h"

class CProvince;
class CProvinceBuilding;
class CUnit;
class TButton;
class TInGameViewOwner;

// A row of the side menus' unit browsers; only unit rows follow their
// unit from frame to frame.
class CBrowserRow : public CStandardlistboxItem
{
public:
    CBrowserRow(TInGameViewOwner& owner, const char* windowType);
    virtual void Refresh() {}

protected:
    TInGameViewOwner& GetOwner() const { return *m_owner; }

private:
    TInGameViewOwner* m_owner;
};

// A unit of a browser: its expand button opens its children in the list,
// a click on its frame selects it on the map. Army rows are indented by
// their depth.
class CUnitBrowserEntry : public CBrowserRow
{
public:
    CUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit, int depth);
    ~CUnitBrowserEntry() override;
    CUnitBrowserEntry(const CUnitBrowserEntry&) = delete;
    CUnitBrowserEntry& operator=(const CUnitBrowserEntry&) = delete;

    void Refresh() override;
    void ReleaseWindow() override;
    void Select();
    void OnExpand();
    // Null once the unit is gone.
    CUnit* ResolveUnit() { return m_unit.ResolveUnit(); }

protected:
    // A row at the left edge whatever its depth.
    CUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit);

private:
    CUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit, int depth, bool indented);
    CGuiObject* GetChild(const char* name) const;

    TButton* m_expand = nullptr;
    CButtonObserverGlue<CUnitBrowserEntry> m_expandGlue;
    CButtonObserverGlue<CUnitBrowserEntry> m_selectGlue;
    CRef m_unit;
    int m_indent = 0;
    bool m_indented;
};

// A unit stationed at a naval or air base; the depth is not kept, as these
// rows are not indented.
class CNavalUnitBrowserEntry : public CUnitBrowserEntry
{
public:
    CNavalUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit, int) : CUnitBrowserEntry(owner, unit) {}
};

class CAirUnitBrowserEntry : public CUnitBrowserEntry
{
public:
    CAirUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit, int) : CUnitBrowserEntry(owner, unit) {}
};

// A naval or air base of the player, with its building's level; written
// once, when the row is made.
class CBaseBrowserEntry : public CBrowserRow
{
protected:
    CBaseBrowserEntry(TInGameViewOwner& owner, const CProvince& province, const CProvinceBuilding* building);
};

class CNavalBaseBrowserEntry : public CBaseBrowserEntry
{
public:
    CNavalBaseBrowserEntry(TInGameViewOwner& owner, const CProvince& province);
};

class CAirBaseBrowserEntry : public CBaseBrowserEntry
{
public:
    CAirBaseBrowserEntry(TInGameViewOwner& owner, const CProvince& province);
};

// "4.00/4": the current level with two decimals, the maximum whole.
CString FormatBaseSize(const CProvinceBuilding* building);

class CFixedWindow;

// The window's "counter_type" icon takes the counter's sprite when there is
// one, its "counter_size" the frame of the echelon.
void ShowUnitCounter(const CFixedWindow* window, const CString& counterKey, int echelonSize);
