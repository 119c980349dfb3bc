#pragma once

#include <array>

#include "morvanelib/tokens/color.h"

// An inline colour code of displayed texts: the character that selects a
// colour. A new entry's colour is white.
struct CColorCode
{
    int code = 0;
    CColor color;
};

// The colour codes of the whole program, shared by every bitmap font: the
// fonts' "colorcodes" blocks append their entries in reading order and nothing
// is ever removed.
class CColorCodeTable
{
public:
    static constexpr int kCapacity = 256;

    // False, and the table unchanged, when it is full.
    bool Add(int code, const CColor& color);
    // The colour of the first entry of that code, or null.
    const CColor* Find(int code) const;
    int GetCount() const { return m_count; }

private:
    std::array<CColorCode, kCapacity> m_entries;
    int m_count = 0;
};

// Made empty on first use.
CColorCodeTable& GetColorCodeTable();
void DestroyColorCodeTable();
