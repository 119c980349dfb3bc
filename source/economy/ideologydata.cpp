/*
 * Keeps one value per ideology for a country and a breakdown of how each cause changed it.
 * SetValue books the difference to a cause as it stores the new value, and the tooltip reads those
 * sums back until ClearCauses resets them. Only the values are written and read; the causes are
 * not saved. Sums, percentages and the search for the greatest value skip index 0, the null
 * ideology.
 */
#include "source/economy/ideologydata.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/economy/ideology.h"

namespace {

CString CauseLine(const char* key, CFixedPoint change)
{
    // An empty string lets the tooltip join its lines without a gap for a cause that changed
    // nothing.
    if (change.GetRaw() == 0)
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key) +
           (change.GetRaw() > 0 ? kColourGood : kColourBad) + CString::FromFixedPoint(change) + "+\n";
}

} // namespace

CIdeologyData::CIdeologyData()
{
    const int count = GetDataBaseCount(GetIdeologyDataBase());
    m_values.SetSize(count);
    m_causes.SetSize(count * kIdeologyCauseCount);
}

void CIdeologyData::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPointVector(kKeywordData, m_values);
}

void CIdeologyData::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordData)
        reader.ReadFixedPointVector(m_values);
    else
        reader.SkipValue();
}

bool CIdeologyData::HasIndex(const CIdeology& ideology) const
{
    // Checked against the table's own length rather than the database's, since the array is what
    // gets indexed.
    return ideology.GetIndex() >= 0 && ideology.GetIndex() < m_values.GetSize();
}

CFixedPoint CIdeologyData::GetValue(const CIdeology& ideology) const
{
    return HasIndex(ideology) ? m_values.GetAt(ideology.GetIndex()) : CFixedPoint();
}

void CIdeologyData::SetValue(const CIdeology& ideology, CFixedPoint value, int cause)
{
    if (value < CFixedPoint() || !HasIndex(ideology) || cause < 0 || cause >= kIdeologyCauseCount)
        return;
    const int index = ideology.GetIndex();
    // With five causes, ideology 2 and kCauseSpies (3) give entry 2 * 5 + 3 = 13.
    const int entry = index * kIdeologyCauseCount + cause;
    // The difference needs the old value, so this must precede the store below. Changes add up:
    // going from 20 to 26 and then to 24 by one cause leaves 4 booked.
    m_causes.SetAt(entry, m_causes.GetAt(entry) + (value - m_values.GetAt(index)));
    m_values.SetAt(index, value);
}

CFixedPoint CIdeologyData::GetCause(const CIdeology& ideology, int cause) const
{
    if (!HasIndex(ideology) || cause < 0 || cause >= kIdeologyCauseCount)
        return CFixedPoint();
    return m_causes.GetAt(ideology.GetIndex() * kIdeologyCauseCount + cause);
}

CFixedPoint CIdeologyData::CalculateTotalSum() const
{
    CFixedPoint total;
    for (int index = 1; index < m_values.GetSize(); ++index)
        total += m_values.GetAt(index);
    return total;
}

void CIdeologyData::Normalise()
{
    const CFixedPoint total = CalculateTotalSum();
    if (total.GetRaw() == 0)
        return;
    // Values 30 and 10 have a total of 40 and become 75 and 25. The total is taken before the
    // loop, so rewritten values do not affect later ones, and the causes stay untouched.
    for (int index = 1; index < m_values.GetSize(); ++index)
        m_values.SetAt(index, m_values.GetAt(index) / total * CFixedPoint(100));
}

CIdeology* CIdeologyData::GetMostPopular() const
{
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    // A table with only the null entry has no winner, and one longer than the database could yield
    // an index that the database lacks.
    if (m_values.GetSize() <= 1 || m_values.GetSize() > ideologies.GetCount())
        return nullptr;
    int best = 1;
    for (int index = 2; index < m_values.GetSize(); ++index) {
        if (m_values.GetAt(index) > m_values.GetAt(best))
            best = index;
    }
    return ideologies.GetByIndex(best);
}

void CIdeologyData::ClearCauses()
{
    // Shrinking to 0 first makes every entry a newly added one; setting the same length alone
    // would keep the old sums.
    m_causes.SetSize(0);
    m_causes.SetSize(m_values.GetSize() * kIdeologyCauseCount);
}

CString CIdeologyData::GetPoliticsTooltip(const CIdeology& ideology) const
{
    return CauseLine("POL_EVENTS", GetCause(ideology, kCauseEvent)) +
           CauseLine("POL_SPIES", GetCause(ideology, kCauseSpies));
}
