#pragma once

#include "morvanelib/net/session.h"

// The parameters of an offline session as the application makes its own.
inline CSessionParameters OfflineSessionParameters(const CString& name)
{
    CSessionParameters parameters;
    parameters.name = name;
    parameters.address = "NoAdress";
    parameters.mode = kSessionModeOffline;
    parameters.port = 666;
    parameters.peerLimit = 32;
    return parameters;
}
