#include "morvanelib/graphics/font.h"

void CFont::SetColor(const CColor& color)
{
    m_previousColor = m_color;
    m_color = color;
}

CString CFont::Wrap(const CString& text, int width) const
{
    CString wrapped;
    CString line;
    for (const CString& word : text.Split(' '))
    {
        const CString candidate = line.IsEmpty() ? word : line + CString(" ") + word;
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
