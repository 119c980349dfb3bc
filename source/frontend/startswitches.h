#pragma once

#include "morvanelib/core/string.h"

// The command line the program started with, as the front end reads its
// switches ("-start", "-load", "-nudge", "-replay") on its first frame.
void SetStartCommandLine(const CString& commandLine);
const CString& GetStartCommandLine();

// Whether the blank-separated word is on the command line.
bool HasStartSwitch(const CString& commandLine, const char* name);
// The word after the switch; empty without the switch or a word after it.
CString GetStartSwitchValue(const CString& commandLine, const char* name);
