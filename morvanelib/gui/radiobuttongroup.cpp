/*
 * Keeps a set of check boxes exclusive by observing each of them. A member's checked notice clears
 * the whole set, checks that member again and then tells the group's own observers. Select makes
 * the same change from code through the quiet setters and sends no selection notice itself.
 */
#include "morvanelib/gui/radiobuttongroup.h"

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/radiobuttongrouptype.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"

CRadioButtonGroup::CRadioButtonGroup(CGui* gui)
    : CGuiObject(CString("RadioButtonGroup"), gui), m_timer(GetSystemInterface()->CreateTimer())
{
}

CRadioButtonGroup::CRadioButtonGroup(const CRadioButtonGroupType* type, CGui* gui, TWindow* window)
    : CGuiObject(type, gui), m_window(window)
{
    for (auto* node = type->GetMemberNames().GetHead(); node; node = node->next)
        AddMember(window ? window->GetCheckBox(node->value) : nullptr, node->value);
    m_timer = GetSystemInterface()->CreateTimer();
    SetDepth(type->GetPriority());
}

CRadioButtonGroup::~CRadioButtonGroup() = default;

void CRadioButtonGroup::AddMember(CCheckBox* checkBox, const CString& name)
{
    // This test is what lets the constructor pass null for a name the window lacks, or when there
    // is no window.
    if (!checkBox)
        return;
    checkBox->SetUnchecked();
    checkBox->SetInGroup();
    checkBox->AddObserver(this);
    m_members.Add(name, checkBox);
}

void CRadioButtonGroup::UncheckAllQuietly()
{
    m_members.Walk([](CCheckBox* member) { member->SetUncheckedQuiet(); });
}

void CRadioButtonGroup::Select(const CString& name)
{
    UncheckAllQuietly();
    m_selected = m_members.Find(name);
    if (m_selected)
        m_selected->SetCheckedQuiet();
}

void CRadioButtonGroup::Clear()
{
    m_members.Clear();
    m_selected = nullptr;
}

void CRadioButtonGroup::OnCheckBoxChecked(CCheckBox* checkBox)
{
    m_selected = checkBox;
    UncheckAllQuietly();
    // The sweep above unchecked this box too, so it is checked again before observers hear of the
    // selection.
    checkBox->SetChecked();
    NotifyAll(&CRadioButtonGroupObserver::OnSelectionChanged);
}
