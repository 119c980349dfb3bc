#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/economy/politicalitem.h"
#include "source/economy/politicsdatabase.h"

class CCountry;
class CLawGroup;
class CTokenReader;

// One choice of a law group: national modifiers and the condition under
// which a country may adopt it.
class CLaw : public CAllowedPoliticalItem
{
public:
    CLaw(CLawGroup* group, const CString& key, int index);

    CLawGroup* GetGroup() const { return m_group; }
    CString GetLocalisedName() const { return GetName(); }

private:
    CLawGroup* m_group;
};

class CNullLaw : public CLaw
{
public:
    CNullLaw();
    bool IsValid() const override { return false; }
};

CLaw* GetNullLaw();
void DestroyNullLaw();

// A group of laws, of which a country holds one; every key of its block is a
// law. The laws belong to the law database.
class CLawGroup : public CPersistent, public CList<CLaw*>
{
public:
    // Registers the key as a keyword, then renders its localised text in the
    // player's language.
    CLawGroup(CString key, int index);

    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetKey() const { return m_key; }
    const CString& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    int GetKeywordId() const { return m_keywordId; }
    virtual bool IsValid() const { return true; }

protected:
    // A group whose name stays empty.
    explicit CLawGroup(CString key);

private:
    CString m_key;
    CString m_name;
    int m_index = 0;
    int m_keywordId;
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

// The laws, indexed across the groups in file order, and the groups.
class CLawDataBase : public CPoliticsDataBase<CLaw>
{
public:
    CLawDataBase();
    ~CLawDataBase();

    // Reads the whole file.
    void Load(CTokenReader& reader);

    // Null when no law has the key.
    CLaw* GetLawByName(const CString& key) const { return GetByName(key); }
    // Null when no group has the key.
    CLawGroup* GetLawGroupByName(const CString& key) const { return m_groupNames.Find(key); }
    // The index must be below the count.
    CLaw* GetLawAt(int index) const { return GetByIndex(index); }
    CLawGroup* GetLawGroupAt(int index) const { return m_groups.GetAt(index); }
    int GetNumberOfLaws() const { return GetCount(); }
    int GetNumberOfLawGroups() const { return m_groups.GetSize(); }
    const CArray<CLaw*>& GetLawList() const { return GetItems(); }
    const CArray<CLawGroup*>& GetGroups() const { return m_groups; }

private:
    void AddGroup(CLawGroup* group);
    void LogLaws() const;

    CHashTable<CLawGroup, CPoliticsKey> m_groupNames{kBucketCount};
    CArray<CLawGroup*> m_groups;
};

// Made empty on first use.
CLawDataBase& GetLawDataBase();
void DestroyLawDataBase();
// Reads "laws.txt" into the database and deletes the reader.
void LoadLaws(std::unique_ptr<CTokenReader> reader);
