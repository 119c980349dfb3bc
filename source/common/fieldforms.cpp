/*
 * Converts tags, dates and flags to and from the values of key pairs. The readers work on the
 * reader's current pair, so its key must have been read already.
 */
#include "source/common/fieldforms.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

void WriteCountryTag(CTokenWriter& writer, int key, const CCountryTag& tag)
{
    writer.WriteString(key, tag.GetString());
}

CCountryTag ReadCountryTag(CTokenReader& reader)
{
    return LookupCountryTag(reader.ReadStringToken().text);
}

void WriteDate(CTokenWriter& writer, int key, const CKovDate& date)
{
    writer.WriteString(key, date.ToString());
}

CKovDate ReadDate(CTokenReader& reader)
{
    return CKovDate(reader.ReadStringToken().text);
}

void WriteFlag(CTokenWriter& writer, int key, bool value)
{
    // A clear flag leaves no pair, so the receiving field must start out unset.
    if (value)
        writer.WriteKeyword(key, kKeywordYes);
}

bool ReadFlag(const CTokenReader& reader)
{
    // Stays false when GetBool refuses the value.
    bool value = false;
    return reader.GetValue().GetBool(value) && value;
}
