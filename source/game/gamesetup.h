#pragma once

#include "morvanelib/lobby/lobbyinterfaces.h"

struct CPlayer;

// The game set-up screen, as far as the set-up commands and the lobby reach
// it: every machine registers it under the same fixed id, and the commands
// tell it what they changed. Stands for the screen until the front end
// comes; its notifications do nothing.
class CGameSetup : public CLobbyInterface
{
public:
    CGameSetup() : CLobbyInterface(kID) {}

    // The lobby server started the game this machine hosts or joins.
    void OnGameLaunched() override {}

    virtual void OnPlayerAdded(const CPlayer&) {}
    virtual void OnPlayerRemoved(const CPlayer&) {}
    // The player took a country.
    virtual void OnPlayerCountryChanged(const CPlayer&) {}
    // Back to the scenario's start; clear also drops the players.
    virtual void OnGameReset(bool) {}
    virtual void OnGamePlayOptionsChanged() {}
};

// The screen registered under its id, or null when it does not exist.
CGameSetup* FindGameSetup();
