#pragma once

#include <functional>
#include <vector>

#include "morvanelib/core/string.h"

// The developer console's command interpreter: a typed line, trimmed and
// split into words, runs the command its first word names. Cheats go to the
// game as a command (source/game/consolecheatcommand.h) and reply when they
// have run; every other command acts on this machine alone. Replies given
// at once go to the reply function.

using CConsoleReply = std::function<void(const CString& line)>;

// The line split at every space, empty words kept; an empty line is one
// empty word.
std::vector<CString> SplitConsoleLine(const CString& line);
void RunConsoleWords(const std::vector<CString>& words, const CConsoleReply& reply);

// Switches of this machine's screens that console commands flip.
struct CConsoleSwitches
{
    bool wireframe = false;
    // The shadow pass saves its map while a count is above 0, counting down.
    int singleShadowDump = 0;
    int shadowDumpSeries = 0;
    // Set by "view_ai"; nothing reads it yet.
    bool viewAi = false;
};

CConsoleSwitches& GetConsoleSwitches();
