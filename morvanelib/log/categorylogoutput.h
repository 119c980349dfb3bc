#pragma once

#include "morvanelib/log/logmanager.h"

// The output of every channel that is not bound to a log file. Linux has no
// debugger channel that a player or modder would look at, so these lines go
// to standard error, where someone who starts the game from a terminal (a
// modder checking the "Error" channel, say) sees them.
class CCategoryLogOutput : public CLogManager
{
public:
    // Each line is followed by an empty one.
    void Write(unsigned int channel, const CString& file, int line, const CString& text) override;
};

// The stand-in for the debugger's string output.
void WriteDebugString(const CString& text);
