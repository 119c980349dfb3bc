// The lobby screens drawn at 800 x 600 against morvane-lobbyd on
// 127.0.0.1: the pointer clicks where the widgets are, and text is typed as
// the window's text-input events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/lobbysessionkey.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/keyboard.h"
#include "source/app/channelhandler.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/frontend/chatmessagehandler.h"
#include "source/frontend/gamelist.h"
#include "source/frontend/loginhandler.h"
#include "tests/display/sdlinput.h"
#include "tests/display/textreference.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/morvanelib/window/sdlevents.h"
#include "tests/source/frontend/lobbyscreentest.h"
#include "tests/support/fixturepath.h"

namespace
{

// The SDL window and the graphics settings both take this size. ExpectScreen spells it out again
// in the picture's file name, so a new size needs that suffix and the pictures changed too.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
const CFrameTolerance kLobbyTolerance{12, 0.004};

// The application draws on the test's window; it has none of its own.
class CLobbyDisplayPlatform : public CLobbyPlatform
{
public:
    CLobbyDisplayPlatform(std::vector<int>& played, SDL_Window* window) : CLobbyPlatform(played), m_window(window) {}
    // Ignores the window it is handed and draws on the test's. The settings are changed first
    // because the graphics object is built from them.
    std::unique_ptr<CKovGraphics> CreateGraphics(SDL_Window*, CGraphicsSettings& settings) override
    {
        settings.SetFullScreen(false);
        settings.m_multisampling = 0;
        settings.m_videoMemory = 256;
        settings.SetWindowResolution(kWidth, kHeight);
        return std::make_unique<CKovGraphics>(m_window, settings);
    }

private:
    // Borrowed: the fixture creates it and destroys it in TearDown.
    SDL_Window* m_window;
};

// Drives the front end one update at a time. The helpers queue pointer and text events and run a
// Frame, the tests wait for the server's answers with RunUntil, and ExpectScreen compares the
// result.
class LobbyDisplayTest : public LobbyScreenTest
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        // The window is made before the base class's set-up, since MakePlatform hands m_window on
        // and a platform made earlier would get a null one.
        m_window = SDL_CreateWindow("morvane lobby test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        LobbyScreenTest::SetUp();
        // The front end gets the addresses of the fixture's own members, so Frame and ClickOn
        // change m_pointer in place.
        m_frontEnd->SetContext(&m_pointer, &m_keyboard);
    }
    // The window goes last, after the base class has taken down what draws on it. googletest calls
    // TearDown even when SetUp failed, hence the check for a window that was never created.
    void TearDown() override
    {
        m_bob.reset();
        LobbyScreenTest::TearDown();
        if (m_window)
            SDL_DestroyWindow(m_window);
    }

    std::unique_ptr<CKovPlatform> MakePlatform() override
    {
        return std::make_unique<CLobbyDisplayPlatform>(m_played, m_window);
    }

    // One update of the front end. Unless the kind is KIND_NONE, a left-button event is queued
    // ahead of it, with m_left set to agree: true for a press, false for a release.
    void Frame(int kind = CInputEvent::KIND_NONE)
    {
        if (kind != CInputEvent::KIND_NONE) {
            m_pointer.m_left = kind == CInputEvent::KIND_PRESSED;
            m_frontEnd->QueueInputEvent(CInputEvent(&m_pointer, kind, CInputEvent::BUTTON_LEFT));
        }
        m_frontEnd->Update();
    }

    // A press and a release on the middle of the widget of the window.
    void ClickOn(const CFixedWindow* window, const CGuiObject* widget)
    {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(widget, nullptr);
        // A widget's position is relative to its window. With the window at x 100 and a widget at
        // 20 that is 60 wide, the pointer goes to 100 + 20 + 30 = 150.
        m_pointer.m_x = window->GetPosition().x + widget->GetPosition().x + widget->GetSize().x / 2;
        m_pointer.m_y = window->GetPosition().y + widget->GetPosition().y + widget->GetSize().y / 2;
        // A frame with the pointer moved but no button, so that the front end sees it over the
        // widget before the press.
        Frame();
        Frame(CInputEvent::KIND_PRESSED);
        Frame(CInputEvent::KIND_RELEASED);
    }
    void ClickButton(const char* window, const char* button) { ClickOn(Window(window), Window(window)->GetButton(button)); }

    // The edit boxes draw no area of their own to click on yet.
    void FocusOn(CEditBox* box)
    {
        ASSERT_NE(box, nullptr);
        box->SetFocus();
        Frame();
    }

    // Into the widget that has the keyboard focus.
    void TypeText(const char* text)
    {
        // The text goes through SDL's event queue and comes back as input events; these are all
        // queued before the single frame that handles them.
        SDL_Event event = MakeTextEvent(text);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        for (const CInputEvent& typed : TypedCharacters(PollWindowMessages()))
            m_frontEnd->QueueInputEvent(typed);
        Frame();
    }

    // The name is typed without a FocusOn, so its edit box must already have the focus. The answer
    // is not awaited here: the caller does that with RunUntil.
    void LogInByHand(const char* user, const char* password)
    {
        TypeText(user);
        FocusOn(Window("MetaserverLoginWindow")->GetEditBox("LoginPassEditbox"));
        TypeText(password);
        ClickButton("MetaserverLoginWindow", "LoginButton");
    }

    // The GUI's shown windows but the front end's root, in the GUI's order.
    std::vector<CFixedWindow*> ShownWindows() const
    {
        std::vector<CFixedWindow*> windows;
        for (auto* node = m_frontEnd->GetGui()->GetObjects().GetHead(); node != nullptr; node = node->next) {
            auto* window = dynamic_cast<CFixedWindow*>(node->value);
            // The list can still hold nodes marked as deleted, and objects that are not windows,
            // for which the cast gives null.
            if (!node->deleted && window != nullptr && window->IsVisible() && window != m_frontEnd->GetRootWindow())
                windows.push_back(window);
        }
        return windows;
    }
    // Null while no shown window has the name, so a RunUntil can wait for a window to appear.
    CFixedWindow* ShownWindow(const char* name) const
    {
        for (CFixedWindow* window : ShownWindows()) {
            if (window->GetName() == name)
                return window;
        }
        return nullptr;
    }

    // The dumps are joined in the GUI's order, so a change in the order of the windows changes the
    // text as well.
    std::string DumpLobby() const
    {
        std::string dump;
        for (const CFixedWindow* window : ShownWindows())
            dump += m_frontEnd->GetGui()->DumpWindow(*window).GetCharPtr();
        return dump;
    }

    // Runs three more frames, then compares both the picture and the widgets' text. For
    // "lobby_chat" the references are /graphics/lobby_chat_800x600.png and
    // /gui/lobby_chat_dump.txt.
    void ExpectScreen(const char* name)
    {
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        CFrameImage frame;
        ASSERT_TRUE(GetGraphics()->GetDevice()->ReadFrame(frame));
        EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/") + std::string(name) + "_800x600.png",
                                     kLobbyTolerance));
        ExpectMatchesTextReference(DumpLobby(), FixturePath("/gui/") + std::string(name) + "_dump.txt");
    }

    // bob logs in on a lobby session of his own and announces a game with
    // the password, before alice's login: his handler takes the login's
    // fixed identity while it lives, and what the server sends him later is
    // never read.
    void AnnounceGameOfBob(const char* password)
    {
        // The server must be running by now, as m_lobbyPort is its port.
        CSessionParameters parameters;
        parameters.name = kLobbyClientSessionName;
        parameters.address = "127.0.0.1";
        parameters.mode = kSessionModeClient;
        parameters.port = m_lobbyPort;
        parameters.peerLimit = 32;
        parameters.version = m_application->GetVersion();
        m_bob = std::make_unique<CSession>(parameters);
        m_bob->GetConnection().SetServiceWait(0);
        ASSERT_TRUE(m_bob->Connect(0));
        // This session is not the front end's, so the waits below are given a callable that
        // updates it.
        const auto serviceBob = [this] { m_bob->Update(); };
        int cost = 0;
        // The login is requested only once the server's challenge has arrived.
        ASSERT_TRUE(RunUntil([&] { return GetLobbyLoginChallenge(*m_bob, cost).has_value(); }, serviceBob));
        CLoginHandler login(m_bob.get());
        login.RequestLogin("bob", "bob-secret", false);
        // A result of 0 means no answer yet. Any other value ends the wait, and the session key
        // below shows whether the login succeeded.
        ASSERT_TRUE(RunUntil([&] { return login.GetResult() != 0; }, serviceBob));
        std::optional<CLobbySessionKey> key = login.TakeSessionKey();
        ASSERT_TRUE(key.has_value());
        // Kept in a member because the announcement is given a plain pointer to the game, which
        // must not die with this function.
        m_bobsGame = std::make_unique<CMetaserverGame>(1, 0, 0, "Bob's Game", "bob", false, password,
                                                       CMetaserverDateTime{2009, 8, 6, 14, 5});
        auto announce = std::make_unique<CMetaserverAnnounceGame>(m_bobsGame.get(), "bob", CString(), false);
        // Signed when complete and before it is posted, since release() then gives up ownership of
        // it.
        key->Sign(*announce);
        m_bob->PostCommand(announce.release());
        // Nothing updates bob's session after this, so the posted announcement has to leave with
        // this call.
        m_bob->Update();
    }

    SDL_Window* m_window = nullptr;
    // Held until TearDown, so that bob stays connected while alice looks for his game.
    std::unique_ptr<CSession> m_bob;
    std::unique_ptr<CMetaserverGame> m_bobsGame;
    CScriptedPointer m_pointer;
    CNullKeyboard m_keyboard;
};

TEST_F(LobbyDisplayTest, TheLoginWindowTellsOfABadPassword)
{
    StartServer();
    Frame();
    LogInByHand("alice", "wrong");
    ASSERT_TRUE(RunUntil([this] { return LoginResult() == Text("Bad password!"); }));
    ExpectScreen("lobby_login_badpassword");
}

TEST_F(LobbyDisplayTest, TheLobbyShowsItsUsersAndColouredChat)
{
    StartServer();
    Frame();
    LogInByHand("alice", "alice-secret");
    // The channel handler is null until the lobby is entered, so it is tested before its lists are
    // read. The wait ends once a user and a first chat line are there.
    ASSERT_TRUE(RunUntil([this] {
        return Screen().GetChannelHandler() && Screen().GetChannelHandler()->GetUserList()->GetRowCount() > 0 &&
               Screen().GetChannelHandler()->GetChat().GetChatList()->GetRowCount() > 0;
    }));
    CChatMessagehandler& chat = Screen().GetChannelHandler()->GetChat();
    TypeText("hello, lobby");
    ClickOn(chat.GetWindow(), chat.GetWindow()->GetButton("ChatSendButton"));
    // The line present after the login and alice's own make two.
    ASSERT_TRUE(RunUntil([&] { return chat.GetChatList()->GetRowCount() == 2; }));
    ExpectScreen("lobby_chat");
}

TEST_F(LobbyDisplayTest, TheJoinPasswordWindowTellsOfABadPassword)
{
    StartServer();
    AnnounceGameOfBob("bobs-password");
    LogInByHand("alice", "alice-secret");
    // The game list's window appears only after the login, so it is awaited by name before it is
    // used.
    ASSERT_TRUE(RunUntil([this] { return ShownWindow("GameListActionWindow") != nullptr; }));
    CFixedWindow* games = ShownWindow("GameListActionWindow");
    CGuiListbox* rows = Screen().GetGameList()->GetGameList();
    ClickOn(games, games->GetButton("RefreshButton"));
    // Bob's game is the only one announced, so the refreshed list has exactly one row.
    ASSERT_TRUE(RunUntil([&] { return rows->GetRowCount() == 1; }));
    // The rows place themselves inside the list: the selection is the row's
    // own.
    rows->GetRows().GetHead()->value->Select();
    ClickOn(games, games->GetButton("JoinButton"));
    // Checked without a wait: the window opens within the frames of the click, before any word
    // from the server.
    ASSERT_TRUE(Window("JoinGamePassword")->IsVisible());
    FocusOn(Window("JoinGamePassword")->GetEditBox("HostEditBox"));
    TypeText("guess");
    ClickButton("JoinGamePassword", "JoinGameButton");
    // The refusal is written into the same edit box that took the password, so the wait is for
    // "guess" to be replaced.
    ASSERT_TRUE(RunUntil([this] {
        return Window("JoinGamePassword")->GetEditBox("HostEditBox")->GetText() == Text("BAD PASSWORD");
    }));
    ExpectScreen("lobby_joinpassword");
}

} // namespace
