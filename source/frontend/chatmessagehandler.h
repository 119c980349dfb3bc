#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "source/frontend/loginhandler.h"

class CChatBuffer;
class CFixedWindow;
class CFrontEnd;
class CGuiListbox;
class CKovGui;
class CSession;
class TTextMeasure;

// The lobby's chat: the lines of the current channel in "MetaChat" of
// "MetaserverChatWindow", one row per displayed line, and the entry that
// sends what the player types to the channel. Registered under its fixed id.
class CChatMessagehandler : public CMessageHandlerInterface
{
public:
    static constexpr int kMaxRows = 500;

    // The login is copied.
    CChatMessagehandler(CSession* session, CKovGui& gui, const CMetaserverLoginInfo& login, CFrontEnd& frontEnd);
    ~CChatMessagehandler() override;

    void ShowChat();
    void HideChat();
    // A local notice: one row. The list keeps at most kMaxRows rows, the
    // newest.
    void AddChatLine(const CString& text);
    void SetChannelTitle(const CString& text);
    void SetUserListTitle(const CString& text);
    void SetInChannel() { m_inChannel = true; }
    bool IsInChannel() const { return m_inChannel; }
    bool IsVisible() const { return m_visible; }
    CGuiListbox* GetChatList() const { return m_chatList; }
    CFixedWindow* GetWindow() const { return m_window; }

    // A received line wrapped at the row's width; a user's line in yellow,
    // the server's own as it came.
    void OnChatMessage(const CChatLine& line, bool flag) override;
    void SendChat();

    // The rows a text shows as, wrapped for the row's text box.
    std::vector<CString> WrapChatText(const CString& text) const;

private:
    void AppendRows(const std::vector<CString>& texts);
    bool IsDisplayable() const;

    CSession* m_session;
    CKovGui& m_gui;
    CMetaserverLoginInfo m_login;
    CFrontEnd& m_frontEnd;
    bool m_visible = false;
    bool m_inChannel = false;
    CFixedWindow* m_window = nullptr;
    CGuiListbox* m_chatList = nullptr;
    std::unique_ptr<TTextMeasure> m_rowFont;
    int m_rowWidth = 0;
    std::unique_ptr<CChatBuffer> m_chatBuffer;
    CTextBufferObserverGlue<CChatMessagehandler> m_entryGlue;
    CButtonObserverGlue<CChatMessagehandler> m_sendGlue;
};

// The colour code in front of a text: the byte 0xA7 and the letter.
CString LobbyColourCode(char colour);
