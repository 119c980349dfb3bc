#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"
#include "source/views/windowtext.h"

class CFixedWindow;
class CIcon;
class CSubUnit;
class CUnit;
class TInGameViewOwner;

// The frame of a regiment's combat width strip: 1 below 2.0, one more for
// each further 2.0, 5 from 8.0.
int GetCombatWidthFrame(CFixedPoint width);
// The experience frame: 1 below 1.0, else experience / 10 rounded half to
// even, plus 2, at most 11.
int GetExperienceFrame(CFixedPoint experience);
// 100 x value / max(maximum, value), cut towards zero; 0 for 0 of 0.
int GetBarPercent(CFixedPoint value, CFixedPoint maximum);

// One sub-unit of the panel's unit ("subunit_entry"); a click opens its
// brigade view, once.
class CSubUnitEntry : public CUnitViewBaseEntry
{
public:
    CSubUnitEntry(TInGameViewOwner& owner, CSubUnit& subUnit);
    ~CSubUnitEntry() override;
    CSubUnitEntry(const CSubUnitEntry&) = delete;
    CSubUnitEntry& operator=(const CSubUnitEntry&) = delete;

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void Select();

    // Null once the sub-unit is gone.
    CSubUnit* ResolveSubUnit() const;

private:
    // Found once: the row sets them every frame.
    struct CWidgets
    {
        CWindowText name;
        CWindowText level;
        CWindowText amount;
        CWindowText type;
        CIcon* widthStrip;
        CIcon* experience;
        CIcon* organisation;
        CIcon* strength;
        CIcon* reserve;
    };

    CWidgets m_widgets;
    CButtonObserverGlue<CSubUnitEntry> m_glue;
    mutable CRef m_subUnit;
    TInGameViewOwner* m_owner;
};

// A unit of the order of battle shown by a row of the panel; a click makes
// it the only selected unit and centres the map on it.
class CUnitLinkEntry : public CUnitViewBaseEntry
{
public:
    CUnitLinkEntry(TInGameViewOwner& owner, CUnit& unit, const char* windowType);
    ~CUnitLinkEntry() override;
    CUnitLinkEntry(const CUnitLinkEntry&) = delete;
    CUnitLinkEntry& operator=(const CUnitLinkEntry&) = delete;

    void Select();
    // Null once the unit is gone.
    CUnit* ResolveUnit() const { return m_unit.ResolveUnit(); }

protected:
    TInGameViewOwner& GetOwner() const { return *m_owner; }

private:
    mutable CRef m_unit;
    TInGameViewOwner* m_owner;
    CButtonObserverGlue<CUnitLinkEntry> m_glue;
};

// A child unit ("childunit_entry"): counter, name and commander, status,
// objectives and two bars.
class CChildUnitEntry : public CUnitLinkEntry
{
public:
    CChildUnitEntry(TInGameViewOwner& owner, CUnit& unit);

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

protected:
    // With fullName the whole name and no commander.
    CChildUnitEntry(TInGameViewOwner& owner, CUnit& unit, const char* windowType, bool fullName);

private:
    CString GetShownName(const CUnit& unit) const;

    bool m_fullName;
    // Found once: the row sets them every frame.
    CWindowText m_name;
    CWindowText m_order;
    CWindowText m_objective;
    CIcon* m_organisation;
    CIcon* m_strength;
};

// A unit the fleet or air group carries, or an air unit based on one of
// the fleet's carriers ("loadedunit_entry"): a child row with the full name.
class CLoadedUnitEntry : public CChildUnitEntry
{
public:
    CLoadedUnitEntry(TInGameViewOwner& owner, CUnit& unit);
};

// An ancestor of the panel's unit as a button with its name
// ("sup_parent_unit_entry").
class CParentUnitEntry : public CUnitLinkEntry
{
public:
    CParentUnitEntry(TInGameViewOwner& owner, CUnit& unit);

    CTextLine GetTooltip(const CGuiObject* widget) const override;
};
