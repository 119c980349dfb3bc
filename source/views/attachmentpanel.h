#pragma once

#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/ref.h"

class CFixedWindow;
class CUnit;
class CUnitAttachmentPanel;
class TUnitPanelOwner;

// Whether the candidate already in the list goes before the new one, for
// the unit to attach: a land unit wants the lowest headquarters, other units
// the highest; then the nearer one.
bool CompareAttachmentCandidates(const CUnit& entry, const CUnit& candidate, const CUnit& unit);
// Inserted walking from the tail past every entry the test puts after it.
void InsertAttachmentCandidate(std::vector<CUnit*>& list, CUnit& candidate, const CUnit& unit);
// The units of the owner that the unit may go under, in that order.
std::vector<CUnit*> ListAttachmentCandidates(const CUnit& unit);

// A possible parent ("unit_assignment_entry"); "assign" posts the attach
// and hides the panel.
class CUnitAttachmentEntry : public CStandardlistboxItem
{
public:
    CUnitAttachmentEntry(CUnitAttachmentPanel& panel, TUnitPanelOwner& owner, CUnit& candidate, CUnit& unit);
    ~CUnitAttachmentEntry() override;
    CUnitAttachmentEntry(const CUnitAttachmentEntry&) = delete;
    CUnitAttachmentEntry& operator=(const CUnitAttachmentEntry&) = delete;

    void OnAssign();

private:
    CRef m_candidate;
    CRef m_unit;
    CUnitAttachmentPanel* m_panel;
    TUnitPanelOwner* m_owner;
    CButtonObserverGlue<CUnitAttachmentEntry> m_assignGlue;
};

// The possible parents of a unit ("attachment_selection_panel"), filled
// once when made; "back_button" hides it.
class CUnitAttachmentPanel
{
public:
    CUnitAttachmentPanel(CUnit& unit, TUnitPanelOwner& owner);
    ~CUnitAttachmentPanel();
    CUnitAttachmentPanel(const CUnitAttachmentPanel&) = delete;
    CUnitAttachmentPanel& operator=(const CUnitAttachmentPanel&) = delete;

    void Hide();
    CFixedWindow* GetWindow() const { return m_window; }

private:
    CFixedWindow* m_window = nullptr;
    CButtonObserverGlue<CUnitAttachmentPanel> m_backGlue;
};
