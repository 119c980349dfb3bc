/*
 * Runs the channel part of the lobby by sending requests and filling two list boxes when the
 * answers come. Showing the view joins the general channel and asks for the channel list;
 * OnChannelList and OnChannelUserList later rebuild the rows, and OnChatUsersChange adds or
 * removes single users. The m_visible flag, together with the front end's state, decides whether
 * an answer may bring a list onto the screen. The window and its list boxes can be null, so the
 * methods test them before use.
 */
#include "source/app/channelhandler.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/lobby/channelmessages.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/frontend/chatmessagehandler.h"
#include "source/frontend/frontend.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/lobbyrows.h"

const CString kGeneralChannelName = "GENERAL";

namespace
{

constexpr int kChannelListRequest = 1;

CString Localised(const char* key, const char* variable, const CString& value)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, variable, value);
}

} // namespace

CChannelHandler::CChannelHandler(CSession* session, CKovGui& gui, const CMetaserverLoginInfo& login,
                                 CFrontEnd& frontEnd, bool test)
    : TChannelHandlerInterface(kID), m_session(session), m_gui(gui), m_login(login), m_frontEnd(frontEnd),
      m_test(test), m_refreshGlue(this, &CChannelHandler::RefreshChannels),
      m_joinGlue(this, &CChannelHandler::JoinSelectedChannel)
{
    m_window = gui.CreateWindow("ChannelListActionWindow");
    BindButtons(m_window, {{"RefreshButton", &m_refreshGlue}, {"JoinButton", &m_joinGlue}});
    m_channelList = m_window ? m_window->GetListbox("ChannelListing") : nullptr;
    m_userList = m_window ? m_window->GetListbox("ChannelUserListing") : nullptr;
    if (m_channelList != nullptr) {
        m_channelList->SetSingleChoice(true);
        m_channelList->Hide();
    }
    m_chat = std::make_unique<CChatMessagehandler>(session, gui, login, frontEnd);
    // The view starts hidden, and ShowChannels brings up the chat together with the lists.
    m_chat->HideChat();
}

CChannelHandler::~CChannelHandler()
{
    if (m_channelList != nullptr)
        m_channelList->DeleteAll();
    // The glue objects are members of this handler, so the buttons must drop them before the
    // handler goes and while the window can still be reached.
    UnbindButtons(m_window, {{"RefreshButton", &m_refreshGlue}, {"JoinButton", &m_joinGlue}});
    if (m_window != nullptr) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
    m_chat.reset();
}

bool CChannelHandler::IsDisplayable() const
{
    return IsLobbyListDisplayable(m_frontEnd, m_visible);
}

void CChannelHandler::ShowChannels()
{
    // Outside the lobby view nothing changes, m_visible included, and no request is sent.
    if (m_frontEnd.GetCurrentView() != CFrontEnd::kLobbyView)
        return;
    // Set before any request goes out, because IsDisplayable reads it when the answers arrive.
    m_visible = true;
    m_chat->SetUserListTitle(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "Channel Users"));
    ShowLobbyList(m_channelList, true);
    m_chat->ShowChat();
    if (m_window != nullptr)
        m_window->Show();
    ShowLobbyList(m_userList, true);
    if (m_test)
        ShowPlaceholders();
    else
        JoinChannel(kGeneralChannelName);
    RefreshChannels();
}

void CChannelHandler::ShowPlaceholders()
{
    if (m_channelList != nullptr) {
        m_channelList->DeleteAll();
        for (int index = 0; index < kPlaceholderChannels; ++index)
            m_channelList->AddItem(new CChannelSelectionOption(&m_gui, nullptr), false);
        m_channelList->Layout();
        m_channelList->Show();
    }
    if (m_userList != nullptr) {
        for (int index = 0; index < kPlaceholderUsers; ++index)
            m_userList->AddItem(new CUserSelectionOption(&m_gui, "TestUser"), false);
        m_userList->Layout();
        m_userList->Show();
    }
}

void CChannelHandler::HideChannels()
{
    m_visible = false;
    ShowLobbyList(m_channelList, false);
    m_chat->HideChat();
    ShowLobbyList(m_userList, false);
    if (m_window != nullptr)
        m_window->Hide();
}

void CChannelHandler::RefreshChannels()
{
    // The old rows go at once, so the list stays empty until OnChannelList brings the answer.
    if (m_channelList != nullptr)
        m_channelList->DeleteAll();
    if (!m_test)
        PostLobbyRequest(m_session, m_login,
                         std::make_unique<CMetaserverListRequest>(kChannelListRequest, m_login.user, CString()));
}

void CChannelHandler::JoinChannel(const CString& channel)
{
    // The request carries this handler's id along with the user's. m_channel is left alone here;
    // it changes only when OnChannelUserList receives the users of the joined channel.
    PostLobbyRequest(m_session, m_login,
                     std::make_unique<CMetaserverJoinChannel>(channel, m_login.userId, CString(), m_login.user,
                                                              CString(), CMetaserverHandlerRef::Of(GetID())));
}

void CChannelHandler::JoinSelectedChannel()
{
    // The button can be pressed with nothing selected, and GetHead below needs at least one entry.
    if (m_test || m_channelList == nullptr || m_channelList->GetSelected().IsEmpty())
        return;
    // The constructor limits the list to a single choice, so the head is the whole selection.
    const auto* row = dynamic_cast<const CChannelSelectionOption*>(m_channelList->GetSelected().GetHead()->value);
    // A row of another type or without a channel name sends no request.
    if (row != nullptr && !row->GetChannelName().IsEmpty())
        JoinChannel(row->GetChannelName());
}

void CChannelHandler::OnChannelList(const std::vector<CMetaserverChannel*>& channels)
{
    if (m_channelList == nullptr)
        return;
    // Each answer replaces the whole list, and an empty answer leaves it empty. The rows are built
    // even while the view is hidden; only the showing at the end depends on IsDisplayable.
    m_channelList->DeleteAll();
    for (const CMetaserverChannel* channel : channels)
        m_channelList->AddItem(new CChannelSelectionOption(&m_gui, channel), false);
    m_channelList->Layout();
    ShowLobbyList(m_channelList, IsDisplayable());
}

void CChannelHandler::OnChannelUserList(const CArray<CString>& users, const CString& channel)
{
    // The chat is told first, so this also happens when the list is empty or the view is hidden
    // and the rest is skipped.
    m_chat->SetInChannel();
    if (users.GetSize() == 0 || !IsDisplayable())
        return;
    m_chat->ShowChat();
    ShowLobbyList(m_userList, true);
    const CString shown = CutLobbyText(channel, kLobbyShownNameLength);
    // Both sides are cut names, since m_channel stores the cut form. A repeated list for the same
    // channel therefore refreshes the rows without writing the joined line again.
    if (!(shown == m_channel)) {
        m_channel = shown;
        m_chat->AddChatLine(Localised("JOINED_CHANNEL", "CHAN", shown));
        m_chat->SetChannelTitle(shown);
    }
    if (m_userList == nullptr)
        return;
    // The answer is the full list of users, so the rows are rebuilt and not merged with those that
    // AddUser put in.
    m_userList->DeleteAll();
    for (int index = 0; index < users.GetSize(); ++index)
        m_userList->AddItem(new CUserSelectionOption(&m_gui, users.GetAt(index)), false);
    m_userList->Layout();
    ShowLobbyList(m_userList, IsDisplayable());
}

void CChannelHandler::OnChatUsersChange(const CString& user, const CString&, bool joined)
{
    // The player's own coming and going changes no row and writes no chat line.
    if (user == m_login.user)
        return;
    if (joined)
        AddUser(user);
    else
        RemoveUser(user);
}

void CChannelHandler::AddUser(const CString& user)
{
    if (m_userList == nullptr)
        return;
    // The row is added even while the view is hidden, so the list is up to date when it is shown;
    // only Show waits for IsDisplayable.
    m_userList->AddItem(new CUserSelectionOption(&m_gui, user), true);
    m_chat->AddChatLine(Localised("USER_JOINED_CHANNEL", "NAME", CutLobbyText(user, kLobbyShownNameLength)));
    if (IsDisplayable())
        m_userList->Show();
}

void CChannelHandler::RemoveUser(const CString& user)
{
    if (m_userList == nullptr)
        return;
    // The search goes by the cut name, which is also what the chat line prints. A user who is not
    // found changes nothing and writes no line.
    const CString shown = CutLobbyText(user, kLobbyShownNameLength);
    for (auto* node = m_userList->GetRows().GetHead(); node != nullptr; node = node->next) {
        auto* row = dynamic_cast<CUserSelectionOption*>(node->value);
        if (row != nullptr && row->GetUserName() == shown) {
            // The row leaves the list box before it is deleted, so the box is not left holding a
            // dead pointer. The return that follows keeps the loop from stepping on from a removed
            // node, and means that one departure removes at most one row.
            m_userList->RemoveItem(row, true);
            delete row;
            m_chat->AddChatLine(Localised("USER_LEFT_CHANNEL", "NAME", shown));
            return;
        }
    }
}
