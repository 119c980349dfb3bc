#pragma once

#include "morvanelib/core/string.h"

// An object rebuilt when the layout or script file it was built from is read
// again. It is registered under the file's name while it wants reloads.
class CReloadDispatcher
{
public:
    virtual bool Reload() = 0;

protected:
    ~CReloadDispatcher() = default;
};

void RegisterReloadable(const CString& fileName, CReloadDispatcher* dispatcher);
// Removes the first registration of the dispatcher under the name, if any.
void UnregisterReloadable(const CString& fileName, CReloadDispatcher* dispatcher);

// Reads a ".gui" or ".lua" file again (looked up under "interface/" or
// "script/" when no file of that name exists), then asks every object
// registered under the final name to reload. True when every step succeeded.
// Names that leave the game folder (absolute, or with "..") are refused.
bool ReloadFile(CString fileName);
