#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/input/inputevent.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/config/settings.h"
#include "source/frontend/quickstart.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

namespace
{

// The sample game quick-started as GER on the platform without a display,
// its in-game screen driven frame by frame with a stepped clock.
class InGameFrameTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings,
                                                          std::make_unique<CNullPlatform>());
        m_application->Init();
        CQuickStart start;
        start.requested = true;
        start.country = "GER";
        start.seeded = true;
        start.seed = 7;
        ASSERT_TRUE(PrepareQuickStart(*m_application, start));
        m_idler = std::make_unique<CInGameIdler>(*m_application, false);
        m_idler->SetSteppedFrameClock(1.0f / 60.0f);
    }

    void TearDown() override
    {
        if (m_idler)
            m_idler->Leave();
        m_idler.reset();
        m_application.reset();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    void Key(int key, int message)
    {
        m_idler->QueueInputEvent(CInputEvent::CInputEventFromKey(CKeyStroke(key, message)));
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

std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST_F(InGameFrameTest, TheGameOpensPausedLogsThePauseOnceAndRunsAtTheSpeedThePlayerSets)
{
    CLogRecorder log;
    m_idler->Enter();
    const std::vector<std::string> stages =
        Containing(log.GetLines(LOG_TIMING), "<");
    std::vector<std::string> order;
    for (const char* stage : {"Moving History to Gamestate<", "Knowledge refreshment<", "AI Started<",
                              "Final idler initialisation<"}) {
        for (const std::string& line : stages) {
            if (line.rfind(stage, 0) == 0)
                order.push_back(stage);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Moving History to Gamestate<", "Knowledge refreshment<", "AI Started<",
                                               "Final idler initialisation<"}));
    EXPECT_TRUE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetPlayerCountry().GetLetters(), std::string("GER"));

    Frames(2);
    EXPECT_EQ(Containing(log.GetLines(LOG_TIMING), "Timer check for"),
              std::vector<std::string>{"Timer check for 1936.1.1.0 at 0 seconds.\n"});
    const CKovDate start = GetCurrentGameState().GetDate();

    Key(CInGameIdler::kPauseKey, WM_KEYDOWN);
    for (int press = 0; press < 4; ++press)
        Key('+', WM_CHAR);
    Frames(120);
    EXPECT_FALSE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetClock().GetSpeed(), 4);
    EXPECT_TRUE(start < GetCurrentGameState().GetDate());

    Key(CInGameIdler::kSpaceChar, WM_CHAR);
    Frames(1);
    const CKovDate paused = GetCurrentGameState().GetDate();
    Frames(30);
    EXPECT_TRUE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetDate().ToString(), paused.ToString());
    EXPECT_EQ(Containing(log.GetLines(LOG_TIMING), "Timer check for").size(), 2u);
}

} // namespace
