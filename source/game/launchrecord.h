#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/net/sessionconfiguration.h"

// The port the in-game lobby hosts and joins on unless the command line
// moves it.
inline constexpr int kIngameLobbyPort = 1633;

// What a multiplayer game was launched with: the local player's name, the
// session configuration its sessions are made from, the in-game lobby's port
// and, for a player who joins without one, the country it takes once the
// host has given its machine an id.
struct CLaunchRecord
{
    CString playerName;
    CSessionConfiguration configuration;
    int lobbyPort = kIngameLobbyPort;
    CString country {};
};
