#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/tokens/color.h"

class CFont;
class CGraphics;

// Where and how a text quad draws its caption.
struct CTextQuadSettings
{
    CString fontName;
    CPoint<int> position;
    int width = 0;
    int height = 0;
    CString caption;
    CPoint<int> textOffset;
    int format = 0;
    int orientation = 0;
    CPoint<int> reference;
    bool wrap = false;
    int extra = 0;
};

// A caption in a font inside a box of fixed size; a width or height of 0
// takes 200.
class CTextQuad : public C2dObject
{
public:
    static constexpr int kDefaultSide = 200;

    CTextQuad(CGraphics* graphics, const CTextQuadSettings& settings);

    void SetCaption(const CString& text);
    // A font given replaces the quad's.
    void SetText(const CString& text, CFont* font, int format);
    const CString& GetCaption() const { return m_caption; }
    int GetFormat() const { return m_format; }
    // The box the caption is drawn in: (x, y, width, height).
    CPoint<int> GetDrawSize() const { return {m_width, m_height}; }
    // The caption's measure, raised to at least the box.
    CPoint<short> GetSize() const override;
    void SetBoxWidth(int width) { m_width = width; }
    void SetBoxHeight(int height) { m_height = height; }
    // The caption's own measure with the text offset.
    CPoint<short> GetTextSize() const;
    // The screen point: the position moved by the object's translation.
    CPoint<int> GetScreenPoint() const;
    // The caption in the quad's colour, in its box placed by the orientation
    // and moved by the world matrix's translation.
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;

private:
    CGraphics* m_graphics;
    CString m_caption;
    CColor m_color;
    CPoint<int> m_position;
    CPoint<int> m_textOffset;
    int m_width;
    int m_height;
    int m_orientation;
    int m_format;
    CPoint<int> m_reference;
    bool m_wrap;
    CFont* m_font;
    int m_extra;
};
