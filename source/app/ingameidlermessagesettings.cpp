// The in-game menu's message settings page: the list of message types with
// their switches, the category boxes that filter it, the settings window of
// one type, and the saving and resetting of the player's settings.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/common/datafile.h"
#include "source/views/messages/messagesettingsitem.h"
#include "source/views/messages/messagesettingwindow.h"

namespace
{

// By category index; kEveryMessageCategory's lists every type.
CCheckBox* GetCategoryBox(const CFixedWindow& page, int category)
{
    // The range is tested before the name table is read, so kEveryMessageCategory does not index
    // past its end.
    return page.GetCheckBox(category < kMessageCategoryCount ? MessageCategoryBoxNames[category]
                                                             : CString("messagecat_all"));
}

const char* const kCustomTypesFile = "messagetypes_custom.txt";
const char* const kDefaultTypesFile = "interface/messagetypes.txt";

} // namespace

// A page that is not null implies that m_menuWindow is not null either. Callers rely on this when
// they check only the page and then dereference the menu window.
CFixedWindow* CInGameIdler::GetMessageSettingsPage() const
{
    return m_menuWindow != nullptr ? dynamic_cast<CFixedWindow*>(m_menuWindow->FindChild("menu_message_settings"))
                                   : nullptr;
}

// With byButton set, only the row's message button matches; otherwise any widget the row owns
// does. A null widget is turned away early, as it would equal the button of a row that has none.
CMessageSettingsItem* CInGameIdler::FindMessageSettingsRow(const CGuiObject* widget, bool byButton) const
{
    const CFixedWindow* page = GetMessageSettingsPage();
    const CGuiListbox* list = page != nullptr ? page->GetListbox("settings") : nullptr;
    if (list == nullptr || widget == nullptr)
        return nullptr;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<CMessageSettingsItem*>(node->value);
        if (row != nullptr && (byButton ? row->GetMessageButton() == widget : row->OwnsWidget(widget)))
            return row;
    }
    return nullptr;
}

void CInGameIdler::OnMessageSettingsButton()
{
    if (m_menuWindow == nullptr)
        return;
    // BuildMessageSettingsMenu gives up while the menu is hidden, so the menu is shown first. The
    // subwindows are hidden before it too, or the page it shows would be hidden again.
    m_menuWindow->Show();
    m_menuWindow->HideSubwindows();
    BuildMessageSettingsMenu();
}

void CInGameIdler::BuildMessageSettingsMenu()
{
    CKovGui* gui = GetViewGui();
    CFixedWindow* page = GetMessageSettingsPage();
    if (gui == nullptr || page == nullptr || !m_menuWindow->IsVisible())
        return;
    FillMessageSettingsList(kEveryMessageCategory, *m_menuWindow, *gui, *m_settingsRowGlue);
    page->Show();
}

// The box the click checked stays the only one checked.
void CInGameIdler::OnMessageCategoryChecked(CCheckBox* checked)
{
    CFixedWindow* page = GetMessageSettingsPage();
    CKovGui* gui = GetViewGui();
    if (page == nullptr || gui == nullptr)
        return;
    // Stands if no box matches the clicked one, so the list then shows every type.
    int category = kEveryMessageCategory;
    for (int index = 0; index <= kEveryMessageCategory; ++index) {
        CCheckBox* box = GetCategoryBox(*page, index);
        if (box == checked)
            category = index;
        else if (box != nullptr)
            box->SetUncheckedQuiet();
    }
    FillMessageSettingsList(category, *m_menuWindow, *gui, *m_settingsRowGlue);
}

// Unchecking the checked box lists every type.
void CInGameIdler::OnMessageCategoryUnchecked()
{
    CFixedWindow* page = GetMessageSettingsPage();
    CKovGui* gui = GetViewGui();
    if (page == nullptr || gui == nullptr)
        return;
    // A box that is still checked means its list is still the right one, and nothing is refilled.
    for (int index = 0; index <= kEveryMessageCategory; ++index) {
        const CCheckBox* box = GetCategoryBox(*page, index);
        if (box != nullptr && box->IsChecked())
            return;
    }
    if (CCheckBox* all = GetCategoryBox(*page, kEveryMessageCategory))
        all->SetCheckedQuiet();
    FillMessageSettingsList(kEveryMessageCategory, *m_menuWindow, *gui, *m_settingsRowGlue);
}

void CInGameIdler::OnMessageSettingRowClick(CButton* button)
{
    const CMessageSettingsItem* row = FindMessageSettingsRow(button, true);
    CKovGui* gui = GetViewGui();
    if (row == nullptr || gui == nullptr)
        return;
    // Hidden before the assignment below destroys it. The new window is built first, so for a
    // moment both exist.
    if (m_messageSettingWindow)
        m_messageSettingWindow->Hide();
    m_messageSettingWindow =
        std::make_unique<CMessageSettingWindow>(*this, *gui, "MessageSettingWindow", row->GetMessageType());
    // Both buttons end in OnMessageSettingWindowDone, which writes the custom types whichever was
    // pressed.
    if (CFixedWindow* window = m_messageSettingWindow->GetWindow()) {
        for (const char* name : {"ok_button", "cancel_button"}) {
            if (auto* done = dynamic_cast<CButton*>(window->FindChild(name)))
                done->AddObserver(m_settingWindowDoneGlue.get());
        }
    }
    m_messageSettingWindow->SetPosition(row->GetPosition().x, row->GetPosition().y);
}

// The window, closed by its own button, goes to the updateables, which
// delete it.
void CInGameIdler::OnMessageSettingWindowDone()
{
    // The move leaves m_messageSettingWindow null, so the menu no longer counts it as an open
    // sub-page. With no window open only the writing below takes place, as when the page is closed
    // directly.
    if (m_messageSettingWindow)
        AddUpdateable(std::move(m_messageSettingWindow));
    CMessageHandler::GetInstance().WriteCustomMessageTypes();
}

void CInGameIdler::OnMessageSettingsClose()
{
    // Any open settings window is given up first, since IsMenuSubPageOpen would still find it.
    // ShowMenuPanel then sees a visible menu and calls CloseMenu, which finds this page open and
    // returns to the main page instead of closing. The pause memory is kept on that way.
    OnMessageSettingWindowDone();
    ShowMenuPanel();
}

void CInGameIdler::OnMessageSettingsReset()
{
    // Removing the file drops the stored choices; the default types are then read into the running
    // handler, so the reset does not wait for a restart.
    if (GetSystemInterface()->FileExists(kCustomTypesFile))
        GetSystemInterface()->DeleteFile(kCustomTypesFile);
    CMessageHandler::GetInstance().ReadMessageTypes(OpenDataFile(kDefaultTypesFile));
}

void CInGameIdler::BindMessageSettingsButtons(CFixedWindow* panel)
{
    // This glue and the next two are members because several widgets share each of them through a
    // plain pointer. They must exist before rows are filled or a settings window is opened, and
    // must not be replaced while such widgets still use them. The glues passed to Bind are handed
    // over instead.
    m_settingsRowGlue = std::make_unique<CButtonObserverGlue<CInGameIdler>>(
        this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CInGameIdler::OnMessageSettingRowClick);
    m_settingWindowDoneGlue =
        std::make_unique<CButtonObserverGlue<CInGameIdler>>(this, &CInGameIdler::OnMessageSettingWindowDone);
    m_categoryGlue = std::make_unique<CCheckBoxObserverGlue<CInGameIdler>>(
        this, nullptr, nullptr, &CInGameIdler::OnMessageCategoryUnchecked, &CInGameIdler::OnMessageCategoryChecked);
    Bind(panel, "menu_message_button",
         std::make_unique<CButtonObserverGlue<CInGameIdler>>(this, &CInGameIdler::OnMessageSettingsButton));
    CFixedWindow* page = GetMessageSettingsPage();
    Bind(page, "close", std::make_unique<CButtonObserverGlue<CInGameIdler>>(this, &CInGameIdler::OnMessageSettingsClose));
    Bind(page, "reset", std::make_unique<CButtonObserverGlue<CInGameIdler>>(this, &CInGameIdler::OnMessageSettingsReset));
    if (page == nullptr)
        return;
    for (int index = 0; index <= kEveryMessageCategory; ++index) {
        if (CCheckBox* box = GetCategoryBox(*page, index))
            box->AddObserver(m_categoryGlue.get());
    }
    // Matches the full list that BuildMessageSettingsMenu fills when the page opens.
    if (CCheckBox* all = GetCategoryBox(*page, kEveryMessageCategory))
        all->SetCheckedQuiet();
}
