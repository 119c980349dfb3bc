#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct CBounds;

// The byte values a border key's pieces give the border lookup.
struct CBorderKeyValues
{
    int a = 0;
    int c = 0;
    int d = 0;
};

// Stands in for the border manager until it comes: its per-frame tick and
// its update of the dynamic border cells do nothing, it knows no border key,
// and its border bitmap is all zero unless one is set.
class CBorderManager
{
public:
    void Tick() {}
    void UpdateDynamicBorders(int, const std::vector<CBounds>&, bool) {}
    // Until the border pieces come, no key is known.
    CBorderKeyValues GetKeyValues(const std::pair<int, int>&) const { return {}; }

    // (map width + 1) x (map height + 1) words, row by row.
    void SetBitmap(int width, std::vector<std::uint32_t> words)
    {
        m_width = width;
        m_bitmap = std::move(words);
    }
    // 8 x the first, respectively the fourth, byte of the word at the
    // pixel; 0 outside the bitmap.
    std::uint8_t GetBorderCodeLow(int x, int y) const { return static_cast<std::uint8_t>(Word(x, y) * 8); }
    std::uint8_t GetBorderCodeHigh(int x, int y) const { return static_cast<std::uint8_t>((Word(x, y) >> 24) * 8); }

private:
    std::uint32_t Word(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width)
            return 0;
        const std::size_t at = static_cast<std::size_t>(y) * m_width + x;
        return at < m_bitmap.size() ? m_bitmap[at] : 0;
    }

    int m_width = 0;
    std::vector<std::uint32_t> m_bitmap;
};
