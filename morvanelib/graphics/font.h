#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/standintype.h"
#include "morvanelib/tokens/color.h"

// A font of the ".gfx" files: the colour texts are drawn in, and their
// measure. Glyphs are not drawn yet; until they are, every character
// measures kAdvance pixels and every line kHeight.
class CFont : public CStandInType<CObjectType>
{
public:
    static constexpr int kAdvance = 8;
    static constexpr int kHeight = 16;

    // The previous colour is kept for RestoreColor.
    void SetColor(const CColor& color);
    void RestoreColor() { m_color = m_previousColor; }
    const CColor& GetColor() const { return m_color; }

    int GetTextWidth(const CString& text) const { return kAdvance * text.GetLength(); }
    int GetHeight() const { return kHeight; }
    // Breaks the text at blanks into lines no wider than the width; a word
    // wider than the width stands on a line of its own.
    CString Wrap(const CString& text, int width) const;
    // The fonts of this system give no row height of their own.
    int GetRowHeight() const { return 0; }

private:
    CColor m_color;
    CColor m_previousColor;
};
