/*
 * Answers any command line with false and starts no game itself.
 */
#pragma once

#include "morvanelib/core/string.h"

class CKovApplication;

inline bool StartGameFromCommandLine(const CString&, CKovApplication&)
{
    return false;
}
