#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "source/game/gameclock.h"

class CCommand;
class CKovAI;
class CKovDate;
class CString;

// The passing of game time: the clock that posts the hours, the hour that
// every machine runs when its tick command arrives, and the order of the
// updates that follow it. The game state derives from it and supplies the
// date, the session and the updates themselves.
class CGameTime
{
public:
    CGameTime();
    CGameTime(const CGameTime&) = delete;
    CGameTime& operator=(const CGameTime&) = delete;
    virtual ~CGameTime();

    // Once a frame, with the real seconds since the last frame, while the
    // game runs; posts the next hour when it is due.
    void AdvanceClock(float seconds);
    void SetGameSpeed(int speed) { m_clock.SetSpeed(speed); }
    // The tick command's work: the next hour, the check of the driving
    // machine's words and the updates.
    void HourlyTick(int seed, int64_t count);
    void RecordSyncWords() { m_clock.RecordSyncWords(); }
    // Once a frame: runs queued AI jobs of the first list for about 0.02 s,
    // at least one when any is queued.
    void RunAIJobs();
    // Every queued AI job at once: what a job sees of the others' commands
    // then never depends on how fast the machine is, so a game without
    // screens plays alike on every run and from every save.
    void RunAllAIJobs();
    // The hour's AI work; no new hour is posted until it has run.
    void QueueAIJob(CKovAI& ai);
    bool IsAIWorkQueued() const;

    CGameClock& GetClock() { return m_clock; }
    // A new game: the clock at rest and no AI work queued.
    void ResetClock();

protected:
    virtual CKovDate GetGameDate() const = 0;
    virtual void SetGameDate(const CKovDate& date) = 0;
    // Whether this machine drives the clock.
    virtual bool IsTickMaster() const = 0;
    virtual void Post(std::unique_ptr<CCommand> command) = 0;
    virtual CString GetLocalPlayerName() = 0;

    virtual void HourlyUpdate() = 0;
    virtual void DailyUpdate() = 0;
    virtual void MonthlyUpdate() = 0;
    virtual void YearlyUpdate() = 0;
    // Units that died during the hour, and the intel of provinces that
    // changed, once the updates are done.
    virtual void DeleteQueuedUnits() {}
    virtual void RefreshQueuedIntel() {}
    // The modifier totals again, when one of their sources changed since
    // they were built.
    virtual void RefreshStaleModifierTotals() {}

private:
    void ReportOutOfSync();
    void RunAIJobsWhile(const std::function<bool()>& withinBudget);
    void RunUpdates(const CKovDate& before);

    CGameClock m_clock;
    // The one list of AI jobs that the game runs.
    std::vector<CList<CKovAI*>> m_aiJobs;
};

// The game whose hours the tick commands run; null when none is running.
CGameTime* GetRunningGame();
void SetRunningGame(CGameTime* game);
