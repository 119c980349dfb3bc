/*
 * A list row for one diplomatic action keeps its own clone of it, puts its title on a button and,
 * when clicked, passes the clone to the view to open the proposal dialog.
 */
#include "source/views/diplomacy/diplomaticactionitem.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/views/diplomacy/diplomacyview.h"

CDiplomaticActionItem::CDiplomaticActionItem(CGui* gui, const CDiplomaticAction& action, CDiplomacyView& view)
    : CStandardlistboxItem(gui, nullptr, "diploactionentry"), m_glue(this, &CDiplomaticActionItem::OnSelect),
      m_action(action.Clone()), m_view(&view)
{
    if (TButton* button = GetButton()) {
        button->SetText(m_action->GetTitle(), button->GetFont());
        button->AddObserver(&m_glue);
    }
    Update();
}

CDiplomaticActionItem::~CDiplomaticActionItem()
{
    // The glue is a member of this row, so the button must drop it before the row's members are
    // destroyed.
    if (TButton* button = GetButton())
        button->RemoveObserver(&m_glue);
}

TButton* CDiplomaticActionItem::GetButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetButton("button_diploaction") : nullptr;
}

void CDiplomaticActionItem::Update()
{
    TButton* button = GetButton();
    if (button == nullptr)
        return;
    const CCountry* actor = m_action->GetActor().GetCountry();
    // A diplomat already on the way to the recipient disables the button even for a selectable
    // action, as does an actor tag without a country.
    if (m_action->IsSelectable() && actor != nullptr && !actor->HasDiplomatEnroute(m_action->GetRecipient()))
        button->Enable();
    else
        button->Disable();
}

void CDiplomaticActionItem::OnSelect()
{
    m_view->OpenProposalDialog(*m_action);
}

bool CDiplomaticActionItem::IsActionButton(const CGuiObject* widget) const
{
    const TButton* button = GetButton();
    // Without the null check, a null widget would match a row that has no button.
    return button != nullptr && widget == button;
}

CTextLine CDiplomaticActionItem::GetTooltip() const
{
    CTextLine line;
    line.text = m_action->GetRequirementText();
    return line;
}

bool CDiplomaticActionItem::Matches(const CDiplomaticAction& action) const
{
    // Selectability is not compared, so a row kept on a match still needs Update() to refresh its
    // button.
    return action.GetTypeToken() == m_action->GetTypeToken() &&
           action.GetRecipient().GetIndex() == m_action->GetRecipient().GetIndex() &&
           action.GetActor().GetIndex() == m_action->GetActor().GetIndex() && action.GetValue() == m_action->GetValue();
}
