#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/ref.h"

class CCheckBox;
class CFixedWindow;
class CLeader;
class CTrait;
class CUnit;
class TUnitPanelOwner;

// The panel's orders of the leader list.
enum ELeaderSort
{
    kLeaderSortName,
    kLeaderSortSkill,
    kLeaderSortTraits,
    kLeaderSortRank,
};

// The active leaders of the unit's owner that the unit may take, with a
// rank, sorted: by name (bytes compared), or by skill, traits or rank from
// the highest; equal ones keep the country's order.
std::vector<CLeader*> ListEligibleLeaders(const CUnit& unit, ELeaderSort sort);

// One trait of a leader ("trait_entry"): its icon takes the trait's
// "icon_" sprite when there is one, and every widget carries the trait's key
// for the tooltip.
class CLeaderTraitEntry : public CStandardlistboxItem
{
public:
    CLeaderTraitEntry(TUnitPanelOwner& owner, C2dObject* parent, const CTrait& trait);
};

// The traits of a leader side by side in the window, from the layout's
// position of the start's name. A row showing the same traits is kept.
class CLeaderTraitRow
{
public:
    void Fill(TUnitPanelOwner& owner, CFixedWindow* window, const char* start, const CLeader& leader);

private:
    bool IsShowing(const CLeader& leader) const;

    std::vector<std::unique_ptr<CLeaderTraitEntry>> m_entries;
    std::vector<const CTrait*> m_shown;
};

class CLeaderAssignmentPanel;

// A leader the unit may take ("leader_entry"): assign, promote, demote.
// The row follows only the leader's rank; both are looked up again before
// every use. A filled list keeps its rows and shows them other leaders.
class CLeaderAssignmentEntry : public CStandardlistboxItem
{
public:
    CLeaderAssignmentEntry(CLeaderAssignmentPanel& panel, TUnitPanelOwner& owner, CLeader& leader, CUnit& unit);
    ~CLeaderAssignmentEntry() override;
    CLeaderAssignmentEntry(const CLeaderAssignmentEntry&) = delete;
    CLeaderAssignmentEntry& operator=(const CLeaderAssignmentEntry&) = delete;

    // The portrait is made again only for another picture.
    void ShowLeader(CLeader& leader);
    void Refresh();
    void OnPromote();
    void OnDemote();
    void OnAssign();

    CLeader* ResolveLeader() { return m_leader.ResolveAs<CLeader>(); }

private:
    void EnableAssignment();

    CLeaderAssignmentPanel* m_panel;
    TUnitPanelOwner* m_owner;
    CRef m_leader;
    CRef m_unit;
    int m_shownRank;
    bool m_hasPortrait = false;
    CString m_portraitPicture;
    CButtonObserverGlue<CLeaderAssignmentEntry> m_promoteGlue;
    CButtonObserverGlue<CLeaderAssignmentEntry> m_demoteGlue;
    CButtonObserverGlue<CLeaderAssignmentEntry> m_assignGlue;
    CLeaderTraitRow m_traits;
};

// The window in which the player picks the leader of one unit
// ("leader_selection_panel"). It changes the game only by commands; the
// leader shown at its head is the unit's leader when it was opened.
class CLeaderAssignmentPanel
{
public:
    CLeaderAssignmentPanel(CUnit& unit, TUnitPanelOwner& owner);
    ~CLeaderAssignmentPanel();
    CLeaderAssignmentPanel(const CLeaderAssignmentPanel&) = delete;
    CLeaderAssignmentPanel& operator=(const CLeaderAssignmentPanel&) = delete;

    void FillLeaderList();
    void Refresh();
    void Hide();

    void OnBack() { Hide(); }
    void OnNoLeader();
    void OnPromote();
    void OnDemote();
    void OnSortName() { Sort(kLeaderSortName); }
    void OnSortSkill() { Sort(kLeaderSortSkill); }
    void OnSortTraits() { Sort(kLeaderSortTraits); }
    void OnSortRank() { Sort(kLeaderSortRank); }
    void OnAutoAssign();

    CFixedWindow* GetWindow() const { return m_window; }
    ELeaderSort GetSort() const { return m_sort; }

private:
    using CGlue = CButtonObserverGlue<CLeaderAssignmentPanel>;

    void Sort(ELeaderSort sort);
    void BindAll(bool attach);
    void ShowSelectedLeader();
    void PostPromotion(bool demote);

    TUnitPanelOwner* m_owner;
    CFixedWindow* m_window = nullptr;
    CRef m_unit;
    CRef m_selected;
    ELeaderSort m_sort = kLeaderSortName;
    CGlue m_backGlue;
    CGlue m_noLeaderGlue;
    CGlue m_promoteGlue;
    CGlue m_demoteGlue;
    CGlue m_sortNameGlue;
    CGlue m_sortSkillGlue;
    CGlue m_sortTraitsGlue;
    CGlue m_sortRankGlue;
    CCheckBoxObserverGlue<CLeaderAssignmentPanel> m_autoAssignGlue;
    CLeaderTraitRow m_traits;
};
