#pragma once

#include "morvanelib/core/array.h"

// The outcome of one finished ladder game, queued for the server's periodic
// work, which applies it to the scores.
class CLadderCalculator
{
public:
    // winner is -1 when the game has none.
    CLadderCalculator(int winner, const CArray<int>& losers, const CArray<int>& drawers);

    int GetWinner() const { return m_winner; }
    const CArray<int>& GetLosers() const { return m_losers; }
    const CArray<int>& GetDrawers() const { return m_drawers; }
    double GetFirstFactor() const { return m_firstFactor; }
    double GetSecondFactor() const { return m_secondFactor; }
    const CArray<int>& GetResults() const { return m_results; }

private:
    double m_firstFactor = 0.0;
    double m_secondFactor = 0.0;
    int m_winner;
    CArray<int> m_losers;
    CArray<int> m_drawers;
    CArray<int> m_results;
};
