#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CBorderRaster;

// Bytes of a border cell: the border shape, the fog shade, the country
// border bits and the river code.
enum EBorderCellByte
{
    kCellShape = 0,
    kCellShade = 1,
    kCellCountry = 2,
    kCellRiver = 3,
    kCellBytes = 4,
};

// One four-byte cell per pixel corner of a w x h raster: (w + 1) x (h + 1)
// cells, row by row.
struct CBorderCells
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::size_t Offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * width + x) * kCellBytes;
    }
    std::uint8_t* At(int x, int y) { return &bytes[Offset(x, y)]; }
    const std::uint8_t* At(int x, int y) const { return &bytes[Offset(x, y)]; }
};

// A corner's four side pixels: the direction bit a border towards it sets,
// the bit the neighbouring corner on that side answers with, and the line
// bits of the side pixel that already carry a river there.
struct CBorderSide
{
    int dx;
    int dy;
    int bit;
    int opposite;
    int riverLines;
};
inline constexpr CBorderSide kBorderSides[] = {
    {1, 0, 1, 2, 2 | 4 | 8},
    {-1, 0, 2, 1, 1 | 2 | 8},
    {0, 1, 4, 8, 2 | 8},
    {0, -1, 8, 4, 1 | 2 | 4 | 8},
};

// A river line along the corner's pixel: the border bits it meets and,
// for each, the bit it keeps only where the neighbouring corner answers.
struct CLineRule
{
    int borderBits;
    int line;
    struct
    {
        int bit;
        int dx;
        int dy;
        int need;
    } keeps[2];
};
inline constexpr CLineRule kLineRules[] = {
    {1 | 4, 1, {{4, 0, 1, 8}, {1, 1, 0, 2}}},
    {2 | 8, 2, {{8, 0, -1, 4}, {2, -1, 0, 1}}},
    {1 | 8, 8, {{8, 0, -1, 4}, {1, 1, 0, 2}}},
    {2 | 4, 4, {{4, 0, 1, 8}, {2, -1, 0, 1}}},
};

// Cell shades: clear land, what fog takes for a hidden centre and for each
// hidden side, and a cell where too few pixels belong to a province.
inline constexpr std::uint8_t kShadeClear = 64;
inline constexpr std::uint8_t kShadeFoggedCentre = 40;
inline constexpr std::uint8_t kShadeFoggedSide = 10;
inline constexpr std::uint8_t kShadeUnmapped = 255;
inline constexpr int kUnmappedPixels = 3;

// The provinces of the pixel at (x, y) and of its four side pixels, in
// the order of kBorderSides.
struct CCornerProvinces
{
    int centre;
    std::array<int, 4> sides;
};
CCornerProvinces ReadCornerProvinces(const CBorderRaster& raster, int x, int y);

// Of the five pixels, those without a province.
int CountMissingPixels(const CBorderRaster& raster, const CCornerProvinces& corner);
int CountMissingPixels(const CBorderRaster& raster, int x, int y);

// The static cells: province and region borders, their turns, where they
// meet river lines, and the fog shade, which is written only while a game
// runs (64 otherwise).
CBorderCells FillBorderCells(const CBorderRaster& raster, bool gameRunning);
