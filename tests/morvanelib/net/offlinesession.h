#pragma once

#include "morvanelib/net/offlinesession.h"

// The parameters of an offline session as the application makes its own.
inline CSessionParameters OfflineSessionParameters(const CString& name)
{
    return MakeOfflineSessionParameters(name);
}
