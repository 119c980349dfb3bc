#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"
#include "source/views/itemwindowrow.h"

class CCountry;
class CFixedWindow;
class CGuiObject;
class CKovGui;
class CTechTreeEntry;
class CTechnology;
class CTechnologyCategory;
class CTechnologyView;
class TInGameViewOwner;
class TWindow;

// The skill box of one technology category: its icon, the skill with one
// decimal and an indicator of twenty steps.
class CCategorySkillEntry
{
public:
    CCategorySkillEntry(TInGameViewOwner& owner, const CTechnologyCategory& category);
    ~CCategorySkillEntry();
    CCategorySkillEntry(const CCategorySkillEntry&) = delete;
    CCategorySkillEntry& operator=(const CCategorySkillEntry&) = delete;

    void Refresh();
    CFixedWindow* GetWindow() const { return m_window; }
    const CTechnologyCategory& GetCategory() const { return *m_category; }

private:
    const CTechnologyCategory* m_category;
    CFixedWindow* m_window = nullptr;
};

// One category icon of a technology, small in a tree entry and large in the
// details; its tooltip tells how the country's skill speeds the research.
class CEntryForTechCategory : public CStandardlistboxItem
{
public:
    CEntryForTechCategory(CKovGui* gui, C2dObject* parent, const CTechnologyCategory& category,
                          CFixedPoint speedModifier, CFixedPoint skill, CFixedPoint share, bool small);

    bool OwnsIcon(const CGuiObject* widget) const;
    // Empty unless the widget is the icon.
    CString GetTooltipText(const CGuiObject* widget) const;

private:
    const CTechnologyCategory* m_category;
    CFixedPoint m_speedModifier;
    CFixedPoint m_skill;
    CFixedPoint m_share;
};

// A technology of the selected folder in the tree: its state background,
// level progress, name, difficulty, year and category icons. A click on
// the background opens its details.
class CTechTreeEntry
{
public:
    CTechTreeEntry(TInGameViewOwner& owner, const CTechnology& technology, CTechnologyView& screen);
    virtual ~CTechTreeEntry();
    CTechTreeEntry(const CTechTreeEntry&) = delete;
    CTechTreeEntry& operator=(const CTechTreeEntry&) = delete;

    // Shows another technology and leaves the entry as one just made for it.
    void ShowTechnology(const CTechnology& technology);
    void Refresh();
    void OnClick();
    bool OwnsWidget(const CGuiObject* widget) const;
    virtual CString GetTooltipText(const CGuiObject* widget) const;

    CFixedWindow* GetWindow() const { return m_window; }
    const CTechnology& GetTechnology() const { return *m_technology; }

private:
    void AddCategoryIcons();
    // The state background the player's country sees; null without one.
    const char* GetShownBackground() const;

    CButtonObserverGlue<CTechTreeEntry> m_glue;
    const CTechnology* m_technology;
    TInGameViewOwner* m_owner;
    CFixedWindow* m_window = nullptr;
    CTechnologyView* m_screen;
    // The category icons inside the entry's "input_box" subwindow.
    std::unique_ptr<CItemWindowRow<CEntryForTechCategory>> m_icons;
};

// A percentage of twelve levels, whole: 1 gives 8, 6 gives 50.
int GetLevelProgress(int level);
// The whole part of the skill shown by the twenty-step indicator: at least
// 1 for any skill above 0.
int GetSkillIndicator(CFixedPoint skill);
// "-" below 0.1, else the skill with one decimal.
CString GetSkillText(CFixedPoint skill);
