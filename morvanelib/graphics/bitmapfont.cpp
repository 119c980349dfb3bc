/*
 * Turns a font definition into a page texture and a table of glyphs indexed by character code.
 * ReadField collects the name and colour; AfterRead then builds both file paths from the name, so
 * it has to run after the fields. ReadDescription walks the .fnt tokens by position and passes
 * each line's numbers to AddGlyph or AddKerning. The drawing code shares the resulting page size,
 * line height, colour and cached vertex buffers, which OnDeviceLost empties.
 */
#include "morvanelib/graphics/bitmapfont.h"

#include <cstring>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/colorcodetable.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
const CString kFontFolder("gfx/fonts/");

// The description file's tokens in order: its keys are not looked at, only
// where the values stand.
class CFontDescriptionReader
{
public:
    explicit CFontDescriptionReader(const CString& path) : m_lexer(path) { m_more = m_lexer.NextToken(); }

    bool AtWord(const char* word) { return m_more && std::strcmp(m_lexer.GetToken().text, word) == 0; }
    void SkipWord() { Next(); }
    // key "=" value
    int ReadPair()
    {
        // Starts on the key and ends on the token after the value: from size in "size=32 bold" it
        // gives 32 and stands on bold. Past the end of the file it gives 0.
        Next();
        Next();
        const int value = m_more ? m_lexer.GetToken().GetInt() : 0;
        Next();
        return value;
    }
    // key "=" value "," value ...
    void SkipList(int values)
    {
        Next();
        // From the key of "a=1,2,3,4" the first step reaches the equals sign; eight more pass four
        // values and three commas and stop on the next key.
        for (int index = 0; index < 2 * values; ++index)
            Next();
    }
    int GetLineNumber() { return m_lexer.GetLineNumber(); }

private:
    void Next()
    {
        if (m_more)
            m_more = m_lexer.NextToken();
    }

    CTextLexer m_lexer;
    bool m_more = false;
};

// A "colorcodes" block: its keys are the codes, each with a colour block.
class CColorCodeBlock : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int) override
    {
        const char code = reader.GetKey().text[0];
        CColor color;
        reader.ReadObject(&color);
        if (!GetColorCodeTable().Add(static_cast<unsigned char>(code), color))
            reader.LogProblem(CString("Colour code ") + CString::FromChar(code) + CString(" is one too many"));
    }
};
} // namespace

int CBitmapGlyph::GetKerning(unsigned char next) const
{
    // The first matching pair wins, so a later duplicate has no effect.
    for (const auto& [second, amount] : kerning)
    {
        if (second == next)
            return amount;
    }
    return 0;
}

CBitmapFont::CBitmapFont(CGraphics& graphics) : m_graphics(graphics), m_screenSize(graphics.GetScreenSize())
{
    m_graphics.RegisterLostDeviceObject(this);
}

CBitmapFont::~CBitmapFont()
{
    m_graphics.UnregisterLostDeviceObject(this);
    // A slot of -1 means no page was loaded, so there is nothing to release.
    if (m_textureSlot >= 0)
        m_graphics.GetTextureHandler().ReleaseTexture(m_textureSlot);
}

void CBitmapFont::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordName:
        return CObjectType::ReadField(reader, key);
    case kKeywordFontName:
        return reader.ReadString(m_fontName);
    case kKeywordColor: {
        unsigned int color = m_color;
        reader.ReadHex(color);
        m_color = color;
        return;
    }
    case kKeywordColorcodes: {
        CColorCodeBlock block;
        return reader.ReadObject(&block);
    }
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CBitmapFont::AfterRead()
{
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    m_textureSlot = textures.LoadTexture(kFontFolder + m_fontName + CString(".tga"), true);
    const auto [width, height] = textures.GetTextureSize(m_textureSlot);
    // AddGlyphQuad divides by this size to get texture coordinates.
    m_pageSize = {width, height};
    ReadDescription(kFontFolder + m_fontName + CString(".fnt"));
}

bool CBitmapFont::ReadDescription(const CString& path)
{
    try
    {
        CFontDescriptionReader reader(path);
        // The order is fixed: a word, eight pairs, lists of four and two values, a second word,
        // the line height, four pairs. The next token must be the first "char", or no glyph is
        // read.
        reader.SkipWord();
        for (int pair = 0; pair < 8; ++pair)
            reader.ReadPair();
        reader.SkipList(4);
        reader.SkipList(2);
        reader.SkipWord();
        m_lineHeight = reader.ReadPair();
        for (int pair = 0; pair < 4; ++pair)
            reader.ReadPair();
        while (reader.AtWord("char"))
        {
            // Taken before the values are read, because the last ReadPair already moves on to the
            // next line's first token.
            const int line = reader.GetLineNumber();
            reader.SkipWord();
            // AddGlyph uses the first eight; the ninth is read to bring the reader to the next
            // line.
            int values[9];
            for (int& value : values)
                value = reader.ReadPair();
            AddGlyph(values, path, line);
        }
        // Kerning comes after the glyphs because AddKerning needs the first character's glyph to
        // exist.
        while (reader.AtWord("kerning"))
        {
            const int line = reader.GetLineNumber();
            reader.SkipWord();
            int values[3];
            for (int& value : values)
                value = reader.ReadPair();
            AddKerning(values, path, line);
        }
        return true;
    }
    catch (const CException&)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Could not open file: " << path << "\n";
        return false;
    }
}

void CBitmapFont::AddGlyph(const int values[9], const CString& path, int line)
{
    if (values[0] < 0 || values[0] > 255)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Character " << values[0] << " is outside 0 to 255 in " << path << " line " << line << "\n";
        return;
    }
    auto glyph = std::make_unique<CBitmapGlyph>();
    glyph->x = values[1];
    glyph->y = values[2];
    glyph->width = values[3];
    glyph->height = values[4];
    glyph->xOffset = values[5];
    glyph->yOffset = values[6];
    glyph->xAdvance = values[7];
    // A repeated code replaces the earlier glyph together with any kerning it held.
    m_glyphs[values[0]] = std::move(glyph);
}

void CBitmapFont::AddKerning(const int values[3], const CString& path, int line)
{
    CBitmapGlyph* glyph = values[0] >= 0 && values[0] <= 255 ? m_glyphs[values[0]].get() : nullptr;
    const char* problem = nullptr;
    if (!glyph)
        problem = "names a character without glyph";
    else if (static_cast<int>(glyph->kerning.size()) == CBitmapGlyph::kMaxKerningPairs)
        problem = "is one pair too many";
    if (problem)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Kerning of " << values[0] << " " << problem << " in " << path << " line " << line << "\n";
        return;
    }
    glyph->kerning.emplace_back(values[1], values[2]);
}

void CBitmapFont::PushColor(const CColor& color)
{
    // One colour is saved, so pushes do not nest: a second one before PopColor overwrites the
    // first saved colour.
    m_savedColor = m_color;
    m_color = color.ToARGB();
}

CColor CBitmapFont::GetColor() const
{
    CColor color;
    color.FromARGB(m_color);
    return color;
}

void CBitmapFont::PopColor()
{
    m_color = m_savedColor;
}

int CBitmapFont::GetCharWidth() const
{
    return GetTextWidth(CString("O"));
}

void CBitmapFont::OnDeviceLost()
{
    for (CCacheEntry& entry : m_cache)
    {
        entry.buffer.reset();
        // Hash 0 marks the entry free, so DrawText rebuilds the text on its next draw; the old
        // text and parameters can stay.
        entry.hash = 0;
        entry.triangles = 0;
    }
}
