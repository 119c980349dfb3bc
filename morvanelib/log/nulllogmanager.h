#pragma once

#include "morvanelib/log/logmanager.h"

// Discards every line: the manager until the program entry installs its own.
class CNullLogManager : public CLogManager
{
public:
    void Write(unsigned int, const CString&, int, const CString&) override {}
};
