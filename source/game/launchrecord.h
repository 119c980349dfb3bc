#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/net/sessionconfiguration.h"

// What a multiplayer game was launched with: the local player's name and the
// session configuration its sessions are made from.
struct CLaunchRecord
{
    CString playerName;
    CSessionConfiguration configuration;
};
