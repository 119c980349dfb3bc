#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/country/countrytag.h"
#include "source/history/history.h"

class CCountry;
class CFaction;
class CGovernment;
class CIdeology;
class CLeader;

// A country's history: the scenario's, held by the history database, or
// what play records of it. Read from saves, never written into them.
class CCountryHistory : public CHistoryContainer
{
public:
    explicit CCountryHistory(CCountry* owner) : m_owner(owner) {}

    CCountry* GetOwner() const { return m_owner; }
    bool KeepsEntryDates() const override { return true; }
    // Keys of their own first, then by name the technology categories, the
    // technologies, the government positions, the law groups and the
    // occupation policies; anything else is logged and skipped.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;

    // The changes that play records, dated the day they happened.
    void AddCapitalChange(const CKovDate& date, int province);
    void AddGovernmentChange(const CKovDate& date, CGovernment* government);
    void AddIdeologyChange(const CKovDate& date, CIdeology* ideology);
    void AddNeutralityChange(const CKovDate& date, CFixedPoint neutrality);
    void AddFactionLeave(const CKovDate& date, CFaction* faction);
    void AddLeaderChange(const CKovDate& date, CLeader* leader);
    // The province of the first capital entry, else the fallback.
    int GetFirstCapital(int fallback) const;
    // A leader block without a number leaves its leader unnumbered, for the
    // scenario to number once every numbered leader is read.
    void LeaveLeadersUnnumbered() { m_numbersLeaders = false; }

private:
    bool ParseOwnKey(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseValueKey(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseBlockKey(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseFlag(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseFaction(const CKovDate& date, CTokenReader& reader, int key);
    bool ParseDecision(const CKovDate& date, CTokenReader& reader, int key);
    void ParseHistoricalFriend(const CKovDate& date, CTokenReader& reader);
    void ParseLeader(const CKovDate& date, CTokenReader& reader);
    // One entry per party of the block; unknown parties make none.
    template <typename TSlot>
    void ParseParties(const CKovDate& date, CTokenReader& reader);
    bool ParseNamedKey(const CKovDate& date, CTokenReader& reader);
    bool ParseTechnology(const CKovDate& date, CTokenReader& reader, const CString& key);
    bool ParsePolitics(const CKovDate& date, CTokenReader& reader, const CString& key);

    CCountry* m_owner;
    bool m_numbersLeaders = true;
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
struct CDissentField;
struct COfficersField;
struct COfficerRatioField;
struct CThreatField;
struct CNukeField;
struct CExileStatusField;
struct CAlignmentField;
using CDissentChange = CCountryValueChange<CDissentField>;
using COfficersChange = CCountryValueChange<COfficersField>;
using COfficerRatioChange = CCountryValueChange<COfficerRatioField>;
using CThreatChange = CCountryValueChange<CThreatField>;
using CNukeChange = CCountryValueChange<CNukeField>;
using CExileStatusChange = CCountryValueChange<CExileStatusField>;
using CAlignmentPosition = CCountryValueChange<CAlignmentField>;

// The value of one slot of the country, such as a cabinet post, a law group
// or a party's organisation: forward remembers and replaces it, backward
// restores it. TSlot names the slot's kind and how the country holds it.
// Made for the slots of countryhistory.cpp only.
template <typename TSlot>
class CCountrySlotChange : public CCountryHistoryEntry
{
public:
    using TKey = typename TSlot::TKey;
    using TValue = typename TSlot::TValue;

    CCountrySlotChange(CCountry* country, TKey slot, TValue value)
        : CCountryHistoryEntry(country), m_slot(slot), m_newValue(value), m_remembered()
    {
    }

    int GetToken() const override { return TSlot::kKey; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    TKey m_slot;
    TValue m_newValue;
    TValue m_remembered;
};

// The country's practical experience in a technology category.
struct CCategorySlot;
// A technology's level.
struct CTechnologySlot;
// The minister of a government position.
struct CMinisterSlot;
// The law of a law group.
struct CLawSlot;
// The occupation policy towards another country.
struct COccupationSlot;
// A party's organisation and popularity.
struct COrganizationSlot;
struct CPopularitySlot;
using CCategoryChange = CCountrySlotChange<CCategorySlot>;
using CTechnologyChange = CCountrySlotChange<CTechnologySlot>;
using CMinisterChange = CCountrySlotChange<CMinisterSlot>;
using CLawChange = CCountrySlotChange<CLawSlot>;
using COccupationChange = CCountrySlotChange<COccupationSlot>;
using COrganizationChange = CCountrySlotChange<COrganizationSlot>;
using CPopularityChange = CCountrySlotChange<CPopularitySlot>;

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

// A tag joins the country's historical friends; backward it leaves them.
class CHistoricalFriendChange : public CCountryHistoryEntry
{
public:
    CHistoricalFriendChange(CCountry* country, const CCountryTag& tag) : CCountryHistoryEntry(country), m_tag(tag) {}

    int GetToken() const override { return kKeywordHistoricalFriend; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CCountryTag m_tag;
};

// A leader takes service with the country; backward leaves it. The leader
// belongs to the country's leaders, not to the entry.
class CLeaderChange : public CCountryHistoryEntry
{
public:
    CLeaderChange(CCountry* country, CLeader* leader) : CCountryHistoryEntry(country), m_leader(leader) {}

    int GetToken() const override { return kKeywordLeader; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CLeader* m_leader;
    bool m_added = false;
};
