/*
 * Decides at a new month whether the settings call for an autosave and passes the request on,
 * through the idler in single player or through the session in multiplayer.
 */
#include "source/game/autosaveschedule.h"

#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/config/settings.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"

bool IsAutosaveDue(int interval, int year, int monthOfYear)
{
    constexpr int kJanuary = 0;
    constexpr int kJuly = 6;
    constexpr int kYearsApart = 5;
    switch (interval) {
    case 1:
        return true;
    case 2:
        return monthOfYear == kJanuary || monthOfYear == kJuly;
    case 3:
        return monthOfYear == kJanuary;
    case 4:
        // 1445 leaves no remainder and is due in January; 1444 leaves 4 and is not.
        return monthOfYear == kJanuary && year % kYearsApart == 0;
    default:
        return false;
    }
}

void ScheduleAutosave(CKovIdler& idler)
{
    // Clearing comes before the early return, so a request from an earlier month does not survive
    // a month that is not due.
    idler.SetAutosaveRequest(false);
    const CCurrentGameState& state = GetCurrentGameState();
    if (state.IsTutorial() ||
        !IsAutosaveDue(GetSettings()->GetAutosaveInterval(), state.GetDate().GetYear(), state.GetDate().GetMonthOfYear()))
        return;
    if (!idler.IsMultiplayer()) {
        idler.SetAutosaveRequest(true);
        return;
    }
    if (idler.GetSession() != nullptr && idler.GetSession()->IsHost())
        idler.GetSession()->PostCommand(new CAutosave(true));
}
