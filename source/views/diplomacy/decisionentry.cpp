/*
 * Builds the rows of the decisions list and runs them. FillDecisionsList tests each diplomatic
 * decision in the player's scope and makes a row for those that are potential; the row copies that
 * scope and uses it for its title, its tests, its tooltips and the command it posts. Update
 * repeats the tests so that the button follows the game state, and a click reaches Select through
 * the row's observer glue.
 */
#include "source/views/diplomacy/decisionentry.h"

#include <deque>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/kovgui.h"
#include "source/events/decision.h"
#include "source/events/decisiondatabase.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/ingameviewowner.h"

CDecisionEntry::CDecisionEntry(CGui* gui, CDecision* decision, const CEventScope& scope, const CString& windowType)
    : CStandardlistboxItem(gui, nullptr, windowType), m_selectGlue(this, &CDecisionEntry::Select),
      m_decision(decision), m_scope(scope)
{
    m_scope.MakeOwnOrigin();
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (CInstantTextBox* name = window->GetInstantTextBox("name"))
        name->SetText(m_decision->GetTitle(m_scope));
    if (TButton* select = GetSelectButton()) {
        select->AddObserver(&m_selectGlue);
        // The row may be built for a decision that is potential but not allowed, so the button
        // starts out disabled; Update tests both conditions from then on.
        if (!m_decision->IsAllowed(m_scope))
            select->Disable();
    }
}

CDecisionEntry::~CDecisionEntry()
{
    // The glue is a member and dies with the row, so the button must drop its pointer to it first.
    if (TButton* select = GetSelectButton())
        select->RemoveObserver(&m_selectGlue);
}

TButton* CDecisionEntry::GetSelectButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetButton("select_button") : nullptr;
}

bool CDecisionEntry::IsSelectable() const
{
    // MakeOwnOrigin works on a copy, which keeps this const test from changing the scope that
    // Select posts.
    CEventScope scope(m_scope);
    scope.MakeOwnOrigin();
    return m_decision->IsAllowed(scope) && m_decision->IsPotential(scope);
}

void CDecisionEntry::Select()
{
    GetDecisionDataBase().PostExecuteDecision(m_decision, m_scope);
}

void CDecisionEntry::Update()
{
    TButton* select = GetSelectButton();
    if (select == nullptr)
        return;
    // Enable is called just on the change from disabled, not again for a button that is already
    // enabled.
    if (!IsSelectable())
        select->Disable();
    else if (select->IsDisabled())
        select->Enable();
}

bool CDecisionEntry::OwnsWidget(const CGuiObject* widget) const
{
    const CFixedWindow* window = GetWindow();
    // Compares widget pointers, since each row has widgets of the same names; GetTooltip can then
    // go by name alone.
    return window != nullptr && widget != nullptr &&
           (window->GetInstantTextBox("name") == widget || window->GetButton("select_button") == widget ||
            window->GetIcon("info_icon") == widget);
}

CTextLine CDecisionEntry::GetTooltip(const CGuiObject* widget)
{
    CTextLine line;
    m_scope.ReseedRandom();
    const CString name = widget != nullptr ? widget->GetName() : CString();
    if (name == CString("name"))
        line.text = m_decision->GetDescription(m_scope);
    else if (name == CString("select_button"))
        line.text = m_decision->GetEffectText(m_scope);
    else if (name == CString("info_icon"))
        line.text = m_decision->GetAllow().GetListDescription(m_scope, false, 0).Trim();
    return line;
}

// Allowed decisions first, latest first; then those only potential, in order.
void CDiplomacyView::FillDecisionsList()
{
    CGuiListbox* list = GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("decisions_listbox") : nullptr;
    if (list == nullptr)
        return;
    CEventScope scope(0);
    scope.SetCountry(GetCurrentGameState().GetPlayerCountry());
    list->DeleteAll();
    // Allowed decisions go to the front one by one, which reverses them. With A and B allowed and
    // C and D only potential, the order A, C, B, D becomes B, A, C, D.
    std::deque<CDecision*> work;
    for (const auto* node = GetDecisionDataBase().GetDiplomaticDecisions().GetHead(); node; node = node->next) {
        CDecision* decision = node->value;
        if (!decision->IsPotential(scope))
            continue;
        if (decision->IsAllowed(scope))
            work.push_front(decision);
        else
            work.push_back(decision);
    }
    CKovGui* gui = GetOwner().GetViewGui();
    for (CDecision* decision : work)
        list->AddItem(new CDecisionEntry(gui, decision, scope, "diplomatic_decision_entry"), false);
    list->Layout();
    list->Show();
}
