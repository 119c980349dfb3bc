#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/net/sessionconfiguration.h"

// The session the local player chose: the player's name, the session to
// host or join, and whether this machine hosts it.
struct CNamedSessionConfiguration
{
    CString playerName;
    CSessionConfiguration configuration;
    bool hosting = false;

    const CSessionConfiguration& GetConfiguration() const { return configuration; }
    bool IsHosting() const { return hosting; }
};
