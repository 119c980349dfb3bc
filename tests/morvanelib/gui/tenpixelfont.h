#pragma once

#include "morvanelib/gui/mockfont.h"

// Every character 10 pixels wide, "O" included; no row height, as the
// fonts of the game answer.
class CTenPixelFont : public TTextMeasure
{
public:
    CString GetName() const override { return CString("ten"); }
    std::uint16_t GetHeight() const override { return 0; }
    int GetTextWidth(const CString& text) const override { return 10 * text.GetLength(); }
};
