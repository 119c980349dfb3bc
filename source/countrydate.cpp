/*
 * Saves a country tag with a date, both as text. Reading looks the letters up among the countries
 * of the current game state, so these must exist by then; unknown letters give the null tag.
 */
#include "source/countrydate.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "source/keywords.h"

void CCountryDate::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kTokenId, m_tag.GetString());
    writer.WriteString(kKeywordDate, m_date.ToString());
}

void CCountryDate::ReadField(CTokenReader& reader, int key)
{
    CString text;
    switch (key) {
    case kTokenId:
        reader.ReadString(text);
        m_tag = LookupCountryTag(text);
        break;
    case kKeywordDate:
        reader.ReadString(text);
        m_date.Parse(text);
        break;
    default:
        reader.SkipValue();
    }
}
