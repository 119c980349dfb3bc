#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/glyphatlas.h"

class CGraphics;
class CGraphicsDevice;

// The font of the "font" keyword: a TrueType face rendered by FreeType at
// "height" pixels into one page of glyphs. The face is
// "gfx/fonts/<fontName>.ttf", else DejaVu Sans. Texts are bytes of the
// Western code page, of the central European one for Polish.
class CD3DXFont : public CFont
{
public:
    static constexpr int kPolish = 4;
    static constexpr int kCentralEuropeanCharSet = 238;
    static constexpr int kCyrillicCharSet = 204;

    explicit CD3DXFont(CGraphics* graphics);
    ~CD3DXFont() override;

    // The character set a language asks for: central European for Polish.
    static int GetCharSetFor(int language);
    // The face a font name finds, and the fallback.
    static CString GetFaceFile(const CString& fontName);

    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;
    void OnLostDevice() override { m_page.reset(); }

    std::unique_ptr<CTexture> RenderTextToTexture(std::unique_ptr<CTexture> texture, const CTextTextureRequest& request,
                                                  CTextTextureResult& result) override;
    // The area is the screen's; it is given back.
    std::pair<int, int> DrawText(const CScreenTextRequest& request) override;
    int GetTextHeight(const CString& text) const override;
    int GetTextWidth(const CString& text) const override;
    int GetHeight() const override { return static_cast<int>(m_height); }
    // The text itself when it fits or no shorter form does.
    CString FitText(const CString& text, int width, int height, CPoint<int> margins) const override;
    CPoint<short> MeasureTextBox(const CString& text, int width, int height, CPoint<int> margins) const override;
    void PushColor(const CColor& color) override;
    CColor GetColor() const override;
    void PopColor() override;
    int GetCharWidth() const override { return GetTextWidth(CString("O")); }

    const CString& GetFontName() const { return m_fontName; }
    int GetCharSet() const { return m_charSet; }
    int GetLineHeight() const { return m_atlas.lineHeight; }

    // A text broken into lines, each with its width.
    struct CLines
    {
        std::vector<CString> lines;
        std::vector<int> widths;
        int widest = 0;
        int height = 0;
    };
    // Breaks at line breaks and, with a wrap width above 0, between words
    // once a line would pass it; a longer word keeps a line of its own.
    CLines BreakLines(const CString& text, int wrapWidth) const;

private:
    struct CRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    enum EFormat : unsigned int
    {
        kFormatRight = 1,
        kFormatCentre = 2,
        kFormatVerticalCentre = 4,
    };

    int LineWidth(const char* begin, const char* end) const;
    CTexture* GetPage();
    // Draws the lines into the rectangle (y down) of a space whose y axis
    // runs up from 0 at the bottom to flip at the top, x moved by shift.
    void DrawLines(CGraphicsDevice& device, const CLines& lines, const CRect& rect, unsigned int format, int repeat,
                   int repeatStep, float shift, float flip);

    CGraphics* m_graphics;
    CString m_fontName;
    unsigned int m_height = 0;
    CString m_charSetName;
    std::uint32_t m_color = 0xFFFFFFFF;
    std::uint32_t m_savedColor = 0xFFFFFFFF;
    int m_charSet = kCyrillicCharSet;
    CGlyphAtlas m_atlas;
    std::unique_ptr<CTexture> m_page;
    mutable int m_dWidth = -1;
};
