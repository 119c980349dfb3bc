/*
 * Reads and applies the dated changes of a war: its name, its limited flag and the countries that
 * join or leave its sides. ParseCommand makes one entry for a known key and files it under its
 * date. Name and limited changes keep the old value when run forward and put it back when run
 * backward, so entries have to be undone in the reverse of the order they were run in. A side
 * change keeps only its keyword, from which the helpers below tell the side and whether the
 * country joins or leaves.
 */
#include "source/history/warhistory.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/nameorempty.h"
#include "source/diplomacy/war.h"

namespace
{

// Years below 2 count as undated: an entry of year 1 is passed over by GetFirstDate and
// GetLastDate, one of year 2 is not.
bool IsDated(const CHistoryEntry* entry)
{
    return entry->GetDate().GetYear() >= 2;
}

bool IsJoin(int token)
{
    return token == kKeywordAddAttacker || token == kKeywordAddDefender;
}

bool IsAttackerSide(int token)
{
    return token == kKeywordAddAttacker || token == kKeywordRemAttacker;
}

} // namespace

void CNameChange::Execute(bool forward)
{
    if (forward)
        m_remembered = GetWar()->GetName();
    GetWar()->SetName(forward ? m_newValue : m_remembered);
}

void CNameChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordName, m_newValue);
}

void CChangeLimited::Execute(bool forward)
{
    if (forward)
        m_remembered = GetWar()->IsLimited();
    GetWar()->SetLimited(forward ? m_newValue : m_remembered);
}

void CChangeLimited::WriteFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordLimitedWar, m_newValue);
}

void CWarSideChange::Execute(bool forward)
{
    CWar& war = *GetWar();
    if (!forward) {
        // Backward turns the entry round: an add entry removes the country and a remove entry adds
        // it.
        Apply(!IsJoin(m_token));
        if (m_startedWar)
            war.SetDate(m_rememberedDate);
        // Cleared so that running backward again does not set the remembered date a second time.
        m_startedWar = false;
        return;
    }
    // Has to be read before Apply, which may itself make the war active; read afterwards, the
    // start could not be noticed.
    const bool wasActive = war.IsActive();
    Apply(IsJoin(m_token));
    m_startedWar = !wasActive && war.IsActive();
    // Only the entry across which the war goes from inactive to active dates it; a country joining
    // a war already under way leaves the date alone.
    if (m_startedWar) {
        m_rememberedDate = war.GetDate();
        war.SetDate(GetDate());
    }
}

void CWarSideChange::Apply(bool join)
{
    CWar& war = *GetWar();
    const bool attacker = IsAttackerSide(m_token);
    if (join && attacker)
        war.AddAttacker(m_tag, false, false);
    else if (join)
        war.AddDefender(m_tag, false, false);
    else if (attacker)
        war.RemoveAttacker(m_tag, false);
    else
        war.RemoveDefender(m_tag, false);
}

void CWarSideChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(m_token, m_tag.GetLetters());
}

void CWarHistory::ParseCommand(const CKovDate& date, CTokenReader& reader, int key)
{
    CWarHistoryEntry* entry = nullptr;
    switch (key) {
    case kKeywordName: {
        auto* change = new CNameChange(m_war);
        CString name;
        reader.ReadString(name);
        change->SetNewValue(name);
        entry = change;
        break;
    }
    case kKeywordLimitedWar: {
        auto* change = new CChangeLimited(m_war);
        bool limited = false;
        reader.ReadBool(limited);
        change->SetNewValue(limited);
        entry = change;
        break;
    }
    case kKeywordAddAttacker:
    case kKeywordRemAttacker:
    case kKeywordAddDefender:
    case kKeywordRemDefender: {
        // One class serves all four keys, as the key itself is kept as the entry's token.
        auto* change = new CWarSideChange(key, m_war);
        change->SetNewValue(ParseTag(reader));
        entry = change;
        break;
    }
    default:
        reader.SkipValue();
        return;
    }
    // Reached only with an entry made, since the default case has returned.
    AddDated(entry, date);
}

CCountryTag CWarHistory::ParseTag(CTokenReader& reader) const
{
    CString letters;
    reader.ReadString(letters);
    const CCountryTag tag = LookupCountryTag(letters);
    // An unknown tag is only logged; the null tag still goes back to the caller.
    if (tag.IsNull()) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown countrytag for " << letters << " " << reader.GetKey().text << " in "
            << (NameOrEmpty(m_war)) << "\n";
    }
    return tag;
}

CKovDate CWarHistory::GetFirstDate() const
{
    for (auto* node = GetEntries().GetHead(); node; node = node->next) {
        if (IsDated(node->value))
            return node->value->GetDate();
    }
    return CKovDate();
}

CKovDate CWarHistory::GetLastDate() const
{
    // Walks from the tail, so with entries of years 1, 1900 and 1904 in that order this gives 1904
    // and GetFirstDate gives 1900.
    for (auto* node = GetEntries().GetTail(); node; node = node->prev) {
        if (IsDated(node->value))
            return node->value->GetDate();
    }
    return CKovDate();
}
