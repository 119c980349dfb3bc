/*
 * Sends the lobby's launch notice through the command packet format and checks who acts on it.
 * Receive writes the notice and reads it back under a session name, and that name decides whether
 * Execute reaches the set-up screen. A game session must also refuse to admit the notice.
 */
#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/commandtable.h"
#include "source/frontend/gamesetup.h"

namespace
{

class CLaunchRecordingSetup : public CGameSetup
{
public:
    // The launch count needs neither constructor argument, so both are null.
    CLaunchRecordingSetup() : CGameSetup(nullptr, nullptr) {}
    void OnGameLaunched() override { ++launches; }
    int launches = 0;
};

class GameSetupLobbyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        // Reading a packet back needs the commands registered, so this comes before any Receive.
        RegisterAllCommands();
    }
    void TearDown() override
    {
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }

    static std::unique_ptr<CCommand> Receive(const CString& session)
    {
        CMetaserverGameLaunched launched(0x0100007F, 1638);
        const CByteBuffer packet = WriteCommandPacket(launched);
        return ReadCommandPacket(packet.GetData(), packet.GetSize(), session);
    }
};

} // namespace

TEST_F(GameSetupLobbyTest, TheLobbysLaunchNoticeReachesTheSetUpScreen)
{
    CLaunchRecordingSetup setup;
    std::unique_ptr<CCommand> fromLobby = Receive(kLobbyClientSessionName);
    ASSERT_TRUE(fromLobby);
    fromLobby->Execute();
    EXPECT_EQ(setup.launches, 1);
    // The same notice read from a game's session runs nothing.
    std::unique_ptr<CCommand> fromGame = Receive("GameSession");
    ASSERT_TRUE(fromGame);
    fromGame->Execute();
    // The count stays at 1 from the lobby's notice; a second launch would make it 2.
    EXPECT_EQ(setup.launches, 1);
}

TEST_F(GameSetupLobbyTest, AGameHostAdmitsNoLobbyMessage)
{
    CSessionParameters parameters;
    parameters.name = "GameSession";
    CSession game(parameters);
    std::unique_ptr<CCommand> forged = Receive("GameSession");
    ASSERT_TRUE(forged);
    EXPECT_FALSE(game.AdmitCommand(*forged, 2));
    // The session's own machine id gets no exception: the notice is refused from it as from
    // machine 2.
    EXPECT_FALSE(game.AdmitCommand(*forged, game.GetMachineId()));
}
