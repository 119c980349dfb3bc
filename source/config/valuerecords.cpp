/*
 * Saves and loads small records, each a number with the id, text or country it belongs to. Reading
 * handles one key per call, so the fields may come in any order. A value under another key has to
 * be skipped, so that the reader stands at the next key again.
 */
#include "source/config/valuerecords.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"

void CProvinceValue::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kTokenId, m_id);
    writer.WriteInt(kKeywordValue, m_value);
}

// A field that does not appear keeps what the record held: a default-built record read from a
// block with only a value keeps id 0.
void CProvinceValue::ReadField(CTokenReader& reader, int key)
{
    if (key == kTokenId)
        reader.ReadInt(m_id);
    else if (key == kKeywordValue)
        reader.ReadInt(m_value);
    else
        reader.SkipValue();
}

void CProvinceFloat::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kTokenId, m_id);
    writer.WriteFloat(kKeywordValue, m_value);
}

void CProvinceFloat::ReadField(CTokenReader& reader, int key)
{
    if (key == kTokenId)
        reader.ReadInt(m_id);
    else if (key == kKeywordValue)
        reader.ReadFloat(m_value);
    else
        reader.SkipValue();
}

void CStringIntInt::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordKey, m_key);
    writer.WriteInt(kTokenId, m_id);
    writer.WriteInt(kKeywordValue, m_value);
}

// The text has a key of its own, which leaves kTokenId to the number.
void CStringIntInt::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordKey)
        m_key = reader.GetValue().text;
    else if (key == kTokenId)
        reader.ReadInt(m_id);
    else if (key == kKeywordValue)
        reader.ReadInt(m_value);
    else
        reader.SkipValue();
}

void CCountryValue::WriteFields(CTokenWriter& writer)
{
    // The tag goes under the same kTokenId that the province records use for a number, so the
    // owner must read the block back as the same kind of record.
    WriteCountryTag(writer, kTokenId, m_tag);
    writer.WriteInt(kKeywordValue, m_value);
}

void CCountryValue::ReadField(CTokenReader& reader, int key)
{
    if (key == kTokenId)
        m_tag = ReadCountryTag(reader);
    else if (key == kKeywordValue)
        reader.ReadInt(m_value);
    else
        reader.SkipValue();
}
