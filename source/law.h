#pragma once

#include "morvanelib/string.h"

// Stand-in until politics comes: laws and law groups, of which only the null
// law exists yet.
class CLaw
{
public:
    explicit CLaw(const CString& key) : m_key(key) {}

    const CString& GetKey() const { return m_key; }
    bool IsReal() const;

private:
    CString m_key;
};

CLaw* GetNullLaw();

class CLawDataBase
{
public:
    int GetLawGroupCount() const { return 0; }
    // The key of a law group; none exist yet.
    CString GetLawGroupAt(int index) const;
    // The index of the law group of a key, -1 when none has it.
    int FindLawGroup(const CString& key) const;
    // The law of a key within a group, null when the group has none.
    CLaw* GetLawAt(int group, const CString& key) const;
};

CLawDataBase& GetLawDataBase();
