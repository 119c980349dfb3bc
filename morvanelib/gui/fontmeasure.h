#pragma once

#include "morvanelib/graphics/font.h"
#include "morvanelib/gui/mockfont.h"

// A font of the graphics object as the text layout measures with it.
class CFontMeasure : public TTextMeasure
{
public:
    explicit CFontMeasure(const CFont& font) : m_font(font) {}

    CString GetName() const override { return m_font.GetName(); }
    // The fonts give no row height of their own.
    std::uint16_t GetHeight() const override { return static_cast<std::uint16_t>(m_font.GetRowHeight()); }
    int GetTextWidth(const CString& text) const override { return m_font.GetTextWidth(text); }

private:
    const CFont& m_font;
};
