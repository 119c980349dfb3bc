/*
 * Times one frame of the in-game lobby: an update of the lobby, then a draw of everything on the
 * null device. The scene is built once per run, outside the timed loop: graphics types first, then
 * the layouts, the players in the current game state, and last the lobby with its chat lines. The
 * timed loop calls nothing but the frame. The game state is shared by the whole process, so the
 * scene destroys it when it ends.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/nullgraphicsbench.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/net/session.h"
#include "source/app/kovgui.h"
#include "source/country/chatbuffer.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "tests/source/game/lobbytestowner.h"
#include "tests/support/fixturepath.h"

namespace
{

// The host's lobby of the sample's layouts on a 1280 x 720 null device, with
// the given players and a full chat log.
class CLobbyScene : CNullGraphicsBench<CGraphics>
{
public:
    explicit CLobbyScene(int players) : CNullGraphicsBench(FixturePath("/../../game"))
    {
        for (const char* file : {"interface/core.gfx", "interface/fonts.gfx", "interface/gamesetup.gfx"})
            m_graphics->ReadTypeFile(file);
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CKovGui>(m_graphics.get());
        CList<CString> layouts;
        layouts.AddTail(CString("interface/core.gui"));
        layouts.AddTail(CString("interface/ingamelobby.gui"));
        m_gui->LoadLayouts(layouts);
        m_owner.gui = m_gui.get();
        for (int index = 0; index < players; ++index)
            GetCurrentGameState().AddPlayer(CPlayer("Player " + CString::FromInt(index), -1));
        // Same name as the first player added above, so the launch record names someone in the
        // player list.
        m_launch.playerName = "Player 0";
        m_launch.configuration =
            CSessionConfiguration("launch", "", 0, "game", 0, 6, kSessionModeOffline, 0, CVersion(), false);
        m_chat = MakeChatBuffer(nullptr, kInGameChatBufferId);
        m_lobby = std::make_unique<CIngameLobby>(m_owner, m_launch, m_chat.get());
        for (int index = 0; index < CIngameLobby::kChatRowLimit; ++index) {
            CSystemMessage line("A line of the chat " + CString::FromInt(index));
            m_lobby->OnChatMessage(&line);
        }
        m_lobby->Show();
    }
    // Explicit resets, since the members would otherwise outlive this body and the game state
    // destroyed on its last line. The lobby goes first because it was built on the owner, the
    // launch record and a plain pointer to the chat buffer.
    ~CLobbyScene()
    {
        m_lobby.reset();
        m_chat.reset();
        m_owner.application.reset();
        m_gui.reset();
        CCurrentGameState::DestroyInstance();
    }

    void Frame()
    {
        m_lobby->Update();
        m_graphics->DrawAll(true);
    }

private:
    std::unique_ptr<CKovGui> m_gui;
    CLobbyTestOwner m_owner;
    CLaunchRecord m_launch;
    std::shared_ptr<CChatBuffer> m_chat;
    std::unique_ptr<CIngameLobby> m_lobby;
};

// Goal: under 0.1 ms a frame with 32 players and 200 chat rows.
void BM_IngameLobbyFrame(benchmark::State& state)
{
    CLobbyScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_IngameLobbyFrame)->Arg(32);

} // namespace
