/*
 * Prints formatted log lines to standard error.
 */
#include "morvanelib/log/categorylogoutput.h"

#include <cstdio>

#include "morvanelib/log/logline.h"

void CCategoryLogOutput::Write(unsigned int channel, const CString& file, int line, const CString& text)
{
    // Added to the text's own newline, this makes the empty line.
    WriteDebugString(FormatLogLine(channel, file, line, text) + "\n");
}

void WriteDebugString(const CString& text)
{
    std::fwrite(text.GetCharPtr(), 1, text.GetLength(), stderr);
}
