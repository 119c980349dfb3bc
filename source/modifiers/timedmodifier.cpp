/*
 * Handles modifiers that last until a date: saving, expiry tests and summing a list of them into a
 * total. A year of 1 or below stands for an expiry that never comes, so date comparisons go
 * through NeverComes first. AddUnexpiredTimedModifiers uses these tests to drop finished entries
 * and to report when the total next changes.
 */
#include "source/modifiers/timedmodifier.h"

#include <algorithm>
#include <limits>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/modifiers/modifierdatabase.h"

namespace {

// An expiry in year 1 never comes.
bool NeverComes(const CKovDate& expiry)
{
    return expiry.GetYear() <= 1;
}

} // namespace

void CTimedModifier::WriteFields(CTokenWriter& writer)
{
    // An entry without a modifier is saved with its date only.
    if (m_modifier)
        writer.WriteString(kKeywordModifier, m_modifier->GetKey());
    writer.WriteString(kKeywordDate, m_expiry.ToString());
}

void CTimedModifier::ReadField(CTokenReader& reader, int key)
{
    CString text;
    switch (key) {
    case kKeywordModifier:
        reader.ReadString(text, false);
        m_modifier = GetStaticModifierDataBase().GetModifier(text);
        if (!m_modifier)
            LogDataError(reader, "timed modifier of the unknown modifier '" + text + "'");
        break;
    case kKeywordDate:
        reader.ReadString(text, false);
        m_expiry.Parse(text);
        break;
    default:
        CPersistent::ReadField(reader, key);
    }
}

bool CTimedModifier::HasExpired(const CKovDate& now) const
{
    return HasExpiryPassed(m_expiry, now);
}

CKovDate TimedModifierNeverExpiring()
{
    return CKovDate();
}

CKovDate EarlierExpiry(const CKovDate& first, const CKovDate& second)
{
    // A plain comparison would pick year 1 as the earlier date; year 1 against 1940 must give
    // 1940.
    if (NeverComes(first))
        return second;
    if (NeverComes(second))
        return first;
    return second < first ? second : first;
}

bool HasExpiryPassed(const CKovDate& expiry, const CKovDate& now)
{
    // Strictly later, so the modifier still counts at the very moment of its expiry.
    return now > expiry && !NeverComes(expiry);
}

CKovDate CTimedModifier::ExpiryAfter(const CKovDate& now, int days)
{
    CKovDate expiry = now;
    if (days < 0) {
        expiry.SetYear(1);
        return expiry;
    }
    // Caps the days so that the hour count can't overflow an int. With 47 hours left and 24 hours
    // to a day this gives 1, and a request for 10 days is cut to 1.
    const int lastDay = (std::numeric_limits<int>::max() - now.GetHourCount()) / CKovDate::kHoursPerDay;
    expiry.AddDays(std::min(days, lastDay));
    return expiry;
}

CKovDate AddUnexpiredTimedModifiers(CList<CTimedModifier*>& list, const CKovDate& now, CModifier& total)
{
    CKovDate earliest = TimedModifierNeverExpiring();
    list.BeginWalk();
    for (auto* node = list.GetHead(); node;) {
        // Read before the entry can be removed, as the node may be gone afterwards.
        auto* next = node->next;
        CTimedModifier* timed = node->value;
        // A marked node stems from a removal during another walk, and its timed modifier has
        // already been deleted, so it must not be touched.
        if (!node->deleted) {
            if (timed->HasExpired(now)) {
                list.RemoveNode(node);
                delete timed;
            } else if (timed->GetModifier()) {
                // Entries that refer to no modifier are passed over: they add nothing, stay in the
                // list and don't affect the earliest expiry.
                total.AddSource(timed->GetModifier());
                earliest = EarlierExpiry(earliest, timed->GetExpiry());
            }
        }
        node = next;
    }
    list.RemoveMarked();
    return earliest;
}
