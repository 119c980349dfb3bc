/*
 * Drives the multiplayer menu through the buttons and edit boxes of its windows and checks what
 * comes of it in the front end, the settings and the application's session. The far end is a
 * second CSession in the same process, so a test has to step it between the menu's frames or its
 * answers do not come. A join or a scan is started by a click and then carried on by frames, which
 * the tests run until a condition holds. Failed joins and scans left with the back button must end
 * on the offline session, named InitialSession.
 */
#include "source/frontend/multiplayermenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/sound.h"
#include "source/app/kovapplication.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamenamemember.h"
#include "source/frontend/startswitches.h"
#include "source/game/gamestate.h"
#include "tests/source/frontend/lobbyscreentest.h"

namespace
{

// The sample's front end on the multiplayer menu, its game port a free one
// and its scan on 127.0.0.; a host of the test's own answers there.
class MultiplayerMenuTest : public LobbyScreenTest
{
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        // The switches are set before the view is shown, so that the menu finds the test's port
        // and prefix from its first frame on.
        SetStartCommandLine(CString("-port ") + CString::FromInt(m_gamePort) + " -scan-prefix 127.0.0.");
        m_frontEnd->ShowView(CFrontEnd::kMultiplayerView);
    }

    void TearDown() override
    {
        // The host's session goes before the base takes down the rest. As a member it would
        // otherwise live until the fixture object itself is destroyed, which is after TearDown.
        m_host.reset();
        LobbyScreenTest::TearDown();
    }

    // Opens a server session on the port that the menu uses and with the menu's hosted game type.
    // The version is the caller's choice, so that a test can also offer one the menu has to
    // refuse. A failed ASSERT leaves only this helper, not the test that called it.
    void StartHost(const CVersion& version)
    {
        const CSessionConfiguration configuration("HOST", "localhost", m_gamePort, "Test", 0,
                                                  CMultiplayerMenuView::kHostedGameType, kSessionModeServer, 1,
                                                  version, true);
        m_host = std::make_unique<CSession>(configuration);
        // Host and menu take turns in one thread, so the host is given no wait of its own.
        m_host->GetConnection().SetServiceWait(0);
        ASSERT_TRUE(m_host->Connect(0));
    }

    // The view under kMultiplayerView must be a CMultiplayerMenuView: the cast gives null for
    // another type, and the result is dereferenced at once.
    CMultiplayerMenuView& Menu() const
    {
        return *dynamic_cast<CMultiplayerMenuView*>(m_frontEnd->GetView(CFrontEnd::kMultiplayerView));
    }
    // Tells the button's observers of a click directly, without a mouse position. Press itself
    // does not ask whether the button is disabled or its window visible, and the tests make use of
    // that.
    static void Press(CFixedWindow* window, const char* name)
    {
        ASSERT_NE(window, nullptr);
        TButton* button = window->GetButton(name);
        ASSERT_NE(button, nullptr) << name;
        button->NotifyAll(&CButtonObserver::Clicked);
    }
    static void TypeInto(CFixedWindow* window, const char* name, const CString& text)
    {
        ASSERT_NE(window, nullptr);
        CEditBox* edit = window->GetEditBox(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->SetText(text);
    }
    // Hosting and joining share the naming window, so "join_direct" has to be pressed first: it
    // turns the window's OK button into the one that joins.
    void JoinByAddress(const CString& typed)
    {
        Press(Menu().GetMenuWindow(), "join_direct");
        TypeInto(Menu().GetNamingWindow(), "edit", typed);
        Press(Menu().GetNamingWindow(), "ok_host_button");
    }
    // Frames at 60 a second of the platform's clock until the join ends.
    bool RunJoin()
    {
        // The result tells whether the join ended, not whether it succeeded; callers look at the
        // log or the view for that. An unanswered join is given up after five seconds of the
        // clock, which is 5 x 60 = 300 of these steps.
        return RunUntil([this] { return !Menu().IsJoining(); },
                        [this] {
                            UpdateHost();
                            m_clock->m_seconds += 1.0 / 60.0;
                        });
    }
    void UpdateHost()
    {
        // Without a host there is nothing to step, so the same frames serve a join that nobody
        // answers.
        if (m_host)
            m_host->Update();
    }

    // Collects the texts from the head of the list to its end, so back() is the row at the bottom
    // of the connect window.
    std::vector<CString> LogRows() const
    {
        std::vector<CString> rows;
        CGuiListbox* log = Menu().GetConnectWindow()->GetListbox("info_list");
        for (auto* node = log->GetRows().GetHead(); node != nullptr; node = node->next)
            rows.push_back(node->value->GetWindow()->GetInstantTextBox("text")->GetText());
        return rows;
    }
    CGuiListbox* Games() const { return Menu().GetMenuWindow()->GetListbox("games"); }
    // The pointers belong to the list box and are good only while it keeps its rows. A row of
    // another type would appear as null.
    std::vector<CGameNameMember*> GameRows() const
    {
        std::vector<CGameNameMember*> rows;
        for (auto* node = Games()->GetRows().GetHead(); node != nullptr; node = node->next)
            rows.push_back(dynamic_cast<CGameNameMember*>(node->value));
        return rows;
    }
    bool IsJoinEnabled() const { return !Menu().GetMenuWindow()->GetButton("join")->IsDisabled(); }
    CString SessionName() const { return m_application->GetSession()->GetNameString(); }
    CString ScanText() const { return Menu().GetMenuWindow()->GetButton("scan")->GetText(); }

    // Empty until StartHost is called, and empty again after a reset.
    std::unique_ptr<CSession> m_host;
};

TEST_F(MultiplayerMenuTest, HostingMakesTheNamedServerSessionAndOpensTheSetUp)
{
    TypeInto(Menu().GetMenuWindow(), "playername", "Anna");
    Press(Menu().GetMenuWindow(), "host");
    // The naming window takes the place of the menu, so just one of the two is visible.
    EXPECT_TRUE(Menu().GetNamingWindow()->IsVisible());
    EXPECT_FALSE(Menu().GetMenuWindow()->IsVisible());
    EXPECT_EQ(Menu().GetNamingWindow()->GetInstantTextBox("Title")->GetText(), Text("HOST_TITLE"));
    EXPECT_EQ(Menu().GetNamingWindow()->GetButton("ok_host_button")->GetText(), Text("HOST_BUTTON"));
    TypeInto(Menu().GetNamingWindow(), "edit", "Test");
    Press(Menu().GetNamingWindow(), "ok_host_button");

    const CSession& session = *m_application->GetSession();
    EXPECT_TRUE(session.IsHost());
    EXPECT_EQ(session.GetSessionType(), CMultiplayerMenuView::kHostedGameType);
    EXPECT_EQ(session.GetConfiguration().GetGameText(), "Test");
    EXPECT_EQ(session.GetConfiguration().GetPort(), m_gamePort);
    EXPECT_EQ(m_frontEnd->GetSelectedSession().playerName, "Anna");
    EXPECT_TRUE(m_frontEnd->GetSelectedSession().IsHosting());
    // Hosting sets game mode 1, while the join by address below expects 2.
    EXPECT_EQ(GetGameMode(), 1);
    EXPECT_TRUE(GetCurrentGameState().IsMultiplayer());
    EXPECT_EQ(m_frontEnd->GetCurrentView(), CFrontEnd::kGameSetupView);
    EXPECT_FALSE(Menu().GetNamingWindow()->IsVisible());
}

// The query is carried by the frames: the click returns at once, and the
// join goes on until the host's session runs here.
TEST_F(MultiplayerMenuTest, AJoinByAddressIsTrimmedAndReachesTheSetUpOverFrames)
{
    StartHost(m_application->GetVersion());
    // The stored host fills the edit box when the naming window opens, so it must be set before
    // "join_direct" is pressed.
    GetSettings()->SetLastHost("10.1.2.3");
    TypeInto(Menu().GetMenuWindow(), "playername", "Bert");
    Press(Menu().GetMenuWindow(), "join_direct");
    EXPECT_EQ(Menu().GetNamingWindow()->GetInstantTextBox("Title")->GetText(), Text("JOIN_IP_TITLE"));
    EXPECT_EQ(Menu().GetNamingWindow()->GetButton("ok_host_button")->GetText(), Text("JOIN_BUTTON"));
    EXPECT_EQ(Menu().GetNamingWindow()->GetEditBox("edit")->GetText(), "10.1.2.3");
    TypeInto(Menu().GetNamingWindow(), "edit", " \t127.0.0.1 \n");
    Press(Menu().GetNamingWindow(), "ok_host_button");

    // No frame has run since the click, so the join can only be pending here.
    EXPECT_TRUE(Menu().IsJoining());
    EXPECT_EQ(GetSettings()->GetLastHost(), "127.0.0.1");
    EXPECT_EQ(m_frontEnd->GetSelectedSession().GetConfiguration().GetStringAddress(), "127.0.0.1");
    EXPECT_FALSE(m_frontEnd->GetSelectedSession().IsHosting());
    EXPECT_EQ(GetGameMode(), 2);
    EXPECT_TRUE(Menu().GetConnectWindow()->IsVisible());
    EXPECT_FALSE(Menu().GetMenuWindow()->IsVisible());
    EXPECT_EQ(LogRows(), std::vector<CString>{Text("CONNECTING")});
    EXPECT_NE(std::find(m_played.begin(), m_played.end(), CSound::FindSound("ding", false)), m_played.end());

    ASSERT_TRUE(RunUntil([this] { return m_frontEnd->GetCurrentView() == CFrontEnd::kGameSetupView; },
                         [this] { UpdateHost(); }));
    EXPECT_FALSE(m_application->GetSession()->IsHost());
    EXPECT_EQ(m_application->GetSession()->GetState(), kSessionRunning);
    // The two machines are the host itself and the one that has just joined.
    EXPECT_EQ(m_host->GetMachines().GetSize(), 2);
}

TEST_F(MultiplayerMenuTest, AFailedJoinLogsWhyAndReturnsToTheOfflineSession)
{
    CVersion other = m_application->GetVersion();
    // A checksum that differs by one is enough to make the versions unequal.
    other.SetDataChecksum(other.GetDataChecksum() + 1);
    const struct
    {
        const char* name;
        bool hosted;
        const char* logged;
    } cases[] = {{"nobody answers", false, "GAME_NOT_FOUND"}, {"another version", true, "BAD_VERSION"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The previous row's host is removed first, which frees the port and leaves the first row
        // with nobody to answer.
        m_host.reset();
        if (row.hosted)
            StartHost(other);
        // On the second pass this leaves the connect window of the first failure, so that the next
        // join starts from the menu.
        Press(Menu().GetConnectWindow(), "back");
        JoinByAddress("127.0.0.1");
        m_frontEnd->Update();
        // The host has not been updated since the click, so after a single frame the join is still
        // open in both rows.
        EXPECT_TRUE(Menu().IsJoining());
        ASSERT_TRUE(RunJoin());
        EXPECT_EQ(LogRows().back(), Text(row.logged));
        EXPECT_EQ(SessionName(), "InitialSession");
        EXPECT_TRUE(Menu().GetConnectWindow()->IsVisible());
    }
    Press(Menu().GetConnectWindow(), "back");
    EXPECT_TRUE(Menu().GetMenuWindow()->IsVisible());
    EXPECT_FALSE(Menu().GetConnectWindow()->IsVisible());
}

// Nobody listens at the address: the frames go on while the host is asked,
// and the join is given up once five seconds have passed, not before.
TEST_F(MultiplayerMenuTest, AnUnansweredJoinEndsAfterFiveSecondsOfTheClock)
{
    JoinByAddress("127.0.0.1");
    const double start = m_clock->m_seconds;
    // Three frames run at each moment, which shows that the clock and not the number of frames
    // decides.
    for (double waited : {0.0, 2.5, 4.99}) {
        m_clock->m_seconds = start + waited;
        for (int frame = 0; frame < 3; ++frame)
            m_frontEnd->Update();
        EXPECT_TRUE(Menu().IsJoining()) << waited;
        EXPECT_EQ(LogRows(), std::vector<CString>{Text("CONNECTING")}) << waited;
    }
    // The limit is inclusive: at exactly 5.0 seconds a single frame ends the join, where 4.99 did
    // not.
    m_clock->m_seconds = start + 5.0;
    m_frontEnd->Update();
    EXPECT_FALSE(Menu().IsJoining());
    EXPECT_EQ(LogRows().back(), Text("GAME_NOT_FOUND"));
    EXPECT_EQ(SessionName(), "InitialSession");
}

TEST_F(MultiplayerMenuTest, ANameThatAPlayerHasIsNotJoined)
{
    StartHost(m_application->GetVersion());
    // The name must already be in the game state when the join begins, for the refusal rests on
    // finding it there.
    GetCurrentGameState().AddPlayer(CPlayer("Bert", 9));
    TypeInto(Menu().GetMenuWindow(), "playername", "Bert");
    JoinByAddress("127.0.0.1");
    ASSERT_TRUE(RunJoin());
    EXPECT_EQ(LogRows().back(), Text("NAME_TAKEN"));
    EXPECT_EQ(m_frontEnd->GetCurrentView(), CFrontEnd::kMultiplayerView);
}

TEST_F(MultiplayerMenuTest, OnlyAFoundGameCanBeJoined)
{
    m_frontEnd->Update();
    // An empty list still has one row, which carries the text for no games found, so a count of
    // one does not mean a game.
    ASSERT_EQ(GameRows().size(), 1u);
    EXPECT_EQ(GameRows()[0]->GetWindow()->GetInstantTextBox("name")->GetText(), Text("FE_NONE_FOUND"));
    EXPECT_FALSE(IsJoinEnabled());
    // Press reaches the observers of a disabled button too, so this checks that the menu itself
    // refuses to join without a game.
    Press(Menu().GetMenuWindow(), "join");
    EXPECT_FALSE(Menu().IsJoining());

    // Even the placeholder row can be ticked and counts as selected. The frame that follows must
    // still leave the join button disabled.
    GameRows()[0]->GetWindow()->GetCheckBox("game")->SetChecked();
    EXPECT_TRUE(GameRows()[0]->IsSelected());
    m_frontEnd->Update();
    EXPECT_FALSE(IsJoinEnabled());
    EXPECT_EQ(SessionName(), "InitialSession");
}

TEST_F(MultiplayerMenuTest, AScanListsTheHostedGameAndBackEndsIt)
{
    StartHost(m_application->GetVersion());
    Press(Menu().GetMenuWindow(), "scan");
    EXPECT_EQ(ScanText(), Text("STOP_SCAN"));
    // Waiting for any row would end at once on the placeholder, so the condition asks for the game
    // text "Test" that StartHost gave its session.
    ASSERT_TRUE(RunUntil(
        [this] {
            const std::vector<CGameNameMember*> rows = GameRows();
            return !rows.empty() && rows[0]->GetConfiguration().GetGameText() == "Test";
        },
        [this] { UpdateHost(); }));
    CGameNameMember* found = GameRows()[0];
    EXPECT_TRUE(found->GetConfiguration().HasStatus());
    found->GetWindow()->GetCheckBox("game")->SetChecked();
    m_frontEnd->Update();
    EXPECT_TRUE(IsJoinEnabled());
    // The frame must keep the same row object, since a rebuilt row would lose the player's tick.
    EXPECT_EQ(GameRows()[0], found);
    EXPECT_TRUE(found->IsSelected());
    found->GetWindow()->GetCheckBox("game")->SetUnchecked();
    EXPECT_FALSE(found->IsSelected());

    // Leaving the menu also stops the scan: the button's text is the one for starting again, and
    // the offline session is back.
    Press(Menu().GetMenuWindow(), "back");
    EXPECT_EQ(ScanText(), Text("SCAN"));
    EXPECT_EQ(SessionName(), "InitialSession");
    EXPECT_EQ(m_frontEnd->GetCurrentView(), CFrontEnd::kMainMenuView);
}

} // namespace
