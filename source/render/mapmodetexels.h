#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The texels of the map-mode, border-lookup and fog textures, as the CPU
// writes them: four bytes blue, green, red, alpha for the colour textures,
// one byte for the fog.

constexpr int kColorTextureSize = 256;
constexpr int kBorderLookupSize = 512;
constexpr int kBorderEntriesPerProvince = 14;
// The last id whose 14 entries all fit into the border lookup texture.
constexpr int kLastBorderLookupId = kBorderLookupSize * kBorderLookupSize / kBorderEntriesPerProvince - 1;
constexpr int kFogTextureWidth = 1024;
constexpr int kFogTextureHeight = 512;

using CTexelBytes = std::array<std::uint8_t, 4>;

// A province's ARGB colour as its texel shows it: brightened when selected
// in a map mode whose word is not 0; in mode word 0 green carries the
// selection and alpha is opaque.
CTexelBytes ProcessMapModeColor(std::uint32_t argb, bool selected, int mapModeWord);
// An ARGB word as blue, green, red, alpha.
CTexelBytes ToTexelBytes(std::uint32_t argb);
// The byte offset of the colour texel of a province id, row id / 256.
std::size_t GetColorTexelOffset(int provinceId);
// The byte offset of entry j of a province in the border lookup texture,
// row 0 on top.
std::size_t GetBorderTexelOffset(int provinceId, int entry);
// The colour of a neighbour entry of the border lookup.
std::uint32_t GetNeighbourEntryColor(bool sameController);
// The colour of a border key entry from the border manager's byte values.
std::uint32_t GetBorderKeyEntryColor(int valueA, int valueC, int valueD);

// Bilinear blend of four fog samples (0 hidden, 1 visible) as a texel byte.
std::uint8_t BlendFogSamples(int topLeft, int topRight, int bottomLeft, int bottomRight, float fx, float fy);
// The fog texture stretched over a map: sample(x, y) answers 0 or 1 for a
// map pixel inside the map.
template <typename TSample>
void FillFogTexels(std::vector<std::uint8_t>& texels, int mapWidth, int mapHeight, TSample sample)
{
    texels.resize(static_cast<std::size_t>(kFogTextureWidth) * kFogTextureHeight);
    const float sx = (1.0f / kFogTextureWidth) * static_cast<float>(mapWidth);
    const float sy = (1.0f / kFogTextureHeight) * static_cast<float>(mapHeight);
    const auto clampColumn = [mapWidth](float value) { return std::clamp(static_cast<int>(value), 0, mapWidth - 1); };
    const auto clampRow = [mapHeight](float value) { return std::clamp(static_cast<int>(value), 0, mapHeight - 1); };
    std::uint8_t* out = texels.data();
    for (int y = 0; y < kFogTextureHeight; ++y)
    {
        const float my = static_cast<float>(y) * sy;
        const float fy = my - static_cast<float>(static_cast<int>(my));
        const int r0 = clampRow(my + 0.5f);
        const int r1 = clampRow(my + 1.5f);
        for (int x = 0; x < kFogTextureWidth; ++x)
        {
            const float mx = static_cast<float>(x) * sx;
            const float fx = mx - static_cast<float>(static_cast<int>(mx));
            const int c0 = clampColumn(mx + 0.5f);
            const int c1 = clampColumn(mx + 1.5f);
            *out++ = BlendFogSamples(sample(c0, r0), sample(c1, r0), sample(c0, r1), sample(c1, r1), fx, fy);
        }
    }
}
