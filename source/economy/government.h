#pragma once

#include "morvanelib/core/string.h"

// Stand-in until politics comes: the government types, of which only the
// null government exists yet.
class CGovernment
{
public:
    explicit CGovernment(const CString& key) : m_key(key) {}

    const CString& GetKey() const { return m_key; }
    bool IsReal() const;

private:
    CString m_key;
};

CGovernment* GetNullGovernment();
// Null when no government has the name.
CGovernment* GetGovernmentByName(const CString& name);
