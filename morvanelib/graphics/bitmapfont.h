#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/screenvertex.h"

class CGraphics;
class CGraphicsDevice;
class CTexture;
class CVertexBuffer;
struct CScreenVertex;

// One glyph of the page, in pixels.
struct CBitmapGlyph
{
    static constexpr int kMaxKerningPairs = 256;

    int x = 0;
    int y = 0;
    int width = 0;
    // A glyph of height 0 (a space) draws nothing; lines break there.
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    // Second character, amount.
    std::vector<std::pair<int, int>> kerning;

    int GetKerning(unsigned char next) const;
};

// The inline codes a text operation recognises, and how it counts them.
struct CTextCodeRules
{
    bool color = true;
    bool dollarColor = false;
    bool flag = true;
    bool numberIcon = true;
    bool namedIcon = true;
    bool fixedIcon = true;
    int numberIconLength = 3;
    int fixedIconWidth = 16;
    // Else a carriage return is a byte without glyph.
    bool carriageReturnBreaks = true;
};

// One step through a text: a glyph, a code or a line break.
struct CTextPiece
{
    enum EKind
    {
        kGlyph,
        kColor,
        kFlag,
        kNumberIcon,
        kNamedIcon,
        kFixedIcon,
        kBreak,
    };

    EKind kind = kGlyph;
    int length = 1;
    int width = 0;
    // Null for a byte without glyph.
    const CBitmapGlyph* glyph = nullptr;

    bool IsSpace() const { return kind == kGlyph && glyph && glyph->height == 0; }
    bool IsVisibleGlyph() const { return kind == kGlyph && glyph && glyph->height > 0; }
};

// A text with its line breaks put in, and the width of each line.
struct CLaidOutText
{
    static constexpr int kMaxCompletedLines = 55;

    CString text;
    std::vector<int> lineWidths;
    int widest = 0;
};

// How a layout breaks its lines.
enum class ELayoutRule
{
    // Breaks at a space once the line and the borders reach the width.
    kTexture,
    // As kTexture, and inside a word over 50 pixels that overruns.
    kScreen,
    // Breaks at a space once the line alone is wider than the width.
    kSpatial,
};

// A font of pre-rendered glyphs: a page texture "gfx/fonts/<fontName>.tga"
// and its description "gfx/fonts/<fontName>.fnt", read by position.
class CBitmapFont : public CFont, public CLostDeviceInterface
{
public:
    static constexpr int kDefaultWidth = 320;
    static constexpr int kCacheSize = 40;
    static constexpr int kBatchGlyphs = 194;
    static constexpr int kMax3dCharacters = 99;

    explicit CBitmapFont(CGraphics& graphics);
    ~CBitmapFont() override;

    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;
    // Reads a description file; false when it cannot be opened.
    bool ReadDescription(const CString& path);

    std::unique_ptr<CTexture> RenderTextToTexture(std::unique_ptr<CTexture> texture, const CTextTextureRequest& request,
                                                  CTextTextureResult& result) override;
    void DrawText3d(const CString& text, int alignment, int width, const glm::vec3& origin, const glm::vec3& up,
                    const glm::vec3& right, float size, float opacity) override;
    std::pair<int, int> DrawText(const CScreenTextRequest& request) override;
    int GetTextHeight(const CString&) const override { return 0; }
    int GetTextWidth(const CString& text) const override;
    int GetHeight() const override { return 0; }
    CString FitText(const CString& text, int width, int height, CPoint<int> border) const override;
    CPoint<short> MeasureTextBox(const CString& text, int maxWidth, int ignored, CPoint<int> border) const override;
    void PushColor(const CColor& color) override;
    CColor GetColor() const override;
    void PopColor() override;
    int GetCharWidth() const override;

    // The inline icons; the game's font draws them.
    virtual void DrawFlagIcon(const CString&, float, float) {}
    virtual void DrawIcon(int, float, float, int) {}
    virtual void DrawNamedIcon(const CString&, float, float) {}
    virtual int GetIconWidth() const { return 0; }

    // Writes six vertices (x, y, z, u, v) per visible glyph, the lines
    // centred on the origin; gives the number written.
    int BuildText3dVertices(std::vector<float>& vertices, const CString& text, const glm::vec3& origin,
                            const glm::vec3& up, const glm::vec3& right, float size) const;

    void OnDeviceLost() override;

    int GetLineHeight() const { return m_lineHeight; }
    int GetTextureSlot() const { return m_textureSlot; }
    const CBitmapGlyph* GetGlyph(unsigned char code) const { return m_glyphs[code].get(); }
    std::uint32_t GetColorValue() const { return m_color; }
    // The cache entry's hash, 0 when free.
    std::uint32_t GetCacheHash(int entry) const { return m_cache[entry].hash; }

    CTextPiece NextPiece(const char* text, int length, int position, const CTextCodeRules& rules) const;
    CLaidOutText LayOut(const CString& text, int maxWidth, int border, const CTextCodeRules& rules,
                        ELayoutRule rule) const;

    // The rules of each operation.
    static const CTextCodeRules kMeasureRules;
    static const CTextCodeRules kBoxRules;
    static const CTextCodeRules kScreenRules;
    static const CTextCodeRules kScreenDrawRules;
    static const CTextCodeRules kTextureRules;
    static const CTextCodeRules kColorOnlyRules;
    static const CTextCodeRules kNoCodeRules;

private:
    struct CCacheEntry
    {
        std::uint32_t hash = 0;
        std::unique_ptr<CVertexBuffer> buffer;
        int triangles = 0;
        // What the hash was made of: a hit must match it whole.
        CString text;
        std::array<int, 9> parameters{};
    };

    // What a walk through a laid-out text meets, at the pen's place.
    struct CPenEvents
    {
        std::function<void(const CBitmapGlyph&, float, float)> glyph;
        std::function<void(char)> color;
        std::function<void(const CString&, float, float)> flag;
        std::function<void(int, float, float, int)> icon;
        std::function<void(const CString&, float, float)> namedIcon;
    };
    // Walks the laid-out text from the first line's start; each line starts
    // where the alignment puts it.
    void WalkText(const CLaidOutText& layout, const CTextCodeRules& rules, CPoint<float> start, int alignment,
                  const CPenEvents& events) const;

    void AddGlyph(const int values[9], const CString& path, int line);
    void AddKerning(const int values[3], const CString& path, int line);
    std::uint32_t MakeCacheKey(const CScreenTextRequest& request) const;
    int FindCacheEntry(std::uint32_t hash, const CScreenTextRequest& request, int& freeEntry) const;
    void StoreCacheEntry(int entry, std::uint32_t hash, const CScreenTextRequest& request,
                         const std::vector<CScreenVertex>& vertices);
    void DrawCacheEntry(int entry);
    CPoint<float> GetScreenStart(const CScreenTextRequest& request, const CLaidOutText& layout) const;
    float GetLineStart(int alignment, float firstStart, int firstWidth, int lineWidth) const;
    void DrawTexturePass(const CLaidOutText& layout, const CTextTextureRequest& request, CPoint<int> textureSize,
                         CPoint<int> boxSize, int textHeight);
    void ApplyColorCode(char code, std::uint32_t& color) const;

    CGraphics& m_graphics;
    std::pair<int, int> m_screenSize;
    std::uint32_t m_color = 0xFFFFFFFF;
    std::uint32_t m_savedColor = 0xFFFFFFFF;
    CString m_fontName;
    std::array<std::unique_ptr<CBitmapGlyph>, 256> m_glyphs;
    int m_lineHeight = 0;
    int m_textureSlot = -1;
    CPoint<int> m_pageSize;
    std::array<CCacheEntry, kCacheSize> m_cache;
};

// Two triangles of a glyph whose rectangle runs from (left, top) down to
// (left + width, top - height), y upwards, at depth 0.
void AddGlyphQuad(std::vector<CScreenVertex>& vertices, const CBitmapGlyph& glyph, CPoint<int> page, float left,
                  float top, std::uint32_t color);

// No lighting, depth test or culling; alpha blending on; stage 0 multiplies the page by the vertex colour and
// takes the page's alpha.
void SetGlyphStates(CGraphicsDevice& device, CTexture* page);
// The request's background as a nine-part frame over the box, at the top of
// a render target whose projection has y up from 0 to the target's height.
void DrawTextBackground(CGraphicsDevice& device, const CTextTextureRequest& request, CPoint<int> box);
// The stage states a glyph draw changed, back to the defaults.
void RestoreGlyphStates(CGraphicsDevice& device);
// World and view identity, an orthographic projection of the screen centred
// on the origin, y up.
void SetScreenProjection(CGraphicsDevice& device, std::pair<int, int> screen);
