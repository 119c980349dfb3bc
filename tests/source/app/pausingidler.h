#pragma once

#include "source/app/kovidler.h"
#include "source/game/pauserequests.h"

// A screen whose pause follows the players' requests, as the game's does.
class CPausingIdler : public CKovIdler
{
public:
    bool OnPauseCommand(bool force, const CString& playerName, double hostClock) override
    {
        return pause.Apply(force, playerName, hostClock);
    }
    bool IsPaused() const override { return pause.IsPaused(); }
    const CString& GetPausingPlayer() const { return pause.GetPausingPlayer(); }

    CPauseRequests pause;
};
