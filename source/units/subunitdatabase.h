#pragma once

#include "morvanelib/core/string.h"

// Stand-in until units come: a sub-unit type.
class CSubUnitDefinition
{
public:
    CSubUnitDefinition(const CString& key, int index) : m_key(key), m_index(index) {}

    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }

private:
    CString m_key;
    int m_index;
};

// Stand-in until units come: the sub-unit database, which holds no types yet.
class CSubUnitDataBase
{
public:
    int GetCount() const { return 0; }
    // Null when no type has the key.
    const CSubUnitDefinition* GetSubUnit(const CString& key) const;
    const CSubUnitDefinition* GetByIndex(int index) const;
};

CSubUnitDataBase& GetSubUnitDataBase();
