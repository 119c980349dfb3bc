/*
 * Creates the one list of statistics observers on first use.
 */
#include "source/game/gamestatisticsobserver.h"

CGameStatisticsObservable& GetGameStatisticsObservers()
{
    static CGameStatisticsObservable observers;
    return observers;
}
