/*
 * Places and draws a block of text in a font. The constructor settles the box, font and colour,
 * then passes the caption through SetCaption, which stores it with any wrapping already done.
 * Measuring and drawing both read that stored text, so they agree on its lines. The box and the
 * text offset are kept apart from the caption and enter only when a size or a draw is worked out.
 */
#include "morvanelib/gui/textquad.h"

#include <algorithm>

#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/orientation.h"

namespace
{
std::pair<int, int> ScreenSizeOf(const CGraphics* graphics)
{
    return graphics ? graphics->GetScreenSize() : std::pair<int, int>{0, 0};
}
} // namespace

CTextQuad::CTextQuad(CGraphics* graphics, const CTextQuadSettings& settings)
    : C2dObject(ScreenSizeOf(graphics)), m_graphics(graphics), m_position(settings.position),
      m_textOffset(settings.textOffset), m_width(settings.width ? settings.width : kDefaultSide),
      m_height(settings.height ? settings.height : kDefaultSide), m_orientation(settings.orientation),
      m_format(settings.format), m_reference(settings.reference), m_wrap(settings.wrap),
      m_font(&FindFontOrFallback(graphics, settings.fontName)), m_extra(settings.extra)
{
    // Taken once, from the font found at construction; a font given later to SetText leaves this
    // colour in place.
    m_color = m_font->GetColor();
    SetCaption(settings.caption);
}

void CTextQuad::SetCaption(const CString& text)
{
    m_caption = text;
    // Wraps to what the offset leaves of the box: width 200 with offset 10 wraps at 190. The
    // wrapped text replaces the original, so a later SetBoxWidth does not reflow it.
    if (!m_caption.IsEmpty() && m_wrap)
        m_caption = m_font->Wrap(m_caption, m_width - m_textOffset.x);
}

void CTextQuad::SetText(const CString& text, CFont* font, int format)
{
    if (font)
        m_font = font;
    m_format = format;
    // Comes last because wrapping measures with the font just set.
    SetCaption(text);
}

CPoint<short> CTextQuad::GetTextSize() const
{
    int widest = 0;
    const std::vector<CString> lines = m_caption.Split('\n');
    for (const CString& line : lines)
        widest = std::max(widest, m_font->GetTextWidth(line));
    // Three lines of height 12 with a vertical offset of 5 give 41.
    const int tall = static_cast<int>(lines.size()) * m_font->GetHeight();
    return {static_cast<short>(widest + m_textOffset.x), static_cast<short>(tall + m_textOffset.y)};
}

CPoint<short> CTextQuad::GetSize() const
{
    const CPoint<short> text = GetTextSize();
    return {static_cast<short>(std::max<int>(text.x, m_width)), static_cast<short>(std::max<int>(text.y, m_height))};
}

CPoint<int> CTextQuad::GetScreenPoint() const
{
    const glm::mat4& local = GetLocalMatrix();
    // The translation's y grows upwards and the screen's downwards, hence the minus: position 100
    // with translation 30 gives 70.
    return {m_position.x + static_cast<int>(local[3][0]), m_position.y - static_cast<int>(local[3][1])};
}

void CTextQuad::Draw(CGraphics&, CGraphicsDevice&, const glm::mat4& world, float, short, int)
{
    const CPoint<int> anchor = GetOrientationOffset(m_orientation, m_reference.x, m_reference.y);
    CScreenTextRequest request;
    request.text = m_caption;
    request.alignment = m_format;
    request.x = anchor.x + m_position.x + static_cast<int>(world[3][0]);
    request.y = anchor.y + m_position.y - static_cast<int>(world[3][1]);
    request.width = m_width;
    request.height = m_height;
    request.border = m_textOffset;
    m_font->PushColor(m_color);
    m_font->DrawText(request);
    m_font->PopColor();
}
