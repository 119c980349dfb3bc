/*
 * Writes the movie's command line to the log and returns, without starting a player or reporting a
 * failure to the caller.
 */
#include "source/app/movieplayer.h"

#include "morvanelib/core/string.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

void RunMoviePlayer(const CString& commandLine)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "No movie player on this platform, not shown: "
                                                       << commandLine << "\n";
}
