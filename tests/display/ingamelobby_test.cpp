#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/net/session.h"
#include "source/country/chatbuffer.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/lobbytestowner.h"

namespace
{

// Anna hosts Germany on this machine for Bert, who plays France: the sample
// world, the lobby's layouts on an 800 x 600 window and an offline session.
class IngameLobbyDisplayTest : public GuiDisplayTest
{
protected:
    IngameLobbyDisplayTest()
    {
        // The world first: the layouts' captions are looked up as they are read.
        m_world.emplace();
        Make(800, 600,
             {"interface/core.gfx", "interface/fonts.gfx", "interface/gamesetup.gfx", "interface/ingamelobby.gfx"},
             true);
        m_gui->ReadLayoutFile(CString("interface/ingamelobby.gui"));
        m_gui->ForEachType();
        SDL_ShowWindow(m_window);
        CCurrentGameState& state = GetCurrentGameState();
        state.ClearPlayers();
        for (const auto& [name, tag] : {std::pair{"Anna", "GER"}, std::pair{"Bert", "FRA"}}) {
            CPlayer player(name, -1);
            player.tag = LookupCountryTag(tag);
            state.AddPlayer(player);
        }
        m_chat = MakeChatBuffer(nullptr, kInGameChatBufferId);
        m_owner.gui = m_gui.get();
        m_launch.playerName = "Anna";
        m_launch.configuration = CSessionConfiguration("launch", "", 0, "game", 0, 6, kSessionModeOffline, 0,
                                                       CVersion("test"), false);
        m_lobby = std::make_unique<CIngameLobby>(m_owner, m_launch, m_chat.get());
        m_lobby->Show();
        // The host's own arrival, as its command runs.
        m_owner.application->Update();
    }

    ~IngameLobbyDisplayTest() override
    {
        m_lobby.reset();
        m_chat.reset();
        m_owner.application.reset();
        m_gui->DeleteAll();
        m_world.reset();
    }

    // A left press where the pointer rests; true when a widget took it.
    bool PressTaken(int x, int y)
    {
        for (int frame = 0; frame < 2; ++frame)
            Frame(x, y);
        m_pointer.m_left = true;
        m_events.AddTail(CInputEvent(&m_pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
        m_gui->HandleInput(&m_pointer, &m_keyboard, m_events);
        const bool taken = m_events.GetSize() == 0;
        m_events.RemoveAll();
        m_pointer.m_left = false;
        Frame(x, y, CInputEvent::KIND_RELEASED);
        return taken;
    }

    std::optional<CLoadedWorld> m_world;
    CLobbyTestOwner m_owner;
    CLaunchRecord m_launch;
    std::shared_ptr<CChatBuffer> m_chat;
    std::unique_ptr<CIngameLobby> m_lobby;
};

// Bert has arrived and said hello: both flags lit, the notices and his line
// in the chat log, the start button usable.
TEST_F(IngameLobbyDisplayTest, TheHostsLobbyAfterAnArrivalAndAChatLine)
{
    m_lobby->OnPlayerArrived("Bert", 2);
    CStandardChatMessage hello(CString("Hello Anna, France is ready."), CString("Bert"));
    m_lobby->OnChatMessage(&hello);
    m_lobby->Update();
    EXPECT_EQ(m_lobby->GetWindow()->GetButton("start_button")->GetState(), CButton::kStateUp);
    for (int frame = 0; frame < 3; ++frame)
        Frame(790, 590);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ingamelobby_host_800x600.png", {16, 0.006}));
    ExpectDumpMatches(m_gui->DumpObjects().GetString(), "ingamelobby_host_dump.txt");
}

// Outside the window the background takes the press that would reach the
// map; once the lobby is hidden it takes nothing. The window's own buttons
// still come first.
TEST_F(IngameLobbyDisplayTest, TheBackgroundTakesEveryPressOnlyWhileTheLobbyIsShown)
{
    CIcon* background = m_lobby->GetWindow()->GetIcon("background");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(PressTaken(10, 10));
    EXPECT_TRUE(background->WasHoveredLastFrame());

    TButton* back = m_lobby->GetWindow()->GetButton("back_button");
    ASSERT_NE(back, nullptr);
    // The 640 x 480 window centred on the screen: the button's middle.
    EXPECT_TRUE(PressTaken(80 + 100, 60 + 454));
    EXPECT_TRUE(back->WasHoveredLastFrame());
    EXPECT_EQ(m_owner.endRequests, 1) << "the back button, not the background, took the click";

    m_lobby->Hide();
    EXPECT_FALSE(PressTaken(10, 10));
}

} // namespace
