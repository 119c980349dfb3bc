/*
 * Fills a text block from its keys, one key per call, and leaves keys it doesn't know to the base
 * class.
 */
#include "morvanelib/graphics/textblock.h"

#include "morvanelib/graphics/alignment.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CTextBlock::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordColor:
        reader.ReadObject(&m_color);
        break;
    case kKeywordFont:
        reader.ReadString(m_font);
        break;
    case kKeywordText:
        reader.ReadString(m_text);
        break;
    case kKeywordPosition:
    {
        // The far edge keeps its place when the size came first.
        const CPoint<int> old = m_position;
        reader.ReadPoint(m_position.x, m_position.y);
        // With a size of (100, 20) read at position (0, 0), a position of (10, 5) leaves (90, 15).
        // A size read afterwards simply replaces this result.
        m_size.x += old.x - m_position.x;
        m_size.y += old.y - m_position.y;
        break;
    }
    case kKeywordSize:
        reader.ReadPoint(m_size.x, m_size.y);
        break;
    case kKeywordFormat:
        ReadAlignment(reader, m_format);
        break;
    default:
        CPersistent::ReadField(reader, key);
    }
}
