/*
 * Builds the text of a log line from its channel, source position and message.
 */
#include "morvanelib/log/logline.h"

#include <algorithm>

#include "morvanelib/log/logchanneltable.h"

namespace {

// __FILE__ uses '/' here where the data's own paths use '\'.
CString GetBaseName(const CString& file)
{
    // The later separator of either kind wins: in "log/a.cpp" it is at 3, so the name starts at 4.
    const int separator = std::max(file.ReverseFind('/', -1), file.ReverseFind('\\', -1));
    return file.Mid(separator + 1, file.GetLength());
}

} // namespace

CString FormatLogLine(unsigned int channel, const CString& file, int line, const CString& text)
{
    const CLogChannel* found = FindLogChannel(channel);
    const CString prefix = found ? found->GetName() : "UNKNOWN CATEGORY: " + CString::FromUnsigned(channel) + "  ";
    return prefix + "[" + GetBaseName(file) + ":" + CString::FromInt(line) + "]: " + text;
}
