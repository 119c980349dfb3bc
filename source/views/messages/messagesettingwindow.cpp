/*
 * Lets the player edit the four display switches of one message type in a window of its own. The
 * constructor copies the switches into check boxes, where checked means on, and the type stays
 * untouched until OnOk reads the boxes back. OnOk and OnCancel both set m_closed, which makes
 * Update return false. PlaceMessageSettingWindow computes a position that the caller can hand to
 * SetPosition.
 */
#include "source/views/messages/messagesettingwindow.h"

#include <algorithm>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"

namespace
{

const char* const kLogBox = "log_button";
const char* const kPopupBox = "popup_button";
const char* const kOnMapBox = "onmap_button";
const char* const kPauseBox = "pause_button";
constexpr int kAboveCursor = 150;

} // namespace

CMessageSettingWindow::CMessageSettingWindow(CKovIdler& idler, CGui& gui, const CString& layout, CMessageType& type)
    : m_idler(idler), m_type(type), m_window(gui.CreateWindow(layout)),
      m_okGlue(this, &CMessageSettingWindow::OnOk), m_cancelGlue(this, &CMessageSettingWindow::OnCancel)
{
    if (!m_window) {
        m_closed = true;
        return;
    }
    m_window->Show();
    if (TButton* ok = m_window->GetButton("ok_button"))
        ok->AddObserver(&m_okGlue);
    if (TButton* cancel = m_window->GetButton("cancel_button"))
        cancel->AddObserver(&m_cancelGlue);
    if (CInstantTextBox* title = m_window->GetInstantTextBox("title_text"))
        title->SetText(CMessageHandler::GetSetupText(type));
    SetCheckBox(kLogBox, type.IsLogged());
    SetCheckBox(kPopupBox, type.IsPopup());
    SetCheckBox(kOnMapBox, type.IsOnMap());
    SetCheckBox(kPauseBox, type.IsPausePopup());
}

CMessageSettingWindow::~CMessageSettingWindow()
{
    if (m_window)
        m_window->Release();
}

void CMessageSettingWindow::SetPosition(int x, int y)
{
    if (m_window)
        m_window->SetPosition({x, y});
}

CPoint<int> CMessageSettingWindow::GetSize() const
{
    return m_window ? m_window->GetWindowSize() : CPoint<int>{};
}

void CMessageSettingWindow::Hide()
{
    if (m_window)
        m_window->Hide();
}

void CMessageSettingWindow::OnOk()
{
    m_type.SetLogged(IsChecked(kLogBox));
    m_type.SetPopup(IsChecked(kPopupBox));
    m_type.SetOnMap(IsChecked(kOnMapBox));
    m_type.SetPausePopup(IsChecked(kPauseBox));
    m_closed = true;
    // The switches must be set before this point, or the old values would be saved.
    CMessageHandler::GetInstance().WriteCustomMessageTypes();
    m_idler.BuildMessageSettingsMenu();
}

void CMessageSettingWindow::OnCancel()
{
    m_closed = true;
}

// A switch whose box is missing is therefore turned off by OnOk.
bool CMessageSettingWindow::IsChecked(const char* box) const
{
    const CCheckBox* checkBox = m_window ? m_window->GetCheckBox(box) : nullptr;
    return checkBox && checkBox->IsChecked();
}

// Uses m_window unchecked: the constructor calls it only after its early return for a null window.
void CMessageSettingWindow::SetCheckBox(const char* box, bool checked)
{
    CCheckBox* checkBox = m_window->GetCheckBox(box);
    if (!checkBox)
        return;
    if (checked)
        checkBox->SetChecked();
    else
        checkBox->SetUnchecked();
}

CPoint<int> PlaceMessageSettingWindow(CPoint<int> cursor, CPoint<int> windowSize, CPoint<int> screenSize)
{
    // Cursor (790, 100), window 200 by 120 and screen 800 by 600: x becomes min(790, 600) = 600,
    // and y starts at -50 and ends at 0.
    CPoint<int> place{cursor.x, cursor.y - kAboveCursor};
    // The lower bound is applied last, so a window wider than the screen, say 1000 on 800, gets 0
    // and not -200, which keeps its left edge in view.
    place.x = std::max(0, std::min(place.x, screenSize.x - windowSize.x));
    place.y = std::max(0, std::min(place.y, screenSize.y - windowSize.y));
    return place;
}
