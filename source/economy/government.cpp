/*
 * Reads the forms of government from data and builds the texts that describe them. LoadGovernments
 * fills one database made on first request, and ReadField resolves the names in a block against
 * the ideology and position databases. The text methods append suffixes to the government's own
 * key and fall back to a plainer key when a vassal text is absent. The null government lives in a
 * separate holder with its own release function.
 */
#include "source/economy/government.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"

namespace {

CProcessHolder<CNullGovernment> g_nullGovernment;
std::unique_ptr<CGovernmentDataBase> g_governments;

CString LocalisedText(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The text of the key when the texts have one, else the fallback's.
CString TextOrFallback(const CString& key, const CString& fallback)
{
    const CString text = LocalisedText(key);
    // A lookup that gives back the key itself counts as a missing text.
    return text == key ? LocalisedText(fallback) : text;
}

CString RenderWithInt(const char* key, const char* variable, int value)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    text.AddInt(variable, value);
    return text.GetString(GetSettings()->GetGuiBlock());
}

bool IsYes(CTokenReader& reader)
{
    return reader.GetValue().IsType(kKeywordYes);
}

} // namespace

void CGovernment::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDuration:
        reader.ReadInt(m_duration);
        return;
    case kKeywordValidForNewCountry:
        m_validForNewCountry = IsYes(reader);
        return;
    case kKeywordElection:
        reader.ReadBool(m_election);
        return;
    default:
        break;
    }
    // Any other key is tried as an ideology name, then as a position name, and only then goes to
    // the base class. A name whose database is not loaded yet matches neither, so it ends in the
    // base class and is not recorded here.
    const CString name(reader.GetKey().text);
    if (CIdeology* ideology = GetIdeologyDataBase().GetIdeologyByName(name)) {
        // A value other than yes adds nothing, and an ideology named twice with yes stands in the
        // list twice.
        if (IsYes(reader))
            m_ideologies.AddTail(ideology);
        return;
    }
    if (const CGovernmentPosition* position = GetGovernmentPositionDataBase().GetByName(name)) {
        ReadPosition(reader, *position);
        return;
    }
    CPoliticalItem::ReadField(reader, key);
}

// The positions take the size of the position database at the first one.
void CGovernment::ReadPosition(CTokenReader& reader, const CGovernmentPosition& position)
{
    // The array is sized once, from the full position count, so that a position's index can
    // address its flag directly. Positions the block does not name keep '\0'.
    if (m_positions.GetSize() == 0)
        m_positions.SetSize(GetGovernmentPositionDataBase().GetCount(), '\0');
    m_positions.SetAt(position.GetIndex(), IsYes(reader) ? '\1' : '\0');
}

bool CGovernment::HasPosition(const CGovernmentPosition& position) const
{
    const int index = position.GetIndex();
    // The range test also covers a government whose block named no position: its array is empty,
    // so no index passes.
    return index >= 0 && index < m_positions.GetSize() && m_positions.GetAt(index) != '\0';
}

CString CGovernment::GetDisplayName(bool vassal) const
{
    if (!vassal)
        return GetName();
    return TextOrFallback(GetKey() + "_vassal", GetKey());
}

CString CGovernment::GetRulerTitle(bool female, bool vassal) const
{
    CString base = GetKey() + "_ruler";
    if (female)
        base += "_female";
    if (!vassal)
        return LocalisedText(base);
    // The base already carries the female suffix here. A missing "_ruler_female_vassal" text thus
    // falls back to "_ruler_female", not to the male title.
    return TextOrFallback(base + "_vassal", base);
}

CString CGovernment::GetTermText(const CCountryTag& tag) const
{
    CString text;
    if (m_duration == 0) {
        text = LocalisedText("TERM_FOR_LIFE") + "\n";
    } else {
        text = RenderWithInt("TERM_DURATION", "YEARS", m_duration) + "\n";
        const CCountry* country = tag.GetCountry();
        // A government without elections, or a tag that yields no country, shows the term line and
        // the description without a date.
        if (m_election && country) {
            // The next election falls one term after the last: January 1936 with a duration of 48
            // gives January 1940.
            CKovDate next = country->GetLastElectionDate();
            next.AddMonths(m_duration);
            const CString month = next.GetMonthName(false).GetString(GetSettings()->GetGuiBlock());
            // The day is shown one higher than GetDayOfMonth returns, so 0 prints as 1.
            text += LocalisedText("NEXT_ELECTION") + ": " + kColourNeutral + month + " " +
                    CString::FromInt(next.GetDayOfMonth() + 1) + ", " + CString::FromInt(next.GetYear());
        }
    }
    return text + GetDescription();
}

CGovernment* GetNullGovernment()
{
    return &g_nullGovernment.Get();
}

void DestroyNullGovernment()
{
    g_nullGovernment.Release();
}

CGovernmentDataBase& GetGovernmentDataBase()
{
    if (!g_governments)
        g_governments = std::make_unique<CGovernmentDataBase>();
    return *g_governments;
}

void DestroyGovernmentDataBase()
{
    g_governments.reset();
}

CGovernment* GetGovernmentByName(const CString& key)
{
    return GetGovernmentDataBase().GetByName(key);
}

void LoadGovernments(std::unique_ptr<CTokenReader> reader)
{
    CGovernmentDataBase& governments = GetGovernmentDataBase();
    governments.LoadEntries(*reader, GetNullGovernment(),
                            [](const CString& key, int index) { return new CGovernment(key, index); });
    governments.LogItems("Government");
}
