#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// A group of ideologies, known by the key of its block.
class CIdeologyGroup : public CPersistent
{
public:
    // Renders the key's localised text in the player's language.
    explicit CIdeologyGroup(CString key);

    const CString& GetKey() const { return m_key; }
    const CString& GetName() const { return m_name; }
    virtual bool IsValid() const { return true; }

private:
    CString m_key;
    CString m_name;
};

// The group of the null ideology.
class CNullIdeologyGroup : public CIdeologyGroup
{
public:
    CNullIdeologyGroup();
    bool IsValid() const override { return false; }
};

// The one null group, made on first use. Its holders never delete it.
CNullIdeologyGroup* GetNullIdeologyGroup();
void DestroyNullIdeologyGroup();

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
