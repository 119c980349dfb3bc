/*
 * Reads and writes a bookmark as keyed fields. Only the text keys are written, not the texts, so
 * whoever reads the block looks the texts up in its own language. Reading dispatches on the key:
 * names and descriptions pass through ReadText, which fills key and text together, and countries
 * through ReadCountry, which appends to the list in file order.
 */
#include "source/history/bookmark.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/common/localisedtext.h"

void CBookmark::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordName, m_nameKey);
    writer.WriteString(kKeywordDesc, m_descriptionKey);
    WriteDate(writer, kKeywordDate, m_date);
    for (const CList<CCountryTag>::CNode* node = m_countries.GetHead(); node; node = node->next)
        WriteCountryTag(writer, kKeywordCountry, node->value);
}

void CBookmark::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        ReadText(reader, m_nameKey, m_name);
        break;
    case kKeywordDesc:
        ReadText(reader, m_descriptionKey, m_description);
        break;
    case kKeywordDate:
        m_date = ReadDate(reader);
        break;
    case kKeywordIcon:
        reader.ReadString(m_icon);
        break;
    case kKeywordCountry:
        ReadCountry(reader);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

void CBookmark::ReadText(CTokenReader& reader, CString& key, CString& text)
{
    reader.ReadString(key);
    // An empty key gives an empty text without a look-up.
    text = key.IsEmpty() ? key : GetLocalisedText(CSourceLocation("bookmarks", __LINE__), key);
}

void CBookmark::ReadCountry(CTokenReader& reader)
{
    const CCountryTag tag = ReadCountryTag(reader);
    if (tag.IsNull()) {
        // The message shows the bookmark's name as read so far, so it helps only when "name"
        // stands before "country" in the block. Returning here keeps null tags out of m_countries.
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Bad tag " << reader.GetValue().text << " in bookmark " << m_name << "\n";
        return;
    }
    m_countries.AddTail(tag);
}
