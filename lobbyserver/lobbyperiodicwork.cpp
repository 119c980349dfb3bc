/*
 * Does the lobby's recurring work in one pass: idle users, then ladder results, then empty
 * channels. Database failures are caught per user and per ladder result, so one that fails is
 * logged and the rest of the pass still runs.
 */
#include "lobbyserver/lobbyperiodicwork.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/laddercalculator.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

int ReadScore(int userId)
{
    return ExecuteLobbyStatement(CLobbyStatement("SELECT score FROM vellary_ladder WHERE user = ?;").Number(userId))
        .GetCell(0, 0)
        .ToInt();
}

void AddToScore(int userId, int change)
{
    ExecuteLobbyStatement(
        CLobbyStatement("UPDATE vellary_ladder SET score = score + ? WHERE user = ?;").Number(change).Number(userId));
}

int FloorTenth(int score)
{
    // Division in C++ rounds towards zero, so negative scores are turned round to get the floor:
    // 15 gives 1, while -15 gives -((15 + 9) / 10) = -2.
    return score >= 0 ? score / 10 : -((-score + 9) / 10);
}

void LogOutIdleUsers(CMetaserverApplication& application)
{
    for (CMetaserverUser* user : application.GetUsers()) {
        user->SetIdleCounter(user->GetIdleCounter() + 1);
        // The counter has already been raised, so a user at 0 is logged out in the sixth pass,
        // when it reaches 6.
        if (user->GetIdleCounter() < kLobbyIdleLimit)
            continue;
        Log(__LINE__) << "User " << user->GetName() << " was idle too long\n";
        try {
            application.LogoutUser(user);
        } catch (const CDatabaseException& exception) {
            Log(__LINE__) << "Failed to log out an idle user: " << exception.GetText() << "\n";
        }
    }
}

} // namespace

void ApplyLadderCalculator(const CLadderCalculator& calculator)
{
    if (calculator.GetWinner() == -1)
        return;
    for (int loser : calculator.GetLosers()) {
        // Read once before either update, so that loser and winner change by the same amount: a
        // score of 57 moves 5 points.
        const int stake = FloorTenth(ReadScore(loser));
        AddToScore(loser, -stake);
        AddToScore(calculator.GetWinner(), stake);
    }
}

void DoLobbyPeriodicWork(CMetaserverApplication& application)
{
    LogOutIdleUsers(application);
    while (std::unique_ptr<CLadderCalculator> calculator = application.TakeLadderCalculator()) {
        try {
            ApplyLadderCalculator(*calculator);
        } catch (const CDatabaseException& exception) {
            Log(__LINE__) << "Failed to apply a ladder result: " << exception.GetText() << "\n";
        }
    }
    application.RemoveEmptyJoinedChannels();
}
