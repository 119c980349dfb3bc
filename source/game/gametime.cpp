#include "source/game/gametime.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/game/clockcommands.h"
#include "source/game/controlcommands.h"
#include "source/game/kovdate.h"

namespace
{

// The AI's share of a frame; single precision widened, as the budget is set.
constexpr double kAIBudgetSeconds = static_cast<double>(0.02f);

CGameTime* g_runningGame = nullptr;

} // namespace

CGameTime::CGameTime() : m_aiJobs(1) {}

CGameTime::~CGameTime()
{
    if (g_runningGame == this)
        g_runningGame = nullptr;
}

void CGameTime::AdvanceClock(float seconds)
{
    if (m_clock.Advance(seconds, IsAIWorkQueued(), IsTickMaster()))
        Post(std::make_unique<CHourlyTickCommand>(m_clock.GetSyncSeed(), m_clock.GetSyncCount()));
}

void CGameTime::HourlyTick(int seed, int64_t count)
{
    // A command between the hours may have changed what the modifier totals
    // read: rebuilt at the date a game loaded in that gap rebuilds them at.
    RefreshStaleModifierTotals();
    const CKovDate before = GetGameDate();
    CKovDate date = before;
    date.AddHours(1);
    SetGameDate(date);
    CLogStream(__FILE__, __LINE__, LOG_RANDOM) << "Daily tick on " << date.ToString().GetString() << "\n";
    if (m_clock.CheckSyncWords(seed, count, date))
        ReportOutOfSync();
    // Recorded before this hour draws, so that the next tick compares the
    // draws of the hour's updates.
    m_clock.RecordSyncWords();
    RunUpdates(before);
}

void CGameTime::ReportOutOfSync()
{
    CMessageHandler::GetInstance().ShowInfoDialog("OOS_TITLE", "OOS_DESC");
    // Asks only for a pause: a game that is paused already stays paused.
    Post(std::make_unique<CPauseGame>(GetLocalPlayerName(), false, true));
}

void CGameTime::RunUpdates(const CKovDate& before)
{
    const CKovDate now = GetGameDate();
    CKovIdler* idler = GetCurrentIdler();
    HourlyUpdate();
    if (now.GetDayOfMonth() != before.GetDayOfMonth()) {
        DailyUpdate();
        if (idler != nullptr)
            idler->OnDay();
    }
    if (now.GetMonthOfYear() != before.GetMonthOfYear()) {
        MonthlyUpdate();
        if (idler != nullptr)
            idler->OnMonth();
    }
    if (now.GetYear() != before.GetYear()) {
        YearlyUpdate();
        if (idler != nullptr)
            idler->OnYear();
    }
    DeleteQueuedUnits();
    RefreshQueuedIntel();
    RefreshStaleModifierTotals();
    if (idler != nullptr)
        idler->OnHour();
}

void CGameTime::RunAIJobs()
{
    const double start = GetTimeInSeconds();
    RunAIJobsWhile([start] { return GetTimeInSeconds() - start <= kAIBudgetSeconds; });
}

void CGameTime::RunAllAIJobs()
{
    RunAIJobsWhile([] { return true; });
}

void CGameTime::RunAIJobsWhile(const std::function<bool()>& withinBudget)
{
    CList<CKovAI*>& jobs = m_aiJobs.front();
    if (jobs.IsEmpty())
        return;
    do {
        CKovAI* ai = jobs.GetHeadData();
        jobs.RemoveHead();
        ai->Update();
    } while (!jobs.IsEmpty() && withinBudget());
}

void CGameTime::QueueAIJob(CKovAI& ai)
{
    ai.SetQueued(true);
    m_aiJobs[static_cast<std::size_t>(ai.GetJobNumber()) % m_aiJobs.size()].AddTail(&ai);
}

bool CGameTime::IsAIWorkQueued() const
{
    for (const CList<CKovAI*>& jobs : m_aiJobs) {
        if (!jobs.IsEmpty())
            return true;
    }
    return false;
}

void CGameTime::ResetClock()
{
    m_clock.Reset();
    for (CList<CKovAI*>& jobs : m_aiJobs)
        jobs.RemoveAll();
}

CGameTime* GetRunningGame()
{
    return g_runningGame;
}

void SetRunningGame(CGameTime* game)
{
    g_runningGame = game;
}
