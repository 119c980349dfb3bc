#pragma once

#include <optional>

#include "morvanelib/core/string.h"

// The network switches of the command line, each checked before use: "-port
// N" the game port of hosting, joining and scanning, "-file-port N" the port
// of the save transfers, "-scan-prefix A.B.C." the network the scan asks.
// A bad value is logged and refused; the default stays.
inline constexpr int kDefaultGamePort = 1638;

// 1 to 65535, in decimal digits only.
std::optional<int> ParsePortNumber(const CString& text);
// Three numbers of 0 to 255, each followed by a dot: "192.168.1.".
bool IsIpv4Prefix(const CString& text);

// The port of "-port", else the default.
int GetGamePortSwitch(const CString& commandLine, int defaultPort = kDefaultGamePort);
// Empty without a good "-scan-prefix".
CString GetScanPrefixSwitch(const CString& commandLine);
// Sets the save transfers' port when the line gives a good one.
void ApplyFilePortSwitch(const CString& commandLine);
