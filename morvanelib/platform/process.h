#pragma once

#include <sys/types.h>

#include <vector>

#include "morvanelib/core/string.h"

// An external program started by the platform.
class TProcess
{
public:
    virtual ~TProcess() = default;
    // Ends the program when it still runs.
    virtual void Terminate() = 0;
    virtual bool IsRunning() = 0;
};

class CNullProcess : public TProcess
{
public:
    void Terminate() override {}
    bool IsRunning() override { return false; }
};

// Starts the program at once, without a shell, with only the standard
// streams inherited. A program that cannot be started leaves an inert object.
class CProcess : public TProcess
{
public:
    // The first argument names the program, searched on the PATH.
    explicit CProcess(const std::vector<CString>& arguments);
    ~CProcess() override;

    void Terminate() override;
    bool IsRunning() override;

private:
    pid_t m_pid = 0;
};

// Splits a command line at spaces and tabs; double quotes group words and
// are dropped.
std::vector<CString> SplitCommandLine(const CString& commandLine);
