/*
 * Routes a font's keys to its base classes and wraps text greedily by the measured width of each
 * candidate line.
 */
#include "morvanelib/graphics/font.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CFont::ReadField(CTokenReader& reader, int key)
{
    // Other keys go straight to CPersistent, bypassing CObjectType.
    if (key == kKeywordName)
        return CObjectType::ReadField(reader, key);
    CPersistent::ReadField(reader, key);
}

CString CFont::Wrap(const CString& text, int width) const
{
    CString wrapped;
    CString line;
    for (const CString& word : text.Split(' '))
    {
        const CString candidate = line.IsEmpty() ? word : line + CString(" ") + word;
        // The empty-line test keeps an overwide first word from producing a blank line before it.
        if (!line.IsEmpty() && GetTextWidth(candidate) > width)
        {
            wrapped += line + CString("\n");
            line = word;
        }
        else
        {
            line = candidate;
        }
    }
    return wrapped + line;
}
