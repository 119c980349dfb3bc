#include "source/app/headlessapplication.h"

#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/net/localconnection.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovapplication.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

namespace
{

// The sample game played by the AI for a month, as the game driver plays it.
class HeadlessApplicationTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        m_application = StartHeadlessApplication(GetSystemInterface(), &m_settings);
    }

    void TearDown() override
    {
        m_application.reset();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
};

} // namespace

// Every offline session of the process is handed each command posted: one
// that is never updated would keep them all for the game's whole length.
TEST_F(HeadlessApplicationTest, NoOfflineSessionHoldsMoreThanTheGamesCommandsNotYetRun)
{
    CHeadlessGame game;
    game.StartNewGame();
    game.SetUp(1936);
    ASSERT_TRUE(game.RunUntil(CKovDate(1936, 2, 1)));

    const size_t notYetRun = game.GetGameSession().GetConnection().CopyCommandsInFlight().size();
    for (int index = 0; index < g_LocalConnections.GetSize(); ++index)
        EXPECT_LE(g_LocalConnections.GetAt(index)->CopyCommandsInFlight().size(), notYetRun) << index;
}
