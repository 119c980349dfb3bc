#pragma once

#include "morvanelib/graphics/bitmapfont.h"

// The game's bitmap font, made for every "bitmapfont" entry. It will draw
// the inline icons (flags, counters, money); until then they draw nothing.
class CKovBitmapFont : public CBitmapFont
{
public:
    using CBitmapFont::CBitmapFont;
};
