#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/bitmapfont.h"

// The 256 byte codes of a font face rendered at one pixel height into one
// page of coverage: each glyph's yOffset is from the line's top to the
// glyph's top.
struct CGlyphAtlas
{
    static constexpr int kPageWidth = 512;

    std::array<CBitmapGlyph, 256> glyphs;
    CPoint<int> pageSize;
    // One byte of coverage a pixel, top row first.
    std::vector<std::uint8_t> coverage;
    int lineHeight = 0;
};

// Renders the face of the file with FreeType; bytes are mapped to characters
// by MapCodePageByte. False when the file is no face FreeType can read.
bool RenderGlyphAtlas(const CString& fontFile, int pixelHeight, bool centralEuropean, CGlyphAtlas& atlas);
