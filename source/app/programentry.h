#pragma once

#include "morvanelib/core/string.h"

class CProgramHost;

// The whole life of the program on its host: the log files under "logs/",
// the settings, the mod named on the command line, the localised texts of
// the base and mod CSV files, then the application, made, checked against
// the graphics card, initialised and run, the settings saved, and everything
// released in a fixed order. Returns the exit code: 0 after a normal run, 1
// when the texts cannot be read, the card lacks pixel shader 2.0 or the
// application fails; the player is told why in a box.
int RunProgram(const CString& commandLine, CProgramHost& host);

// The mod named on the command line: everything after the first "-mod "
// (case-sensitive, with the blank) to the end of the line, trimmed; empty
// without the switch.
CString ReadModSwitch(const CString& commandLine);

// The program's path and its arguments joined with blanks, as the command
// line reads.
CString JoinCommandLine(int argc, const char* const* argv);
