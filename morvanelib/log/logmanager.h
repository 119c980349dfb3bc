#pragma once

#include <memory>

#include "morvanelib/core/string.h"

// Receives every finished log line. The router and the outputs are log
// managers themselves, so an output can be installed directly.
class CLogManager
{
public:
    virtual ~CLogManager() = default;
    virtual void Write(unsigned int channel, const CString& file, int line, const CString& text) = 0;
};

// The current manager; a CNullLogManager is made when none is installed.
CLogManager* GetLogManager();

// Installs the manager, which is owned from then on; a different manager
// installed before is deleted. Null leaves none installed.
void SetLogManager(CLogManager* manager);

// Installs the manager, which is owned from then on, and hands back the one
// it replaces (a null manager when none was installed).
std::unique_ptr<CLogManager> ExchangeLogManager(CLogManager* manager);
