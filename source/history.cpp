/*
 * Keeps history entries sorted by date and turns them into text and back. Reading opens a dated
 * block for a key with a non-zero number and hands each key inside it to ParseCommand with that
 * date; other keys go to ParseCommand with a default date. Writing walks the sorted list and puts
 * early entries bare, later ones in a block of their own.
 */
#include "source/history.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"

namespace {

// The entries of one dated block.
class CDatedBlock : public CPersistent
{
public:
    CDatedBlock(CHistoryContainer& history, const CKovDate& date) : m_history(history), m_date(date) {}

    void ReadField(CTokenReader& reader, int key) override { m_history.ParseCommand(m_date, reader, key); }

private:
    CHistoryContainer& m_history;
    CKovDate m_date;
};

// Writes one entry's pairs.
class CEntryBlock : public CPersistent
{
public:
    explicit CEntryBlock(CHistoryEntry& entry) : m_entry(entry) {}

    void WriteFields(CTokenWriter& writer) override { m_entry.WriteFields(writer); }

private:
    CHistoryEntry& m_entry;
};

// Counts years of 365 days with no leap days. For example, 17520 hours after kYearZero are 730
// days, so year 2, which is written as a dated block; one hour less gives 729 days and year 1,
// written bare. The 64-bit step keeps the subtraction from overflowing.
int GetYearOf(const CKovDate& date)
{
    return static_cast<int>((static_cast<std::int64_t>(date.GetHourCount()) - CKovDate::kYearZero) / 24 / 365);
}

} // namespace

void CHistoryContainer::AddEntry(CHistoryEntry* entry)
{
    // The search runs from the tail and stops at the first date that is not later, so an entry
    // goes behind those of its own date.
    CList<CHistoryEntry*>::CNode* node = m_entries.GetTail();
    while (node && entry->GetDate() < node->value->GetDate())
        node = node->prev;
    if (node)
        m_entries.InsertAfter(entry, node);
    else
        m_entries.AddHead(entry);
}

void CHistoryContainer::WriteFields(CTokenWriter& writer)
{
    for (const auto* node = m_entries.GetHead(); node; node = node->next) {
        CHistoryEntry& entry = *node->value;
        if (GetYearOf(entry.GetDate()) <= 1) {
            entry.WriteFields(writer);
        } else {
            CEntryBlock block(entry);
            writer.WriteObjectNamed(entry.GetDate().ToString(), block);
        }
    }
}

void CHistoryContainer::ReadField(CTokenReader& reader, int key)
{
    if (reader.GetKey().GetInt() != 0) {
        CDatedBlock block(*this, CKovDate(CString(reader.GetKey().text)));
        reader.ReadObject(&block);
    } else {
        ParseCommand(CKovDate(), reader, key);
    }
}
