/*
 * Builds the selectable rows of the lobby's channel and user lists, with helpers to cut their text
 * and show or hide a list. Clicking a row's check box or button reaches the row through its
 * observer glue and selects it. A row with a check box also observes itself, so that losing the
 * selection clears its box.
 */
#include "source/frontend/lobbyrows.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "source/frontend/frontend.h"

namespace
{

const char kCheckBox[] = "ChannelSelectionButton";
const char kUserButton[] = "ChannelUserSelectionButton";
const char kRowText[] = "button_text";
const char kPlaceholderChannel[] = "TestChannel";
const char kPlaceholderText[] = "...";

CCheckBox* FindCheckBox(const CStandardlistboxItem& row)
{
    return row.GetWindow() != nullptr ? row.GetWindow()->GetCheckBox(kCheckBox) : nullptr;
}

} // namespace

CString CutLobbyText(const CString& text, int length)
{
    // A text of exactly the length is kept whole: with length 3, abc stays and abcd becomes abc.
    return text.GetLength() > length ? text.Mid(0, length) : text;
}

void SetRowText(CStandardlistboxItem& row, const char* box, const CString& text)
{
    if (CInstantTextBox* shown = row.GetWindow() ? row.GetWindow()->GetInstantTextBox(box) : nullptr)
        shown->SetText(text);
}

bool IsLobbyListDisplayable(const CFrontEnd& frontEnd, bool visible)
{
    return frontEnd.GetCurrentView() == CFrontEnd::kLobbyView && visible;
}

void ShowLobbyList(CGuiListbox* list, bool displayable)
{
    if (list == nullptr)
        return;
    if (displayable)
        list->Show();
    else
        list->Hide();
}

CCheckedLobbyRow::CCheckedLobbyRow(CGui* gui, const CString& caption, const CString& text)
    : CStandardlistboxItem(gui, nullptr, "ChannelSelectionItem"),
      m_glue(this, nullptr, &CCheckedLobbyRow::OnChecked)
{
    if (CCheckBox* box = FindCheckBox(*this)) {
        box->SetText(caption);
        box->AddObserver(&m_glue);
    }
    SetRowText(*this, kRowText, text);
    AddObserver(this);
}

// The glue dies with the row, so the box must drop it first.
CCheckedLobbyRow::~CCheckedLobbyRow()
{
    if (CCheckBox* box = FindCheckBox(*this))
        box->RemoveObserver(&m_glue);
}

void CCheckedLobbyRow::OnChecked()
{
    // Skips Select for a row already selected, so a repeated click does not select it anew.
    if (!IsSelected())
        Select();
}

// The way back from OnChecked: it keeps the box in step with the selection.
void CCheckedLobbyRow::OnOptionDeselected(COption*)
{
    if (CCheckBox* box = FindCheckBox(*this))
        box->SetUnchecked();
}

namespace
{

CString ChannelName(const CMetaserverChannel* channel)
{
    return channel != nullptr ? CutLobbyText(channel->GetName(), kLobbyShownNameLength) : CString();
}

} // namespace

// A null channel makes a placeholder row with an empty m_name. For a real channel m_name is the
// shortened name, so compare it with names cut to the same length.
CChannelSelectionOption::CChannelSelectionOption(CGui* gui, const CMetaserverChannel* channel)
    : CCheckedLobbyRow(gui, channel ? ChannelName(channel) : CString(kPlaceholderChannel),
                       channel ? ChannelName(channel) : CString(kPlaceholderText)),
      m_name(ChannelName(channel))
{
}

// m_user is set before the button text, which shows it; it too holds the cut name, not the full
// one.
CUserSelectionOption::CUserSelectionOption(CGui* gui, const CString& user)
    : CStandardlistboxItem(gui, nullptr, "ChannelUserSelectionItem"),
      m_user(CutLobbyText(user, kLobbyShownNameLength)), m_glue(this, &CUserSelectionOption::OnClicked)
{
    if (TButton* button = GetWindow() ? GetWindow()->GetButton(kUserButton) : nullptr) {
        button->SetText(m_user, nullptr);
        button->AddObserver(&m_glue);
    }
    SetRowText(*this, kRowText, m_user);
}

CUserSelectionOption::~CUserSelectionOption()
{
    if (TButton* button = GetWindow() ? GetWindow()->GetButton(kUserButton) : nullptr)
        button->RemoveObserver(&m_glue);
}

void CUserSelectionOption::OnClicked()
{
    if (!IsSelected())
        Select();
}
