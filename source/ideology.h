#pragma once

#include "morvanelib/string.h"

// Stand-in until politics comes: the ideologies, of which only the null
// ideology exists yet.
class CIdeology
{
public:
    explicit CIdeology(const CString& name) : m_name(name) {}

    const CString& GetName() const { return m_name; }
    bool IsReal() const;

private:
    CString m_name;
};

CIdeology* GetNullIdeology();

class CIdeologyDataBase
{
public:
    // Null when no ideology has the name.
    CIdeology* GetIdeologyByName(const CString& name) const;
};

CIdeologyDataBase& GetIdeologyDataBase();
