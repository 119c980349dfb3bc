#pragma once

#include "morvanelib/lua/reload.h"

// Registered under its file name for exactly as long as it exists.
class CReloadableInterface : public CReloadDispatcher
{
public:
    explicit CReloadableInterface(const CString& fileName);
    CReloadableInterface(const CReloadableInterface&) = delete;
    CReloadableInterface& operator=(const CReloadableInterface&) = delete;
    virtual ~CReloadableInterface();

private:
    CString m_fileName;
};
