/*
 * Keeps a date-ordered list of changes and plays any stretch of it forward or backward. The sorted
 * order made by AddEntry is what the other methods rely on: execution follows it, deletion cuts
 * from its end and writing puts it out as it stands. Reading goes through ParseCommand, which
 * derived classes supply, with the date taken from the enclosing block or left at its default.
 */
#include "source/history/history.h"

#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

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

} // namespace

void CHistoryContainer::AddEntry(CHistoryEntry* entry)
{
    // Walking back from the tail is short when entries come in date order. The strict comparison
    // places a new entry after those of equal date.
    CList<CHistoryEntry*>::CNode* node = m_entries.GetTail();
    while (node && entry->GetDate() < node->value->GetDate())
        node = node->prev;
    if (node)
        m_entries.InsertAfter(entry, node);
    else
        m_entries.AddHead(entry);
}

void CHistoryContainer::AddDated(CHistoryEntry* entry, const CKovDate& date)
{
    entry->SetDate(date);
    AddEntry(entry);
}

void CHistoryContainer::Execute(bool forward)
{
    if (forward) {
        for (auto* node = m_entries.GetHead(); node; node = node->next)
            node->value->Execute(true);
    } else {
        // Undoing starts with the last change, so that each entry finds the state it left behind.
        for (auto* node = m_entries.GetTail(); node; node = node->prev)
            node->value->Execute(false);
    }
}

void CHistoryContainer::ExecuteBetween(const CKovDate& from, const CKovDate& to)
{
    // The start is left out and the end included, so adjoining stretches run no entry twice. From
    // day 10 to day 20, entries of days 11 to 20 run forward; from 20 back to 10, the same entries
    // run backward.
    if (from < to) {
        for (auto* node = m_entries.GetHead(); node; node = node->next) {
            const CKovDate& date = node->value->GetDate();
            if (from < date && !(to < date))
                node->value->Execute(true);
        }
        return;
    }
    for (auto* node = m_entries.GetTail(); node; node = node->prev) {
        const CKovDate& date = node->value->GetDate();
        if (to < date && !(from < date))
            node->value->Execute(false);
    }
}

void CHistoryContainer::Reset()
{
    m_entries.RemoveAll();
    m_date = CKovDate();
}

void CHistoryContainer::DeleteEntriesAfter(const CKovDate& date)
{
    // The list is sorted, so the loop can stop at the first tail entry not later than the date.
    while (!m_entries.IsEmpty() && date < m_entries.GetTailData()->GetDate()) {
        delete m_entries.GetTailData();
        m_entries.RemoveTail();
    }
}

void CHistoryContainer::SetDate(const CKovDate& date)
{
    m_date = date;
    if (KeepsEntryDates())
        return;
    // Stamping all entries with one date leaves their order valid, since equal dates may stand in
    // any order.
    for (auto* node = m_entries.GetHead(); node; node = node->next)
        node->value->SetDate(date);
}

void CHistoryContainer::WriteFields(CTokenWriter& writer)
{
    for (const auto* node = m_entries.GetHead(); node; node = node->next) {
        CHistoryEntry& entry = *node->value;
        if (entry.GetDate().GetYear() <= 1)
            entry.WriteFields(writer);
        else
            writer.WriteObjectNamed(entry.GetDate().ToString(), entry);
    }
}

void CHistoryContainer::ReadField(CTokenReader& reader, int key)
{
    // The key's number decides: non-zero means a date, zero means a command name.
    if (reader.GetKey().GetInt() != 0) {
        CDatedBlock block(*this, CKovDate(CString(reader.GetKey().text)));
        reader.ReadObject(&block);
    } else {
        ParseCommand(CKovDate(), reader, key);
    }
}
