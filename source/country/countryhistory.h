#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/history/history.h"

class CCountry;
class CFaction;
class CGovernment;
class CIdeology;
class CTechnology;
class CTechnologyCategory;

// A country's history: the scenario's, held by the history database, or
// what play records of it. Read from saves, never written into them.
class CCountryHistory : public CHistoryContainer
{
public:
    explicit CCountryHistory(CCountry* owner) : m_owner(owner) {}

    CCountry* GetOwner() const { return m_owner; }
    bool KeepsEntryDates() const override { return true; }
    // Keys of their own first, then the technology categories and the
    // technologies by name; anything else is logged and skipped.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;

    // The changes that play records, dated the day they happened.
    void AddCapitalChange(const CKovDate& date, int province);
    void AddGovernmentChange(const CKovDate& date, CGovernment* government);
    void AddIdeologyChange(const CKovDate& date, CIdeology* ideology);
    void AddNeutralityChange(const CKovDate& date, CFixedPoint neutrality);
    void AddFactionLeave(const CKovDate& date, CFaction* faction);
    // The province of the first capital entry, else the fallback.
    int GetFirstCapital(int fallback) const;

private:
    bool ParseOwnKey(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseFlag(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseFaction(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseDecision(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseTechnology(const CKovDate& date, CTokenReader& reader);

    CCountry* m_owner;
};

class CCountryHistoryEntry : public CHistoryEntry
{
public:
    explicit CCountryHistoryEntry(CCountry* country) : m_country(country) {}

    CCountry* GetCountry() const { return m_country; }
    int GetToken() const override { return kKeywordCountry; }

private:
    CCountry* m_country;
};

// A value that forward remembers and replaces, backward restores: TField
// names the key, the value's kind and how the country holds it. Made for
// the fields of countryhistory.cpp only.
template <typename TField>
class CCountryValueChange : public CCountryHistoryEntry
{
public:
    using TValue = typename TField::TValue;

    explicit CCountryValueChange(CCountry* country) : CCountryHistoryEntry(country), m_newValue(), m_remembered() {}

    int GetToken() const override { return TField::kKey; }
    void SetNewValue(TValue value) { m_newValue = value; }
    TValue GetNewValue() const { return m_newValue; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    TValue m_newValue;
    TValue m_remembered;
};

struct CCapitalField;
struct CGovernmentField;
struct CIdeologyField;
struct CNationalUnityField;
using CCountryCapitalChange = CCountryValueChange<CCapitalField>;
using CGovernmentChange = CCountryValueChange<CGovernmentField>;
using CIdeologyChange = CCountryValueChange<CIdeologyField>;
using CNationalUnityChange = CCountryValueChange<CNationalUnityField>;
struct COrderOfBattleField;
using COOBChange = CCountryValueChange<COrderOfBattleField>;

// Applied as the difference to what the country held, so that other
// changes of neutrality survive a step back.
class CNeutralityChange : public CCountryHistoryEntry
{
public:
    using CCountryHistoryEntry::CCountryHistoryEntry;

    int GetToken() const override { return kKeywordNeutrality; }
    void SetNewValue(CFixedPoint value) { m_newValue = value; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_newValue;
    CFixedPoint m_remembered;
};

// Joining a faction that is no real one does nothing forward.
class CFactionJoin : public CCountryHistoryEntry
{
public:
    CFactionJoin(CCountry* country, CFaction* faction) : CCountryHistoryEntry(country), m_newValue(faction) {}

    int GetToken() const override { return kKeywordJoinFaction; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CFaction* m_newValue;
    CFaction* m_remembered = nullptr;
};

class CFactionLeave : public CCountryHistoryEntry
{
public:
    CFactionLeave(CCountry* country, CFaction* faction) : CCountryHistoryEntry(country), m_named(faction) {}

    int GetToken() const override { return kKeywordLeaveFaction; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    // Only written: leaving takes the country out of whatever it is in.
    CFaction* m_named;
    CFaction* m_remembered = nullptr;
};

// Sets or clears a flag of the country or of the whole game; backward does
// the opposite.
class CFlagChange : public CCountryHistoryEntry
{
public:
    CFlagChange(CCountry* country, int key, const CString& flag)
        : CCountryHistoryEntry(country), m_key(key), m_flag(flag)
    {
    }

    int GetToken() const override { return m_key; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    int m_key;
    CString m_flag;
};

// Adds a decision to the country's taken ones ("decision") or removes it
// ("remove_decision"); backward does the opposite.
class CCountryDecisionChange : public CCountryHistoryEntry
{
public:
    CCountryDecisionChange(CCountry* country, int key, const CString& decision)
        : CCountryHistoryEntry(country), m_key(key), m_decision(decision)
    {
    }

    int GetToken() const override { return m_key; }
    const CString& GetDecision() const { return m_decision; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    int m_key;
    CString m_decision;
};

// The country's practical experience in a technology category.
class CCategoryChange : public CCountryHistoryEntry
{
public:
    CCategoryChange(CCountry* country, const CTechnologyCategory* category, CFixedPoint value)
        : CCountryHistoryEntry(country), m_category(category), m_newValue(value)
    {
    }

    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    const CTechnologyCategory* m_category;
    CFixedPoint m_newValue;
    CFixedPoint m_remembered;
};

class CTechnologyChange : public CCountryHistoryEntry
{
public:
    CTechnologyChange(CCountry* country, const CTechnology* technology, int level)
        : CCountryHistoryEntry(country), m_technology(technology), m_newValue(level)
    {
    }

    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    const CTechnology* m_technology;
    int m_newValue;
    int m_remembered = 0;
};
