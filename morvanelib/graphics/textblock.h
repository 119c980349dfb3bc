/*
 * Holds what a text block's keys say, for others to read. The fields are written through ReadField
 * and handed out by const reference or value, so a reference follows later reads and lasts only as
 * long as the block.
 */
#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/persistent.h"

// A positioned text of a text box: font, text, colour, place and size.
class CTextBlock : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override;

    const CColor& GetColor() const { return m_color; }
    const CString& GetFont() const { return m_font; }
    const CString& GetText() const { return m_text; }
    const CPoint<int>& GetPosition() const { return m_position; }
    const CPoint<int>& GetSize() const { return m_size; }
    int GetFormat() const { return m_format; }

private:
    CColor m_color;
    CString m_font;
    CString m_text;
    CPoint<int> m_position;
    CPoint<int> m_size;
    int m_format = 0;
};
