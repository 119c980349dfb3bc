#pragma once

#include "morvanelib/net/session.h"

// An offline session's parameters: no address, and a port and peer limit
// that the loop-back role never uses.
inline CSessionParameters MakeOfflineSessionParameters(const CString& name)
{
    CSessionParameters parameters;
    parameters.name = name;
    parameters.address = "NoAdress";
    parameters.mode = kSessionModeOffline;
    parameters.port = 666;
    parameters.peerLimit = 32;
    return parameters;
}
