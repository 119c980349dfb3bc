/*
 * Sorts a pixel into a shore class by the low four bits of its coast byte and appends one vertex,
 * or two at the same place when a bit is set.
 */
#include "source/render/shorepixels.h"

namespace
{
// The class of the first coast bit found, in the order of the table.
struct CCoastBit
{
    std::uint8_t bit;
    int shoreClass;
    int side;
};

// Row order decides between several bits: 12 matches 8 first here, but 4 first in the inland
// table.
constexpr CCoastBit kShoreClasses[] = {{2, 4, 0}, {8, 3, 0}, {4, 2, 0}, {1, 1, 0}};
constexpr CCoastBit kInlandClasses[] = {{2, 1, -1}, {4, 3, -1}, {8, 2, 1}, {1, 4, 1}};

template <std::size_t N>
const CCoastBit* FindCoastBit(const CCoastBit (&table)[N], std::uint8_t coastByte)
{
    for (const CCoastBit& entry : table)
    {
        if (coastByte & entry.bit)
            return &entry;
    }
    return nullptr;
}
} // namespace

void AddShorePixel(std::vector<CShoreVertex>& vertices, int x, int y, std::uint8_t coastByte)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const CCoastBit* shore = FindCoastBit(kShoreClasses, coastByte);
    vertices.push_back({fx, fy, shore ? shore->shoreClass : 0, 0});
    // Both tables hold the same four bits, so a shore match ensures an inland one.
    if (const CCoastBit* inland = shore ? FindCoastBit(kInlandClasses, coastByte) : nullptr)
        vertices.push_back({fx, fy, inland->shoreClass, inland->side});
}
