#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "source/frontend/loginhandler.h"

class CChatMessagehandler;
class CFixedWindow;
class CFrontEnd;
class CGuiListbox;
class CKovGui;
class CSession;

// The lobby chat channel that the channel view joins once it is shown.
extern const CString kGeneralChannelName;

// The lobby's channels: the channel list, the users of the current channel
// and the chat view, which it owns. Registered under its fixed id; the
// server names that id in the user lists it sends.
class CChannelHandler : public TChannelHandlerInterface
{
public:
    static constexpr int kPlaceholderChannels = 6;
    static constexpr int kPlaceholderUsers = 15;

    // The login is the login handler's, which outlives the view.
    CChannelHandler(CSession* session, CKovGui& gui, const CMetaserverLoginInfo& login, CFrontEnd& frontEnd,
                    bool test);
    ~CChannelHandler() override;

    // Only while the lobby is the current view: joins "GENERAL" and asks for
    // the channels; the test lobby shows placeholders and sends nothing.
    void ShowChannels();
    void HideChannels();
    void RefreshChannels();
    void JoinSelectedChannel();

    void OnChannelList(const std::vector<CMetaserverChannel*>& channels) override;
    void OnChannelUserList(const CArray<CString>& users, const CString& channel) override;
    void OnChatUsersChange(const CString& user, const CString& channel, bool joined) override;

    CChatMessagehandler& GetChat() const { return *m_chat; }
    CGuiListbox* GetChannelList() const { return m_channelList; }
    CGuiListbox* GetUserList() const { return m_userList; }

private:
    bool IsDisplayable() const;
    void JoinChannel(const CString& channel);
    void ShowPlaceholders();
    void AddUser(const CString& user);
    void RemoveUser(const CString& user);

    CSession* m_session;
    CKovGui& m_gui;
    const CMetaserverLoginInfo& m_login;
    CFrontEnd& m_frontEnd;
    bool m_test;
    bool m_visible = false;
    CString m_channel;
    CFixedWindow* m_window = nullptr;
    CGuiListbox* m_channelList = nullptr;
    CGuiListbox* m_userList = nullptr;
    std::unique_ptr<CChatMessagehandler> m_chat;
    CButtonObserverGlue<CChannelHandler> m_refreshGlue;
    CButtonObserverGlue<CChannelHandler> m_joinGlue;
};
