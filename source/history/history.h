#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

// One dated change of a country, province or other owner. So far only what
// the provinces record; applying and undoing entries comes with the history.
class CHistoryEntry : public CPersistent
{
public:
    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    // The keyword under which the entry is written.
    virtual int GetToken() const = 0;

private:
    CKovDate m_date;
};

// Entries in date order; entries of one date keep the order they were added
// in. Owns its entries.
class CHistoryContainer : public CPersistent
{
public:
    CHistoryContainer() = default;
    CHistoryContainer(const CHistoryContainer&) = delete;
    CHistoryContainer& operator=(const CHistoryContainer&) = delete;
    ~CHistoryContainer() override { m_entries.DeleteAll(); }

    void AddEntry(CHistoryEntry* entry);
    // Deletes every entry.
    void DeleteAll() { m_entries.DeleteAll(); }
    const CList<CHistoryEntry*>& GetEntries() const { return m_entries; }
    int GetEntryCount() const { return m_entries.GetSize(); }

    // Entries of year 1 and before bare, later ones each in a block under
    // their date.
    void WriteFields(CTokenWriter& writer) override;
    // A key that is a date opens a block of entries of that date; any other
    // key is an entry without a date.
    void ReadField(CTokenReader& reader, int key) override;
    // Reads the value of one key into a new entry of that date.
    virtual void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) = 0;

private:
    CList<CHistoryEntry*> m_entries;
};
