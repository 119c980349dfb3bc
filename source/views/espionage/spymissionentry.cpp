/*
 * Builds one row of a mission list and joins its check box to the list's radio group under the
 * mission's key, so a selected box can be traced back to its row.
 */
#include "source/views/espionage/spymissionentry.h"

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "source/economy/spymissionkey.h"
#include "source/economy/spypresence.h"

CSpyMissionEntry::CSpyMissionEntry(CGui* gui, int mission, CRadioButtonGroup& group)
    : CStandardlistboxItem(gui, nullptr, "spy_mission_entry"), m_mission(mission)
{
    CFixedWindow* window = GetWindow();
    // Without a window the row stays empty and never joins the group.
    if (window == nullptr)
        return;
    if (CInstantTextBox* title = window->GetInstantTextBox("title"))
        title->SetText(GetSpyMissionTitleKey(mission));
    group.AddMember(GetCheckBox(), GetSpyMissionKey(mission));
}

CCheckBox* CSpyMissionEntry::GetCheckBox() const
{
    return GetWindow() != nullptr ? GetWindow()->GetCheckBox("checkbox") : nullptr;
}

// Lets the view's tooltip search find the row under the pointer, whichever of its widgets was hit.
bool CSpyMissionEntry::OwnsWidgetOfWindow(const CGuiObject* widget) const
{
    return GetWindow() != nullptr && widget != nullptr && GetWindow()->Owns(widget);
}

CTextLine CSpyMissionEntry::GetTooltip() const
{
    CTextLine line;
    line.text = GetSpyMissionDescKey(m_mission);
    return line;
}
