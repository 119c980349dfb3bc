#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/persistent.h"
#include "source/economy/politicalitem.h"
#include "source/economy/politicsdatabase.h"

class CCountryTag;
class CFaction;
class CIdeologyGroup;
class CTokenReader;

// A party line: the modifiers and colour of one ideology of a group.
class CIdeology : public CPoliticalItem
{
public:
    CIdeology(CIdeologyGroup* group, const CString& key, int index);

    void ReadField(CTokenReader& reader, int key) override;

    CIdeologyGroup* GetGroup() const { return m_group; }
    const CColor& GetColor() const { return m_color; }

    CString GetLocalisedName() const { return GetName(); }
    // The country's own name followed by the plain one in brackets.
    CString GetFullName(const CCountryTag& country) const;

private:
    CIdeologyGroup* m_group;
    CColor m_color;
};

class CNullIdeology : public CIdeology
{
public:
    CNullIdeology();
    bool IsValid() const override { return false; }
};

// A camp of ideologies with its point on the alignment plane and the faction
// that it owns; its ideologies belong to the ideology database.
class CIdeologyGroup : public CPersistent
{
public:
    // Renders the key's localised text in the player's language.
    CIdeologyGroup(CString key, int index);
    ~CIdeologyGroup() override;

    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetKey() const { return m_key; }
    const CString& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    const CList<CIdeology*>& GetIdeologies() const { return m_ideologies; }
    // The null faction when the group has none.
    CFaction* GetFaction() const;
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    virtual bool IsValid() const { return true; }

protected:
    // A group whose name stays empty.
    explicit CIdeologyGroup(CString key);

private:
    void ReadFaction(CTokenReader& reader);

    CString m_key;
    CString m_name;
    int m_index = 0;
    std::unique_ptr<CFaction> m_faction;
    int m_x = 0;
    int m_y = 0;
    CList<CIdeology*> m_ideologies;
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

// The shared null ideology, made on first use.
CIdeology* GetNullIdeology();

// The ideologies, indexed across the groups in file order, and the groups.
class CIdeologyDataBase : public CPoliticsDataBase<CIdeology>
{
public:
    CIdeologyDataBase();
    ~CIdeologyDataBase();

    // Reads the whole file.
    void Load(CTokenReader& reader);

    // Null when no ideology has the key.
    CIdeology* GetIdeologyByName(const CString& key) const { return GetByName(key); }
    // The first group of the key, or null.
    CIdeologyGroup* GetIdeologyGroupByName(const CString& key) const;
    // The first group's faction of the tag, else the null faction.
    CFaction* GetFactionByName(const CString& name) const;
    int GetGroupCount() const { return m_groups.GetSize(); }
    // The index must be below the group count.
    CIdeologyGroup* GetGroupByIndex(int index) const { return m_groups.GetAt(index); }

    CIdeologyGroup* GetDemocracyGroup() const { return m_democracy; }
    CIdeologyGroup* GetFascismGroup() const { return m_fascism; }
    CIdeologyGroup* GetCommunismGroup() const { return m_communism; }
    // The mean point of the valid groups; -1, -1 without any.
    int GetCentreX() const { return m_centreX; }
    int GetCentreY() const { return m_centreY; }

private:
    void AddGroup(CIdeologyGroup* group);
    void LogIdeologies() const;
    void FinishGroups();

    CArray<CIdeologyGroup*> m_groups;
    CIdeologyGroup* m_democracy;
    CIdeologyGroup* m_fascism;
    CIdeologyGroup* m_communism;
    int m_centreX = -1;
    int m_centreY = -1;
};

// Made empty on first use.
CIdeologyDataBase& GetIdeologyDataBase();
void DestroyIdeologyDataBase();
int GetDataBaseCount(const CIdeologyDataBase& dataBase);
// Reads "ideologies.txt" into the database and deletes the reader.
void LoadIdeologies(std::unique_ptr<CTokenReader> reader);
