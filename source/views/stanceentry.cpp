/*
 * Shows the stance of a unit's plan on a button and lets the player pick another from a small
 * window. A click on the row creates a CStanceSelector, whose entries each hold one stance and
 * hand it back to the row through ChooseStance. The row passes it to the unit's agent and marks
 * the selector as used, and the next Update destroys it.
 */
#include "source/views/stanceentry.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/ai/aiunit.h"
#include "source/ai/stancetext.h"
#include "source/ai/unitplan.h"
#include "source/app/kovgui.h"
#include "source/units/unit.h"
#include "source/views/unitpanelowner.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr char kStanceButton[] = "stance";

void SetCaption(const CFixedWindow* window, const CString& text)
{
    if (TButton* button = window != nullptr ? window->GetButton(kStanceButton) : nullptr)
        button->SetText(text, nullptr);
}

} // namespace

CStanceChangeEntry::CStanceChangeEntry(TUnitPanelOwner& owner, int stance, CUnitStanceEntry& row)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("sup_stance_change")), m_row(&row),
      m_stance(stance), m_stanceGlue(this, &CStanceChangeEntry::OnStanceButton)
{
    BindButton(GetWindow(), kStanceButton, m_stanceGlue);
    SetCaption(GetWindow(), GetStanceKey(stance));
}

CStanceChangeEntry::~CStanceChangeEntry()
{
    UnbindButton(GetWindow(), kStanceButton, m_stanceGlue);
}

void CStanceChangeEntry::OnStanceButton()
{
    // This entry belongs to the selector's list, so the row must not destroy the selector during
    // this call.
    m_row->ChooseStance(m_stance);
}

CStanceSelector::CStanceSelector(TUnitPanelOwner& owner, CUnitStanceEntry& row)
{
    CKovGui* gui = owner.GetViewGui();
    if (gui == nullptr || gui->FindType("sup_stance_change_window") == nullptr)
        return;
    m_window = gui->CreateWindow("sup_stance_change_window");
    CGuiListbox* list = m_window != nullptr ? m_window->GetListbox("list") : nullptr;
    if (list == nullptr)
        return;
    // The loop relies on the stance constants being consecutive from kStancePrepare to
    // kStanceBlitz.
    for (int stance = CUnitPlan::kStancePrepare; stance <= CUnitPlan::kStanceBlitz; ++stance)
        list->AddItem(new CStanceChangeEntry(owner, stance, row), false);
    list->Layout();
    m_window->Show();
    m_window->BringToFront();
}

CStanceSelector::~CStanceSelector()
{
    if (m_window == nullptr)
        return;
    if (CGuiListbox* list = m_window->GetListbox("list"))
        list->DeleteAll();
    m_window->ReleaseWindow();
}

CUnitStanceEntry::CUnitStanceEntry(TUnitPanelOwner& owner, CUnit& unit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("sup_unit_stance")), m_unit(&unit, unit.GetName()),
      m_owner(&owner), m_stanceGlue(this, &CUnitStanceEntry::OnStanceButton)
{
    BindButton(GetWindow(), kStanceButton, m_stanceGlue);
    if (GetWindow() != nullptr)
        GetWindow()->Show();
    Update();
}

CUnitStanceEntry::~CUnitStanceEntry()
{
    // The selector's entries point to this row, so they go before the rest of it.
    m_selector.reset();
    UnbindButton(GetWindow(), kStanceButton, m_stanceGlue);
}

void CUnitStanceEntry::Update()
{
    // Done before the unit is checked, so a used selector is dropped even when the unit is gone.
    if (m_selectorChosen) {
        m_selector.reset();
        m_selectorChosen = false;
    }
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    SetCaption(GetWindow(), GetStanceKey(unit->GetPlan().GetStance()));
    // A unit of the player's with no parent can be changed; one whose parent has a controlling AI
    // unit cannot, nor can another country's.
    const bool automatedAbove = unit->GetParent() != nullptr && unit->GetParent()->GetControllingAIUnit() != nullptr;
    SetWidgetEnabled(GetWindow()->GetButton(kStanceButton),
                     unit->GetOwner() == m_owner->GetPlayerTag() && !automatedAbove);
}

CTextLine CUnitStanceEntry::GetTooltip(const CGuiObject*) const
{
    const CUnit* unit = m_unit.ResolveUnit();
    CTextLine line;
    if (unit != nullptr)
        line.text = GetStanceDescKey(unit->GetPlan().GetStance());
    return line;
}

void CUnitStanceEntry::OnStanceButton()
{
    m_selector.reset();
    // A mark left from an earlier choice would make the next Update drop the selector opened here.
    m_selectorChosen = false;
    if (m_unit.ResolveUnit() != nullptr)
        m_selector = std::make_unique<CStanceSelector>(*m_owner, *this);
}

void CUnitStanceEntry::ChooseStance(int stance)
{
    CUnit* unit = m_unit.ResolveUnit();
    CAIAgent* agent = unit != nullptr ? unit->GetAIUnit() : nullptr;
    // The cast below relies on IsTacticalAgent. The owner is tested again because it may have
    // changed since the selector was opened.
    if (agent != nullptr && agent->IsTacticalAgent() && unit->GetOwner() == m_owner->GetPlayerTag())
        static_cast<CAITacticalUnit*>(agent)->SetStance(stance);
    if (m_selector != nullptr && m_selector->GetWindow() != nullptr)
        m_selector->GetWindow()->Hide();
    // Set even when no agent took the stance, so any choice closes the selector.
    m_selectorChosen = true;
}
