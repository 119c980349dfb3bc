#pragma once

#include "morvanelib/string.h"

// The session queue of a game; so far only what the identity system's name
// registry needs of it.
class CSession
{
public:
    explicit CSession(const CString& name) : m_name(name) {}

    CString GetNameString() const { return m_name; }

private:
    CString m_name;
};
