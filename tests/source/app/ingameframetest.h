/*
 * Sets up a running game screen for tests that need whole frames: a game folder, the sample
 * start-up, an application on a null platform, a quick-started game and the in-game idler, each
 * built on the one before. Tests enter the screen themselves, queue keys and call Frames, which
 * moves the stepped clock a sixtieth of a second per update. TearDown takes the parts down in
 * reverse order, so the idler goes before the application it refers to.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/input/inputevent.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionconfiguration.h"
#include "morvanelib/net/version.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/config/settings.h"
#include "source/frontend/quickstart.h"
#include "source/game/ingamelobby.h"
#include "source/game/launchrecord.h"
#include "source/game/gamestate.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

// The sample game quick-started as GER on the platform without a display,
// its in-game screen driven frame by frame with a stepped clock.
class InGameFrameTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        // Has to run before the application is made and initialised, or a derived fixture's
        // changes to the files would come too late.
        PrepareGameFolder();
        m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings,
                                                          std::make_unique<CNullPlatform>());
        m_application->Init();
        CQuickStart start;
        start.requested = true;
        start.country = "GER";
        // A fixed seed keeps the game's random course the same from run to run.
        start.seeded = true;
        start.seed = 7;
        ASSERT_TRUE(PrepareQuickStart(*m_application, start));
        m_idler = std::make_unique<CInGameIdler>(*m_application, false);
        m_idler->SetSteppedFrameClock(1.0f / 60.0f);
    }

    void TearDown() override
    {
        // The idler is null when the quick start failed in SetUp or a test has reset it itself.
        if (m_idler)
            m_idler->Leave();
        m_idler.reset();
        // The game state outlives the fixture, so the flag must not reach the next test.
        GetCurrentGameState().SetMultiplayer(false);
        m_application.reset();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    // Changes the copied sample before the application reads it.
    virtual void PrepareGameFolder() {}

    void Key(int key, int message)
    {
        // Only queues the key; it takes effect in a following Frames call.
        m_idler->QueueInputEvent(CInputEvent::CInputEventFromKey(CKeyStroke(key, message)));
    }

    // "Player" hosts a game that also waits for Bert; an offline launch
    // hosts without a network. The screen is entered.
    void OpenMultiplayerGame()
    {
        GetCurrentGameState().AddPlayer(CPlayer("Bert", -1));
        // Replaces the single-player idler that SetUp made; call this before entering that one.
        m_idler = std::make_unique<CInGameIdler>(*m_application, true);
        m_idler->SetSteppedFrameClock(1.0f / 60.0f);
        CLaunchRecord launch;
        launch.playerName = "Player";
        launch.configuration = CSessionConfiguration("launch", "", 0, "game", 0, CIngameLobby::kSessionType,
                                                     kSessionModeOffline, 0, CVersion("test"), false);
        m_idler->SetLaunchRecord(launch);
        m_idler->Enter();
    }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            m_idler->Update();
    }

    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CInGameIdler> m_idler;
};
