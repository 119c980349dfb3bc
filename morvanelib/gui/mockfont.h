#pragma once

#include <cstdint>

#include "morvanelib/core/string.h"

// The measuring interface of the text layout.
class TTextMeasure
{
public:
    virtual ~TTextMeasure() = default;
    virtual CString GetName() const = 0;
    virtual std::uint16_t GetHeight() const = 0;
    virtual int GetTextWidth(const CString& text) const = 0;
};

// A font of fixed metrics that needs no graphics device: every byte is 16
// pixels wide, spaces and line breaks too, and every line 16 high.
class CMockFont : public TTextMeasure
{
public:
    static constexpr int kCellSize = 16;

    CString GetName() const override { return CString("Mock GUI Fixed 16x16 Default Format"); }
    std::uint16_t GetHeight() const override { return kCellSize; }
    int GetTextWidth(const CString& text) const override { return kCellSize * text.GetLength(); }
};
