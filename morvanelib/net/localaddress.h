#pragma once

#include "morvanelib/core/string.h"

// This machine's name and IPv4 address, found once and kept; empty (or 0)
// when the system cannot tell.
CString GetLocalHostName();
// Dotted decimal text.
CString GetLocalAddressText();
// The address as the network library holds it.
unsigned int GetLocalAddress();
