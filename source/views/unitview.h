#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/tokens/cid.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"

class CFixedWindow;
class CLeader;
class CLeaderAssignmentPanel;
class CUnit;
class TUnitPanelOwner;

// What a unit is doing, by the first that holds: the order of the activity
// icon's frames and of its tooltip.
enum EUnitActivity
{
    kActivityAttacking,
    kActivityDefending,
    kActivityRetreating,
    kActivityDelayed,
    kActivityMoving,
    kActivityEngaged,
    kActivityIdle,
};

EUnitActivity ClassifyUnitActivity(const CUnit& unit);
// The frame of the "unit_activity" icon.
int GetActivityFrame(EUnitActivity activity);

// The box of one unit ("unitpanel"): one per unit of a multiple selection,
// and the head of the single-unit panel's list (in list). Only the box in
// the list, of a unit of the player's own country, lets its name be edited;
// the edit is sent as a rename when the box goes.
class CUnitView : public CUnitViewBaseEntry
{
public:
    CUnitView(CUnit& unit, TUnitPanelOwner& owner, bool inList);
    ~CUnitView() override;
    CUnitView(const CUnitView&) = delete;
    CUnitView& operator=(const CUnitView&) = delete;

    // Nothing once the unit is gone: the widgets keep what they showed.
    void Refresh() override;
    void Update() override { Refresh(); }
    void Show() override;
    // Empty once the unit is gone (unitviewtooltip.cpp).
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    void OnRemoveFromSelection();
    void OnOnlyThisUnit();
    // A new leader panel replaces the open one.
    void OnLeaderButton();

    // Null once the unit is gone.
    CUnit* ResolveUnit() const { return m_unit.ResolveUnit(); }
    CLeaderAssignmentPanel* GetLeaderPanel() const { return m_leaderPanel.get(); }

private:
    void PrepareNameBox(const CUnit& unit) const;
    void ShowExpeditionFlag(const CUnit& unit) const;
    void ShowCounter(const CUnit& unit) const;
    void RefreshPortrait(const CUnit& unit);
    bool IsLeaderButtonEnabled(const CUnit& unit) const;
    bool IsPlayersUnit(const CUnit& unit) const;
    void CommitName(CUnit& unit) const;
    CTextLine GetActivityTooltip(const CUnit& unit) const;

    mutable CRef m_unit;
    TUnitPanelOwner* m_owner;
    bool m_inList;
    std::unique_ptr<CLeaderAssignmentPanel> m_leaderPanel;
    CButtonObserverGlue<CUnitView> m_removeGlue;
    CButtonObserverGlue<CUnitView> m_onlyGlue;
    CButtonObserverGlue<CUnitView> m_leaderGlue;
    // The leader whose portrait is shown, once one was made.
    bool m_hasPortrait = false;
    CID m_portraitLeader;
};

class CIcon;

// The leader's portrait on the icon, over the empty position's frame; a
// picture name that is not a plain file name gives the empty position.
void ShowLeaderPortrait(CIcon* photo, const CLeader& leader, bool windowVisible);
