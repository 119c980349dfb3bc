#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// A group of laws, known by the key of its block, which is also a keyword.
class CLawGroup : public CPersistent
{
public:
    // Registers the key as a keyword, then renders its localised text in the
    // player's language.
    explicit CLawGroup(CString key);

    const CString& GetKey() const { return m_key; }
    const CString& GetName() const { return m_name; }
    int GetKeywordId() const { return m_keywordId; }
    virtual bool IsValid() const { return true; }

protected:
    // A group whose name stays empty.
    CLawGroup(CString key, bool rendered);

private:
    CString m_key;
    int m_keywordId;
    CString m_name;
};

// The group of the null law.
class CNullLawGroup : public CLawGroup
{
public:
    CNullLawGroup();
    bool IsValid() const override { return false; }
};

// The one null group, made on first use. Its holders never delete it.
CNullLawGroup* GetNullLawGroup();
void DestroyNullLawGroup();

// Stand-in until politics comes: laws, of which only the null law exists yet.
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

// Stand-in until politics comes: the law database, without law groups yet.
class CLawDataBase
{
public:
    int GetLawGroupCount() const { return 0; }
    const CLawGroup* GetLawGroupAt(int index) const;
    // The index of the law group of a key, -1 when none has it.
    int FindLawGroup(const CString& key) const;
    // The law of a key within a group, null when the group has none.
    CLaw* GetLawAt(int group, const CString& key) const;
};

CLawDataBase& GetLawDataBase();
