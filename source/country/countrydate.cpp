/*
 * Saves and loads a country tag with a date as two keyed fields; both directions use the same
 * keys, and reading accepts them in either order.
 */
#include "source/country/countrydate.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldforms.h"

void CCountryDate::WriteFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kTokenId, m_tag);
    WriteDate(writer, kKeywordDate, m_date);
}

void CCountryDate::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kTokenId:
        m_tag = ReadCountryTag(reader);
        break;
    case kKeywordDate:
        m_date = ReadDate(reader);
        break;
    default:
        reader.SkipValue();
    }
}
