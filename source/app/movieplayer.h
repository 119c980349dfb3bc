#pragma once

class CString;

// Plays a movie through the external player with the given command line and
// returns when it has ended. This platform has no player: the call logs that
// the movie is not shown and returns at once.
void RunMoviePlayer(const CString& commandLine);
