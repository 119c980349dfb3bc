#pragma once

#include "morvanelib/core/list.h"
#include "source/views/sidemenu.h"

class CCountry;
class CGuiListbox;
class CUnit;

// A side menu that lists units in "unit_queue" as a tree: filled when
// shown, filled again only when the rows it would hold are more or fewer
// than the rows it holds, else each row follows its unit.
class CUnitBrowser : public CSideMenu
{
public:
    using CSideMenu::CSideMenu;

    void Show() override;
    void Refresh() override;
    // The list made anew from the player's country.
    void Fill();
    // The rows a Fill would make, counted without making them.
    virtual int CountRows() const = 0;
    CGuiListbox* GetUnitList() const { return GetList("unit_queue"); }

protected:
    virtual void AddRows(CGuiListbox& list, const CCountry& country) = 0;

private:
    static void RefreshRows(const CGuiListbox& list);
};

// The player's armies: top-level armies, and the children of expanded
// units right after them.
class CSideMenuArmy : public CUnitBrowser
{
public:
    explicit CSideMenuArmy(TInGameViewOwner& owner);

    int CountRows() const override;
    void AddUnits(CGuiListbox& list, const CList<CUnit*>& units, int depth);
    static int CountUnits(const CList<CUnit*>& units, int depth);

protected:
    void AddRows(CGuiListbox& list, const CCountry& country) override;
};

// The player's naval or air bases, each followed by the units stationed
// there, whatever their kind or owner.
class CSideMenuBases : public CUnitBrowser
{
public:
    CSideMenuBases(TInGameViewOwner& owner, const CString& windowType, bool air);

    int CountRows() const override;
    void AddUnits(CGuiListbox& list, const CList<CUnit*>& units, int depth);
    static int CountUnits(const CList<CUnit*>& units, int depth);

protected:
    void AddRows(CGuiListbox& list, const CCountry& country) override;

private:
    bool m_air;
};

class CSideMenuNaval : public CSideMenuBases
{
public:
    explicit CSideMenuNaval(TInGameViewOwner& owner) : CSideMenuBases(owner, CString("sidebar_naval"), false) {}
};

class CSideMenuAir : public CSideMenuBases
{
public:
    explicit CSideMenuAir(TInGameViewOwner& owner) : CSideMenuBases(owner, CString("sidebar_air"), true) {}
};
