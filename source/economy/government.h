#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "source/economy/politicalitem.h"
#include "source/economy/politicsdatabase.h"

class CCountryTag;
class CGovernmentPosition;
class CIdeology;
class CTokenReader;

// A form of government: national modifiers, the ideologies that may rule
// under it, the cabinet posts it has, and its terms and elections.
class CGovernment : public CPoliticalItem
{
public:
    using CPoliticalItem::CPoliticalItem;

    void ReadField(CTokenReader& reader, int key) override;

    // Months of a term; 0 for a term for life.
    int GetDuration() const { return m_duration; }
    bool HasElection() const { return m_election; }
    bool IsValidForNewCountry() const { return m_validForNewCountry; }
    const CList<CIdeology*>& GetIdeologies() const { return m_ideologies; }
    bool HasEntry(const CIdeology* ideology) const { return m_ideologies.Contains(const_cast<CIdeology*>(ideology)); }
    // False for a position that the block never named.
    bool HasPosition(const CGovernmentPosition& position) const;

    // The name, or its vassal form when the texts have one.
    CString GetDisplayName(bool vassal) const;
    // The title of the head of state.
    CString GetRulerTitle(bool female, bool vassal) const;
    // The length of a term, the next election and the modifiers.
    CString GetTermText(const CCountryTag& country) const;

private:
    void ReadPosition(CTokenReader& reader, const CGovernmentPosition& position);

    int m_duration = 0;
    CList<CIdeology*> m_ideologies;
    bool m_validForNewCountry = true;
    // One flag per position index, sized at the first position of the block.
    CArray<char> m_positions;
    bool m_election = false;
};

class CNullGovernment : public CGovernment
{
public:
    CNullGovernment() : CGovernment("nogovernment", 0) {}
    bool IsValid() const override { return false; }
};

CGovernment* GetNullGovernment();
void DestroyNullGovernment();

using CGovernmentDataBase = CPoliticsDataBase<CGovernment>;

// Made empty on first use.
CGovernmentDataBase& GetGovernmentDataBase();
void DestroyGovernmentDataBase();
// Null when no government has the key.
CGovernment* GetGovernmentByName(const CString& key);
// Reads "governments.txt" into the database and deletes the reader; the
// ideologies and the government positions must be loaded.
void LoadGovernments(std::unique_ptr<CTokenReader> reader);
