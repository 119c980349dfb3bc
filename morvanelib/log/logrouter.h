#pragma once

#include "morvanelib/log/logmanager.h"

// Passes each line to the output registered for its channel, or to the
// default output. The program entry installs it with SetLogManager once the
// outputs are in place; deleting it forgets every registration but deletes
// no output.
class CLogRouter : public CLogManager
{
public:
    CLogRouter() = default;
    ~CLogRouter() override;
    CLogRouter(const CLogRouter&) = delete;
    CLogRouter& operator=(const CLogRouter&) = delete;

    void Write(unsigned int channel, const CString& file, int line, const CString& text) override;
};

// Installs the output for channels without a route, which is owned from then
// on; a different output installed before is deleted.
void SetDefaultLogOutput(CLogManager* output);

// Routes the channel to the output, which stays the caller's. A channel
// registered twice goes to the output registered last.
void RegisterLogOutput(unsigned int channel, CLogManager* output);
