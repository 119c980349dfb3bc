/*
 * Ties a popup's life to its window in the GUI. The constructor gets the window and hooks two
 * observers to its buttons, clicks reach OnAgree or OnDecline through them, and Update reports
 * when the dialog is over. The setters pass through WithWindow, so without a window they do
 * nothing.
 */
#include "source/app/kovdialog.h"

#include "morvanelib/gui/button.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"

CKovDialog::CKovDialog(CKovIdler& owner, const CString& typeName)
    : m_owner(owner), m_agreeGlue(this, &CKovDialog::AgreeClicked), m_declineGlue(this, &CKovDialog::DeclineClicked)
{
    CKovGui* gui = owner.GetGui();
    m_window = gui != nullptr ? gui->CreateDialogWindow(typeName) : nullptr;
    if (m_window == nullptr)
        return;
    m_window->Show();
    // A layout may lack either button; that answer is then simply not observed.
    if (TButton* agree = GetAgreeButton())
        agree->AddObserver(&m_agreeGlue);
    if (TButton* decline = GetDeclineButton())
        decline->AddObserver(&m_declineGlue);
}

CKovDialog::~CKovDialog()
{
    if (m_window == nullptr)
        return;
    // The observers are members of this dialog, so they must come off the buttons before they are
    // destroyed; a later click would otherwise reach a dead object.
    if (TButton* agree = GetAgreeButton())
        agree->RemoveObserver(&m_agreeGlue);
    if (TButton* decline = GetDeclineButton())
        decline->RemoveObserver(&m_declineGlue);
    m_window->ReleaseWindow();
}

bool CKovDialog::Update()
{
    // The window is tested first, so IsStillValid is not asked of a dialog without one.
    return m_window != nullptr && IsStillValid() && !m_finished;
}

bool CKovDialog::OwnsWidget(const CGuiObject* widget) const
{
    return m_window != nullptr && widget != nullptr && m_window->Owns(widget);
}

TButton* CKovDialog::GetAgreeButton() const
{
    return m_window != nullptr ? m_window->GetButton("AgreeButton") : nullptr;
}

TButton* CKovDialog::GetDeclineButton() const
{
    return m_window != nullptr ? m_window->GetButton("DeclineButton") : nullptr;
}

void CKovDialog::SetPosition(CPoint<int> position)
{
    WithWindow([&](CKovDialogGui& window) { window.SetPosition(position); });
}

CPoint<int> CKovDialog::GetPosition() const
{
    // Without a window this gives a default point, which callers cannot tell from a real position.
    return m_window != nullptr ? m_window->GetPosition() : CPoint<int>{};
}

void CKovDialog::BringToFront()
{
    WithWindow([&](CKovDialogGui& window) { window.RaiseWindow(); });
}

void CKovDialog::SendToBack()
{
    WithWindow([&](CKovDialogGui& window) { window.LowerWindow(); });
}

void CKovDialog::Show()
{
    WithWindow([&](CKovDialogGui& window) { window.Show(); });
}

void CKovDialog::Hide()
{
    WithWindow([&](CKovDialogGui& window) { window.Hide(); });
}

void CKovDialog::SetTitle(const CString& text)
{
    WithWindow([&](CKovDialogGui& window) { window.SetTitle(text); });
}

void CKovDialog::SetDescription(const CString& text)
{
    WithWindow([&](CKovDialogGui& window) { window.SetDescription(text); });
}

void CKovDialog::SetAgreeText(const CString& text)
{
    WithWindow([&](CKovDialogGui& window) { window.SetAgreeText(text); });
}

void CKovDialog::SetDeclineText(const CString& text)
{
    WithWindow([&](CKovDialogGui& window) { window.SetDeclineText(text); });
}

void CKovDialog::SetLeftShield(const CCountryTag& tag)
{
    WithWindow([&](CKovDialogGui& window) { window.SetLeftShield(tag); });
}

void CKovDialog::SetRightShield(const CCountryTag& tag)
{
    WithWindow([&](CKovDialogGui& window) { window.SetRightShield(tag); });
}
