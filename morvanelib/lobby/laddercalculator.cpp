/*
 * Records a finished game's winner, losers and drawers as copies and sets both factors in the
 * constructor's body. The results array starts empty, and no score is computed here.
 */
#include "morvanelib/lobby/laddercalculator.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

CLadderCalculator::CLadderCalculator(int winner, const CArray<int>& losers, const CArray<int>& drawers)
    : m_winner(winner), m_losers(losers), m_drawers(drawers)
{
    CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "Calculator: Creating calculator. Winner is " << winner
                                                   << "\n";
    m_firstFactor = 1.0;
    // The second factor is a single-precision 0.1, widened.
    m_secondFactor = static_cast<double>(0.1f);
}
