#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

// One dated change of a country, province, war or relation. Forward it
// remembers what the owner held and applies its value; backward it puts the
// remembered value back. Executing never records history.
class CHistoryEntry : public CPersistent
{
public:
    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    // The keyword under which the entry is read and written.
    virtual int GetToken() const = 0;
    virtual void Execute(bool forward) = 0;

private:
    CKovDate m_date;
};

// Entries in date order; entries of one date keep the order they were added
// in. Owns its entries, except where its owner says otherwise: such a
// container is emptied with Reset before it goes.
class CHistoryContainer : public CPersistent
{
public:
    CHistoryContainer() = default;
    CHistoryContainer(const CHistoryContainer&) = delete;
    CHistoryContainer& operator=(const CHistoryContainer&) = delete;
    ~CHistoryContainer() override { m_entries.DeleteAll(); }

    virtual void AddEntry(CHistoryEntry* entry);
    // Every entry, first to last forward, last to first backward.
    virtual void Execute(bool forward);
    // Forward (to later than from) the entries dated after from up to to;
    // otherwise, last to first, those dated after to up to from backward.
    // Equal dates run nothing.
    void ExecuteBetween(const CKovDate& from, const CKovDate& to);
    // Unlinks every entry without deleting it.
    void Reset();
    // Deletes every entry.
    void DeleteAll() { m_entries.DeleteAll(); }
    // Deletes the entries dated after the date.
    void DeleteEntriesAfter(const CKovDate& date);
    const CList<CHistoryEntry*>& GetEntries() const { return m_entries; }
    int GetEntryCount() const { return m_entries.GetSize(); }
    const CKovDate& GetDate() const { return m_date; }
    // A container that does not keep its entries' dates stamps them all.
    void SetDate(const CKovDate& date);
    virtual bool KeepsEntryDates() const { return false; }

    // Entries of year 1 and before bare, later ones each in a block under
    // their date.
    void WriteFields(CTokenWriter& writer) override;
    // A key that is a date opens a block of entries of that date; any other
    // key is an entry without a date.
    void ReadField(CTokenReader& reader, int key) override;
    // Reads the value of one key into a new entry of that date.
    virtual void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) = 0;

protected:
    // Stamps the entry with the date and adds it.
    void AddDated(CHistoryEntry* entry, const CKovDate& date);

private:
    CKovDate m_date;
    CList<CHistoryEntry*> m_entries;
};
