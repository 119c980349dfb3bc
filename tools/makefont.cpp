// Makes a bitmap font of a TrueType face: a page of glyphs as a 32-bit TGA
// (white, the coverage in alpha) and its description, in the positional
// text form the game reads.
//
//     makefont <face.ttf> <pixel size> <output base>
//
// writes <output base>.tga and <output base>.fnt. The characters are the
// printable ones of the game's 8-bit text (32 to 126 and 160 to 255, which
// are the same code points in Unicode).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stb/stb_image_write.h>

namespace
{
// Each character is rendered into a Glyph, Pack gives the glyphs their places, and the two writers
// turn the same list into the picture and its description. Pack has to run before either writer,
// since it fills in the x and y they both use and returns the page height. The FreeType face stays
// open until the description is written, because its name and kerning are read there. kSpacing is
// the number of blank pixels kept between glyphs and at the page edges.
constexpr int kSpacing = 1;

// Wide enough that the page stays about square.
int PageWidthFor(int size)
{
    // Size 20 gives 256, size 21 gives 512 and size 41 gives 1024.
    return size <= 20 ? 256 : size <= 40 ? 512 : 1024;
}

// RenderGlyph fills everything but x and y, which Pack sets. The coverage holds width * height
// bytes, row by row with no padding.
struct Glyph
{
    int code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    std::vector<unsigned char> coverage;
};

// Gives 95 + 96 = 191 codes in rising order, which is also the order of packing and of the char
// lines.
std::vector<int> CharacterCodes()
{
    std::vector<int> codes;
    for (int code = 32; code <= 126; ++code)
        codes.push_back(code);
    for (int code = 160; code <= 255; ++code)
        codes.push_back(code);
    return codes;
}

Glyph RenderGlyph(FT_Face face, int code, int ascender)
{
    Glyph glyph;
    glyph.code = code;
    // A character that fails to load keeps its code with zero size and advance, so it still gets a
    // char line but no pixels.
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.xOffset = slot->bitmap_left;
    // bitmap_top counts up from the baseline, while the offset counts down from the top of the
    // line. With an ascender of 15 and a bitmap_top of 11 the glyph starts 4 pixels down.
    glyph.yOffset = ascender - slot->bitmap_top;
    // FreeType gives the advance in 1/64 pixel, so 640 becomes 10.
    glyph.xAdvance = static_cast<int>(slot->advance.x >> 6);
    for (int row = 0; row < glyph.height; ++row)
    {
        // The pitch is the distance in bytes between rows and may exceed the width, so each row is
        // found by pitch and only its width bytes are copied.
        const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), line, line + glyph.width);
    }
    return glyph;
}

struct CPage
{
    int width;
    int height;
};

// Rows of glyphs from the top left; gives the page height, a power of two.
int Pack(std::vector<Glyph>& glyphs, int pageWidth)
{
    int x = kSpacing;
    int y = kSpacing;
    int rowHeight = 0;
    for (Glyph& glyph : glyphs)
    {
        // On a page 256 wide, a glyph of width 6 at x = 250 would need 250 + 6 + 1 = 257 pixels,
        // so it opens a new row below the tallest glyph of this one.
        if (x + glyph.width + kSpacing > pageWidth)
        {
            x = kSpacing;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + kSpacing;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    // The last row has not been added to y yet, so it is counted here. With y = 60 and a row
    // height of 12 the page needs 73 pixels and gets 128.
    int height = 1;
    while (height < y + rowHeight + kSpacing)
        height *= 2;
    return height;
}

bool WritePage(const std::string& path, const std::vector<Glyph>& glyphs, int pageWidth, int height)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pageWidth) * height * 4, 0);
    // Pixels with zero alpha are white too, so that filtering between neighbouring pixels does not
    // darken the edges of the glyphs.
    for (std::size_t index = 0; index < pixels.size(); index += 4)
        pixels[index] = pixels[index + 1] = pixels[index + 2] = 255;
    for (const Glyph& glyph : glyphs)
    {
        for (int row = 0; row < glyph.height; ++row)
        {
            for (int column = 0; column < glyph.width; ++column)
            {
                // The page has four bytes per pixel with alpha last. On a page 256 wide, the first
                // pixel of a glyph at (1, 1) is at 257 * 4 = 1028 and its alpha at 1031.
                const std::size_t at = (static_cast<std::size_t>(glyph.y + row) * pageWidth + glyph.x + column) * 4;
                pixels[at + 3] = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
            }
        }
    }
    return stbi_write_tga(path.c_str(), pageWidth, height, 4, pixels.data()) != 0;
}

bool WriteDescription(const std::string& path, FT_Face face, const std::vector<Glyph>& glyphs, int size,
                      int lineHeight, int base, CPage page)
{
    std::ofstream file(path);
    file << "info face=\"" << face->family_name << "\" size=" << size
         << " bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 padding=0,0,0,0 spacing=" << kSpacing
         << "," << kSpacing << "\n";
    file << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << page.width
         << " scaleH=" << page.height << " pages=1\n";
    for (const Glyph& glyph : glyphs)
    {
        file << "char id=" << glyph.code << " x=" << glyph.x << " y=" << glyph.y << " width=" << glyph.width
             << " height=" << glyph.height << " xoffset=" << glyph.xOffset << " yoffset=" << glyph.yOffset
             << " xadvance=" << glyph.xAdvance << " page=0\n";
    }
    if (FT_HAS_KERNING(face))
    {
        for (const Glyph& first : glyphs)
        {
            // Tries every ordered pair, 191 * 191 in all, and writes only those whose kerning is
            // not zero in whole pixels. The value is in 1/64 pixel, so -64 is written as -1.
            for (const Glyph& second : glyphs)
            {
                FT_Vector kerning;
                FT_Get_Kerning(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(first.code)),
                               FT_Get_Char_Index(face, static_cast<FT_ULong>(second.code)), FT_KERNING_DEFAULT,
                               &kerning);
                if (kerning.x >> 6)
                    file << "kerning first=" << first.code << " second=" << second.code
                         << " amount=" << (kerning.x >> 6) << "\n";
            }
        }
    }
    // The error state of a stream persists, so a failed open or an earlier failed write still
    // shows here.
    return static_cast<bool>(file);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: makefont <face.ttf> <pixel size> <output base>\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    FT_Library library;
    FT_Face face;
    // The checks run from left to right, and each FreeType call needs the one before it. atoi
    // gives 0 for text that is not a number, which stops the chain before FreeType is started.
    if (size <= 0 || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
    {
        std::fprintf(stderr, "makefont: cannot open %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    // These metrics belong to the chosen pixel size, so they are read only after
    // FT_Set_Pixel_Sizes. They too are in 1/64 pixel.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    std::vector<Glyph> glyphs;
    for (const int code : CharacterCodes())
        glyphs.push_back(RenderGlyph(face, code, ascender));
    const int pageWidth = PageWidthFor(size);
    const CPage page{pageWidth, Pack(glyphs, pageWidth)};
    const std::string base = argv[3];
    // The description is written only when the page was. The ascender serves as its base, the
    // distance from the top of a line to the baseline.
    const bool written = WritePage(base + ".tga", glyphs, page.width, page.height) &&
                         WriteDescription(base + ".fnt", face, glyphs, size, lineHeight, ascender, page);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!written)
    {
        std::fprintf(stderr, "makefont: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
