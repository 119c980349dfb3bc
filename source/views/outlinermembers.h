#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"
#include "source/game/ref.h"

class CFixedWindow;
class CGuiObject;
class CProvince;
class CUnit;
class CUnitBaseProvince;
class TInGameViewOwner;

// A unit name as a row shows it: whole up to 21 characters, else its first
// 18 followed by "...".
CString ShortOutlinerName(const CUnit& unit);
// "(", the group in yellow, ") " for a unit in a group 0 to 9; empty for -1.
CString OutlinerGroupSuffix(int group);

// A row of the outliner's list. Its key is the object it stands for: a
// title's category id, a battle, or a unit row's unit as last looked up.
class COutLinerMember : public CStandardlistboxItem
{
public:
    COutLinerMember(TInGameViewOwner& owner, const char* windowType);

    // Brings the row's texts up to date.
    virtual void Refresh() = 0;
    virtual int GetCategory() const = 0;
    // Empty for a widget the row has no text for.
    virtual CTextLine GetTooltip(const CGuiObject* widget) const = 0;
    virtual bool OwnsWidget(const CGuiObject* widget) const = 0;

    const void* GetKey() const { return m_key; }
    // The unit found again by its id; null for rows of no unit and for a
    // unit that is gone.
    virtual CUnit* Resolve() { return nullptr; }

protected:
    void SetKey(const void* key) { m_key = key; }
    TInGameViewOwner& GetOwner() const { return *m_owner; }
    void SetRowText(const char* textBox, const CString& text) const;

private:
    TInGameViewOwner* m_owner;
    const void* m_key = nullptr;
};

// The header of a category: its title only.
class CTitleMember : public COutLinerMember
{
public:
    CTitleMember(TInGameViewOwner& owner, int category);

    void Refresh() override {}
    int GetCategory() const override;
    CTextLine GetTooltip(const CGuiObject*) const override { return {}; }
    bool OwnsWidget(const CGuiObject* widget) const override;
    int GetTitleOf() const { return m_category; }

private:
    int m_category;
};

// What army, fleet and air rows share: the unit reference, the top window
// with the name, the info text, the expand button and the movement icon,
// indented by the row's depth.
class COutLinerUnitMember : public COutLinerMember
{
public:
    CUnit* Resolve() override;
    virtual CFixedWindow* GetTopWindow() const { return m_topWindow; }
    // The levels of indentation the row was built with.
    int GetDepth() const { return m_depth; }

protected:
    COutLinerUnitMember(TInGameViewOwner& owner, CUnit* unit);

    // Made once the glues exist; the select glue hears "outliner_standard",
    // the expand glue "expand_button".
    void BuildTopWindow(int depth, CButtonObserver& select, CButtonObserver& expand);
    void Indent(int pixels) const;
    void SetTopText(const char* textBox, const CString& text) const;
    void SetExpandFrame(bool expanded) const;
    // Disabled while there is nothing to expand.
    void UpdateExpandButton(bool expandable) const;
    void ShowMovement(bool moving) const;
    bool OwnsTopWidget(const CGuiObject* widget, const char* name) const;
    bool OwnsRowBackground(const CGuiObject* widget) const;
    const CRef& GetRef() const { return m_unit; }
    int GetGroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int group) { m_groupIndex = group; }

private:
    CRef m_unit;
    int m_groupIndex = -1;
    int m_depth = 0;
    CFixedWindow* m_topWindow = nullptr;
};

// An army, indented by its ancestors.
class CArmyMember : public COutLinerUnitMember
{
public:
    CArmyMember(TInGameViewOwner& owner, CUnit* unit);

    void Refresh() override;
    int GetCategory() const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    bool OwnsWidget(const CGuiObject* widget) const override;
    void Show() override;

    void UpdateEntryText();
    // Every text and button as a row newly made for the unit shows them;
    // a rebuilt list shows a kept row again so.
    void ShowUnitAnew();
    void OnSelect();
    void OnExpand();

private:
    void WriteFirstInfoText(const CUnit& unit) const;

    CString m_displayName;
    float m_strength = 0.0f;
    CButtonObserverGlue<CArmyMember> m_selectGlue;
    CButtonObserverGlue<CArmyMember> m_expandGlue;
};

// A naval base, or a fleet stationed there. A row whose unit is gone
// answers as the base row of the province it was made in.
class CNavyMember : public COutLinerUnitMember
{
public:
    // A base row without a unit.
    CNavyMember(TInGameViewOwner& owner, CUnit* unit, CProvince* province);

    void Refresh() override;
    int GetCategory() const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    bool OwnsWidget(const CGuiObject* widget) const override;
    void Show() override;

    CProvince* GetProvince() const { return m_province; }
    bool IsBaseRow() const { return GetRef().GetID() == CID(); }
    void UpdateEntryText();
    void OnSelect();
    void OnExpand();

protected:
    CNavyMember(TInGameViewOwner& owner, CUnit* unit, CProvince* province, bool air);

private:
    // The province's unit base this kind of row lists.
    CUnitBaseProvince* GetUnitBase() const;
    // The unit while it exists; null in a base row.
    CUnit* ResolveUnitRow();
    bool HasUnitsToExpand() const;

    bool m_air;
    CProvince* m_province;
    CString m_displayName;
    CButtonObserverGlue<CNavyMember> m_selectGlue;
    int m_subUnitCount = -1;
    CButtonObserverGlue<CNavyMember> m_expandGlue;
};

// An air base, or an air unit stationed there: the fleet row's twin.
class CAirMember : public CNavyMember
{
public:
    CAirMember(TInGameViewOwner& owner, CUnit* unit, CProvince* province);
};
