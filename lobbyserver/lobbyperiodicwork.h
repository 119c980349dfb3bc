#pragma once

class CLadderCalculator;
class CMetaserverApplication;

// What the lobby server does every kLobbyPeriodSeconds.
constexpr int kLobbyPeriodSeconds = 10;
// A user silent for this many periods is logged out.
constexpr int kLobbyIdleLimit = 6;

// Raises the idle counters and logs out the silent users, applies the
// queued ladder results in order and removes the empty channels a join made.
void DoLobbyPeriodicWork(CMetaserverApplication& application);

// Each loser gives the winner a tenth of its score, rounded down; a game
// without a winner changes no score.
void ApplyLadderCalculator(const CLadderCalculator& calculator);
