/*
 * Builds a dialog window whose shield icons are separate GUI objects, and keeps those icons in
 * step with it. The constructor asks the type for one icon per shield name and files each icon
 * made in a map for lookup and its name in a list for walking. The window overrides call the base
 * class and visit the shields through that list. The setters look up a child by a fixed name and
 * pass over one that is absent.
 */
#include "source/app/kovdialoggui.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialogguitype.h"
#include "source/country/countrytag.h"

CKovDialogGui::CKovDialogGui(const CKovDialogGuiType* type, CGraphics* graphics, CGui* gui, C3dObjectGroup* group,
                             int referenceWidth, int referenceHeight, C2dObject* parent)
    : CFixedWindow(type, graphics, gui, group, referenceWidth, referenceHeight, parent),
      m_dragGlue(this, nullptr, &CKovDialogGui::RaiseWindow)
{
    const CPoint<int> size = GetWindowSize();
    for (auto* node = type->GetShieldNames().GetHead(); node; node = node->next) {
        CIcon* shield = type->CreateShield(node->value, GetGraphicalObject(), group, size);
        // A shield that could not be made enters neither container, so the walks and
        // SetShieldCountry pass over it.
        if (shield == nullptr)
            continue;
        shield->Show();
        CheckChildBounds(*shield);
        m_shieldIcons.Add(node->value, shield);
        m_shieldNames.AddTail(node->value);
    }
    // The glue carries RaiseWindow as its callback, so the background button can bring the window
    // and its shields forward together.
    if (CSpriteButton* background = GetBackground())
        background->AddObserver(&m_dragGlue);
}

CKovDialogGui::~CKovDialogGui()
{
    // Only names and pointers are dropped here; the icons themselves are released in
    // ReleaseWindow.
    m_shieldNames.RemoveAll();
    m_shieldIcons.Clear();
}

template <typename TVisit>
void CKovDialogGui::ForEachShield(TVisit visit) const
{
    for (auto* node = m_shieldNames.GetHead(); node; node = node->next) {
        if (CIcon* shield = m_shieldIcons.Find(node->value))
            visit(*shield);
    }
}

void CKovDialogGui::RaiseWindow()
{
    CFixedWindow::RaiseWindow();
    // The shields come forward after the window, since the other order would put the window over
    // them.
    ForEachShield([](CIcon& shield) { shield.BringToFront(); });
}

void CKovDialogGui::ReleaseWindow()
{
    // The shields go first, while the window's list of them is still there to walk.
    ForEachShield([](CIcon& shield) { shield.Release(); });
    CFixedWindow::ReleaseWindow();
}

void CKovDialogGui::Show()
{
    CFixedWindow::Show();
    ForEachShield([](CIcon& shield) { shield.Show(); });
}

void CKovDialogGui::Hide()
{
    CFixedWindow::Hide();
    ForEachShield([](CIcon& shield) { shield.Hide(); });
}

bool CKovDialogGui::Owns(const CGuiObject* widget) const
{
    bool owned = CFixedWindow::Owns(widget);
    // The walk cannot stop early, so a match is carried through the remaining shields.
    ForEachShield([&](const CIcon& shield) { owned = owned || widget == &shield; });
    return owned;
}

void CKovDialogGui::SetBoxText(const char* box, const CString& text)
{
    if (CTextBox* found = GetTextBox(box))
        found->SetText(text);
}

void CKovDialogGui::SetButtonText(const char* button, const CString& text)
{
    if (TButton* found = GetButton(button))
        found->SetText(text, nullptr);
}

void CKovDialogGui::SetShieldCountry(const char* shield, const CCountryTag& tag)
{
    const CIcon* icon = m_shieldIcons.Find(shield);
    if (CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr)
        object->SetCountry(tag.GetIndex());
}

void CKovDialogGui::SetTitle(const CString& text)
{
    SetBoxText("Title", text);
}

void CKovDialogGui::SetDescription(const CString& text)
{
    SetBoxText("Description", MakeDialogDescription(text));
}

void CKovDialogGui::SetAgreeText(const CString& text)
{
    SetButtonText("AgreeButton", text);
}

void CKovDialogGui::SetDeclineText(const CString& text)
{
    SetButtonText("DeclineButton", text);
}

void CKovDialogGui::SetLeftShield(const CCountryTag& tag)
{
    SetShieldCountry("LeftShield", tag);
}

void CKovDialogGui::SetRightShield(const CCountryTag& tag)
{
    SetShieldCountry("RightShield", tag);
}

CString MakeDialogDescription(const CString& text)
{
    CString shown = text;
    // The loop ends because the replacement never forms the searched pair again. The literal is
    // split before "b" because b is a hex digit and would otherwise be read as part of the \xA7
    // escape; W is not one and needs no split.
    while (shown.Replace(CString("\xA7W"), CString("\xA7" "b")))
        ;
    return shown;
}
