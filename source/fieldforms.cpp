/*
 * Gives country tags, dates and flags their form in token streams, with a writer and a reader for
 * each. Tags and dates travel as strings.
 */
#include "source/fieldforms.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "source/countrytag.h"
#include "source/keywords.h"
#include "source/kovdate.h"

void WriteCountryTag(CTokenWriter& writer, int key, const CCountryTag& tag)
{
    writer.WriteString(key, tag.GetString());
}

CCountryTag ReadCountryTag(CTokenReader& reader)
{
    CString letters;
    reader.ReadString(letters);
    return LookupCountryTag(letters);
}

void WriteDate(CTokenWriter& writer, int key, const CKovDate& date)
{
    writer.WriteString(key, date.ToString());
}

CKovDate ReadDate(CTokenReader& reader)
{
    CString text;
    reader.ReadString(text);
    return CKovDate(text);
}

// False writes no field at all, so whoever reads the data must start from false.
void WriteFlag(CTokenWriter& writer, int key, bool value)
{
    if (value)
        writer.WriteKeyword(key, kKeywordYes);
}

// True needs both a value that GetBool accepts and a true result.
bool ReadFlag(const CTokenReader& reader)
{
    bool value = false;
    return reader.GetValue().GetBool(value) && value;
}
