#pragma once

#include "morvanelib/core/string.h"

// The lobby chat channel that the channel view joins once it is connected.
extern const CString kGeneralChannelName;
