/*
 * Carries a diplomatic proposal from its window to the session. The constructor clones the action
 * and fills the window from the clone; agreeing dates that clone and posts its command. Both
 * answers then refill the view's action list and mark the dialog finished, which is the state that
 * blocks a second answer.
 */
#include "source/views/diplomacy/proposaldialog.h"

#include <cmath>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/net/command.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/standardpostconfirm.h"

CProposalDialog::CProposalDialog(CKovIdler& idler, const CString& layoutType, const CDiplomaticAction& action,
                                 CDiplomacyView& view)
    : CKovDialog(idler, layoutType), m_action(action.Clone()), m_view(&view)
{
    const CSourceLocation here(__FILE__, __LINE__);
    SetLeftShield(m_action->GetActor());
    SetRightShield(m_action->GetRecipient());
    SetTitle(m_action->GetTitle());
    SetAgreeText(GetLocalisedText(here, "ACCEPT"));
    SetDeclineText(GetLocalisedText(here, "DECLINE"));
    if (GetWindow() != nullptr)
        GetWindow()->SetMoveable(false);
}

CProposalDialog::~CProposalDialog() = default;

void CProposalDialog::OnAgree()
{
    // Posting comes before MarkFinished, since PostAction refuses once the dialog is finished.
    if (!PostAction())
        return;
    m_view->FillActionList(m_action->GetRecipient());
    MarkFinished();
}

void CProposalDialog::OnDecline()
{
    if (IsFinished())
        return;
    m_view->FillActionList(m_action->GetRecipient());
    MarkFinished();
}

bool CProposalDialog::PostAction()
{
    if (IsFinished())
        return false;
    // The command is created from this copy, so the date has to be set first.
    m_action->SetDate(GetCurrentGameState().GetDate());
    PostToIdlerSession(GetOwner(), m_action->CreateCommand());
    return true;
}

// The false path has a side effect: each call that ends there refills the action list.
bool CProposalDialog::StaysOpen() const
{
    if (m_view->IsVisible() && m_action->IsValid())
        return true;
    m_view->FillActionList(m_action->GetRecipient());
    return false;
}

int GetSliderThousandths(float value)
{
    // Adding half a thousandth before the floor rounds to the nearest step: 0.2996 becomes 300.1
    // and gives 300, where a bare floor would give 299.
    return static_cast<int>(std::floor((value + 0.0005) * 1000));
}

void BindDialogButtons(const CKovDialog& dialog, std::initializer_list<std::pair<const char*, CButtonObserver*>> buttons,
                       bool bind)
{
    const CKovDialogGui* window = dialog.GetWindow();
    if (window == nullptr)
        return;
    for (const auto& [name, glue] : buttons) {
        TButton* button = window->GetButton(name);
        if (button != nullptr && bind)
            button->AddObserver(glue);
        else if (button != nullptr)
            button->RemoveObserver(glue);
    }
}
