/*
 * Renders 256 byte codes with FreeType and packs them into one coverage page, row by row from the
 * top left. The first pass renders each glyph and gives it a place, the second copies the pixels,
 * because the page height is known only once the last glyph is placed. On failure it returns
 * before any glyph or coverage is written.
 */
#include "morvanelib/graphics/glyphatlas.h"

#include <algorithm>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "morvanelib/graphics/codepage.h"
#include "morvanelib/graphics/screenvertex.h"

namespace
{
// A pixel between glyphs keeps linear filtering from bleeding.
constexpr int kGlyphGap = 1;

struct CLibraryCloser
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct CFaceCloser
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using CLibrary = std::unique_ptr<FT_LibraryRec_, CLibraryCloser>;
using CFace = std::unique_ptr<FT_FaceRec_, CFaceCloser>;

struct CRenderedGlyph
{
    CBitmapGlyph glyph;
    std::vector<std::uint8_t> pixels;
};

CRenderedGlyph RenderGlyph(FT_Face face, std::uint32_t character, int ascender)
{
    CRenderedGlyph rendered;
    // Control characters and characters that fail to load keep a default glyph without pixels, and
    // the atlas goes on.
    if (character < 0x20 || FT_Load_Char(face, character, FT_LOAD_RENDER) != 0)
        return rendered;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    CBitmapGlyph& glyph = rendered.glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.xOffset = slot->bitmap_left;
    // FreeType measures bitmap_top upward from the baseline; with an ascender of 15 and a top of
    // 11, the glyph starts 4 pixels below the line's top.
    glyph.yOffset = ascender - slot->bitmap_top;
    // FreeType gives advances and scaled metrics in 1/64 pixel, so the shift by 6 leaves whole
    // pixels.
    glyph.xAdvance = static_cast<int>(slot->advance.x >> 6);
    for (int row = 0; row < glyph.height; ++row)
    {
        // Rows lie pitch bytes apart, which may be more than the width, so they are copied one at
        // a time without padding.
        const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
        rendered.pixels.insert(rendered.pixels.end(), line, line + glyph.width);
    }
    return rendered;
}
} // namespace

bool RenderGlyphAtlas(const CString& fontFile, int pixelHeight, bool centralEuropean, CGlyphAtlas& atlas)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return false;
    CLibrary library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.GetCharPtr(), 0, &rawFace) != 0)
        return false;
    // Declared after the library and so destroyed before it, as a face must not outlive its
    // library.
    CFace face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(std::max(pixelHeight, 1))) != 0)
        return false;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    atlas.lineHeight = static_cast<int>(face->size->metrics.height >> 6);

    std::array<CRenderedGlyph, 256> rendered;
    CPoint<int> pen{0, 0};
    int rowHeight = 0;
    for (int code = 0; code < 256; ++code)
    {
        rendered[code] = RenderGlyph(face.get(), MapCodePageByte(static_cast<unsigned char>(code), centralEuropean),
                                     ascender);
        CBitmapGlyph& glyph = rendered[code].glyph;
        // A glyph 10 wide at x 505 would end at 515, past 512, so it starts a new row below the
        // tallest glyph of this one.
        if (pen.x + glyph.width > CGlyphAtlas::kPageWidth)
        {
            pen = {0, pen.y + rowHeight + kGlyphGap};
            rowHeight = 0;
        }
        glyph.x = pen.x;
        glyph.y = pen.y;
        pen.x += glyph.width + kGlyphGap;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    atlas.pageSize = {CGlyphAtlas::kPageWidth, NextPowerOfTwo(pen.y + rowHeight)};
    // Clearing the whole page leaves zero coverage in the gaps and in the unused space.
    atlas.coverage.assign(static_cast<std::size_t>(atlas.pageSize.x) * atlas.pageSize.y, 0);
    for (int code = 0; code < 256; ++code)
    {
        const CBitmapGlyph& glyph = rendered[code].glyph;
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(rendered[code].pixels.begin() + row * glyph.width, glyph.width,
                        atlas.coverage.begin() + (glyph.y + row) * atlas.pageSize.x + glyph.x);
        atlas.glyphs[code] = glyph;
    }
    return true;
}
