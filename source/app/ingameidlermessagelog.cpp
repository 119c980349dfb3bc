// The in-game idler's menu bar and message log: the bar read again from its
// layout, the log window opened and closed, its rows added, trimmed and
// rebuilt from the history, and the clicks on them.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/message.h"
#include "source/app/messagetype.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/views/messages/messagelistboxitem.h"
#include "source/views/messages/messagesettingwindow.h"

namespace
{

// Keeps the log rows in the menu bar in step with the message history and the category filter. A
// new message gets its rows first, then passes to the base class, and the list is trimmed. When
// the category boxes change, the filter is read back and the list is rebuilt from the history. The
// window is looked up by name on each use, so a missing bar or layout gives null and the work on
// it is skipped. Clicks on rows lead to the message's action or to its type's settings window.
CFixedWindow* FindChildWindow(const CFixedWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CFixedWindow*>(window->FindChild(name)) : nullptr;
}

} // namespace

bool CInGameIdler::Reload()
{
    CKovGui* gui = GetViewGui();
    if (gui == nullptr)
        return false;
    // The pointer is cleared as well as released, because the layout read next may have no
    // menubar. The lookups through FindChildWindow then find null instead of the old bar.
    if (m_menuBar != nullptr) {
        m_menuBar->Hide();
        m_menuBar->Release();
        m_menuBar = nullptr;
    }
    if (gui->FindType("menubar") != nullptr)
        m_menuBar = gui->CreateWindow("menubar");
    // The new bar's boxes know nothing of the player's choice, so they are set from
    // m_messageFilter. This has to follow the creation of the bar.
    ShowMessageFilter();
    if (m_chatList != nullptr)
        m_chatList->Release();
    m_chatList = gui->FindType("chat_list") != nullptr ? gui->CreateListbox("chat_list") : nullptr;
    if (m_chatList != nullptr) {
        m_chatList->Layout();
        m_chatList->Hide();
    }
    BindMenuBarButtons();
    if (m_menuBar != nullptr) {
        m_menuBar->Show();
        if (CFixedWindow* chat = FindChildWindow(m_menuBar, "chat_window"))
            chat->Hide();
        m_menuBar->BringToFront();
    }
    HighlightMapModeButton(m_highlightedButton);
    return true;
}

CGuiListbox* CInGameIdler::GetMessageLogList() const
{
    const CFixedWindow* window = FindChildWindow(m_menuBar, "messagelog_window");
    return window != nullptr ? window->GetListbox("messagelog") : nullptr;
}

// Flips the window from what is on screen, not from m_logOpen. Once m_logToggled is set, further
// calls do nothing until it is cleared, so one press reported twice does not open and close the
// log again.
void CInGameIdler::ToggleMessageLog()
{
    CFixedWindow* window = FindChildWindow(m_menuBar, "messagelog_window");
    if (m_logToggled || window == nullptr)
        return;
    m_logOpen = !window->IsVisible();
    ShowMessageLogState();
    m_logToggled = true;
}

// Brings the widgets in line with m_logOpen. The open button is shown just when the log is closed;
// without a log window the button is left as it is.
void CInGameIdler::ShowMessageLogState()
{
    CFixedWindow* window = FindChildWindow(m_menuBar, "messagelog_window");
    CGuiObject* open = m_menuBar != nullptr ? m_menuBar->FindChild("OPENbutton") : nullptr;
    if (window == nullptr)
        return;
    if (m_logOpen)
        window->Show();
    else
        window->Hide();
    if (open != nullptr && m_logOpen)
        open->Hide();
    else if (open != nullptr)
        open->Show();
}

void CInGameIdler::AddMessageLogEntry(std::unique_ptr<CMessage> message)
{
    CGuiListbox* list = GetMessageLogList();
    CKovGui* gui = GetViewGui();
    if (list != nullptr && gui != nullptr && IsListedInLog(*message)) {
        AddMessageLogLines(*list, *message, *gui, *m_logRowGlue);
        m_newMessage = true;
    }
    // Ownership leaves here, so the rows must be built from the message before this call. Messages
    // that the filter hides are handed on too.
    CKovIdler::AddMessageLogEntry(std::move(message));
    if (m_menuBar == nullptr)
        return;
    ShowMessageLogState();
    TrimMessageLog();
}

// The oldest rows go until the list keeps to its length, also after a
// message of several lines. A reader at the end stays there; one scrolled up
// keeps the same rows in view.
void CInGameIdler::TrimMessageLog()
{
    CGuiListbox* list = GetMessageLogList();
    while (list != nullptr && list->GetRowCount() > kMessageLogRows)
        DropOldestLogRow(*list);
}

void CInGameIdler::DropOldestLogRow(CGuiListbox& list)
{
    CStandardlistboxItem* oldest = list.GetRows().GetHeadData();
    // The glue is shared by the log's rows and outlives this one, so it is taken off the button
    // before the row is deleted.
    if (auto* row = dynamic_cast<CMessageListboxItem*>(oldest); row != nullptr && row->GetButton() != nullptr)
        row->GetButton()->RemoveObserver(m_logRowGlue.get());
    CScrollbar* scrollbar = list.GetScrollbar();
    const float saved = scrollbar != nullptr ? scrollbar->GetValue() : -1.0f;
    list.RemoveItem(oldest, true);
    // The row count is taken after the removal, the scroll value before it. With 10 visible rows,
    // a saved value of 90 and 100 rows left, 10 + 90 = 100 and the list scrolls to its end.
    // Otherwise the value drops by one to follow the rows moving up: 40 becomes 39, while 0 stays,
    // since 0 - 1 fails the test.
    if (list.GetVisibleRows() + static_cast<int>(saved) == list.GetRowCount())
        list.ScrollToEnd();
    else if (scrollbar != nullptr && saved - 1.0f > -1.0f)
        scrollbar->SetValue(saved - 1.0f, true);
    // Last, because the list and the observer removal above still need the row.
    delete oldest;
}

void CInGameIdler::RebuildMessageLog()
{
    CGuiListbox* list = GetMessageLogList();
    CKovGui* gui = GetViewGui();
    if (list == nullptr || gui == nullptr)
        return;
    list->DeleteAll();
    int listed = 0;
    // Hidden messages are skipped before the count, so they use up none of the limit. The count is
    // of messages, not of the rows they produce.
    for (const std::unique_ptr<CMessage>& message : GetMessageLog()) {
        if (!IsListedInLog(*message))
            continue;
        AddMessageLogLines(*list, *message, *gui, *m_logRowGlue);
        if (++listed > kMessageLogRows)
            break;
    }
}

// A filter value of 0 lists the category and 1 hides it. The category is used as an index
// unchecked, so a type's category must lie below kMessageCategoryCount.
bool CInGameIdler::IsListedInLog(const CMessage& message) const
{
    const CMessageType* type = message.GetType();
    return type != nullptr && type->IsLogged() && m_messageFilter[type->GetCategory()] == 0;
}

// A value other than 0 unchecks its box, as 1 does.
void CInGameIdler::ReadMessageFilterSettings()
{
    const CArray<int>& values = GetSettings()->GetCategories();
    // Categories beyond the end of the saved values count as 0 and are listed. Saved values 0, 5
    // give 0, 1 and then 0 for the rest.
    for (int category = 0; category < kMessageCategoryCount; ++category)
        m_messageFilter[category] = category < values.GetSize() && values.GetAt(category) != 0 ? 1 : 0;
}

void CInGameIdler::ShowMessageFilter()
{
    const CFixedWindow* window = FindChildWindow(m_menuBar, "messagelog_window");
    for (int category = 0; window != nullptr && category < kMessageCategoryCount; ++category) {
        CCheckBox* box = window->GetCheckBox(MessageCategoryBoxNames[category]);
        if (box != nullptr && m_messageFilter[category] == 0)
            box->SetCheckedQuiet();
        else if (box != nullptr)
            box->SetUncheckedQuiet();
    }
}

void CInGameIdler::ReadMessageCategoryBoxes()
{
    const CFixedWindow* window = FindChildWindow(m_menuBar, "messagelog_window");
    bool changed = false;
    for (int category = 0; window != nullptr && category < kMessageCategoryCount; ++category) {
        const CCheckBox* box = window->GetCheckBox(MessageCategoryBoxNames[category]);
        // The inverse of ShowMessageFilter: an unchecked box gives 1. A missing box gives 0, so a
        // category the player has no box for stays listed.
        const int value = box != nullptr && !box->IsChecked() ? 1 : 0;
        // Compared before the new value is stored, and gathered over all boxes so that the list is
        // rebuilt at most once.
        changed = changed || value != m_messageFilter[category];
        m_messageFilter[category] = value;
    }
    if (changed)
        RebuildMessageLog();
}

// The action runs on a copy: it may change the list the row is in.
void CInGameIdler::OnMessageLogRowClick(CButton* button)
{
    const CGuiListbox* list = GetMessageLogList();
    const CMessageListboxItem* row = list != nullptr ? FindMessageLogRow(*list, button) : nullptr;
    if (row != nullptr)
        row->GetMessage().Clone()->Invoke();
}

void CInGameIdler::OnMessageLogRowSettings(CButton* button)
{
    const CGuiListbox* list = GetMessageLogList();
    const CMessageListboxItem* row = list != nullptr ? FindMessageLogRow(*list, button) : nullptr;
    if (row != nullptr && row->GetMessage().GetType() != nullptr)
        OpenMessageSettingWindow(*row->GetMessage().GetType());
}

void CInGameIdler::OpenMessageSettingWindow(CMessageType& type)
{
    CKovGui* gui = GetViewGui();
    if (gui == nullptr)
        return;
    // Created before it is placed, since the placement needs its size. It is not kept in
    // m_messageSettingWindow, so IsMenuSubPageOpen does not count it as a page of the menu.
    auto window = std::make_unique<CMessageSettingWindow>(*this, *gui, "MessageSettingWindow", type);
    const glm::vec2 cursor = GetCursorPoint();
    const CKovGraphics* graphics = m_application != nullptr ? m_application->GetKovGraphics() : nullptr;
    const auto [width, height] = graphics != nullptr ? graphics->GetScreenSize() : std::pair<int, int>{1024, 768};
    const CPoint<int> at = PlaceMessageSettingWindow({static_cast<int>(cursor.x), static_cast<int>(cursor.y)},
                                                     window->GetSize(), {width, height});
    window->SetPosition(at.x, at.y);
    // The window pointer is empty after this, so the position has to be set first.
    AddUpdateable(std::move(window));
}

bool CInGameIdler::OnMessageClicked(const CMessage& message)
{
    ClearSelection();
    const CString key = message.GetType() != nullptr ? message.GetType()->GetName() : CString();
    if (key == "TECH_ONCE" || key == "TECH_REPEAT") {
        SelectPanel(kTechnologyPanel);
        return true;
    }
    if (!(key == "BUILDING_DONE"))
        return true;
    CProvince* province = message.GetProvince();
    // The sending country is preferred, the receiving one used when there is no sender. It matters
    // only if the message names no province: the map then goes to that country's acting capital,
    // or stays put if there is none.
    const CCountryTag& country = message.GetFromCountry().IsNull() ? message.GetToCountry() : message.GetFromCountry();
    if (province == nullptr && country.GetCountry() != nullptr)
        province = country.GetCountry()->GetActingCapitalLocation();
    if (province != nullptr)
        CenterOnProvince(province);
    return true;
}
