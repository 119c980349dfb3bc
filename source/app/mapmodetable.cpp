/*
 * Finds a map mode's renderer settings in a fixed table and writes them into the rendering
 * options.
 */
#include "source/app/mapmodetable.h"

#include "source/map/maprenderingoptions.h"

namespace
{

// Rows are found by their first number, not by position: mode 11 stands third. The first row must
// remain mode 0, because the search falls back to it.
constexpr CMapModeRow kRows[] = {
    {0, 1, 0xffff, 0, false},   {1, 2, 0xffbe, 2, false},   {11, 3, 0xffbb, 0, false}, {6, 4, 0xffba, 12, false},
    {12, 5, 0xffbe, 2, false},  {2, 6, 0xffba, 6, false},   {3, 7, 0xffba, 8, false},  {4, 8, 0xffba, 9, false},
    {5, 9, 0xffba, 9, false},   {7, 10, 0xffba, 13, false}, {8, 11, 0xffba, 14, false}, {9, 12, 0xffba, 15, false},
    {10, 13, 0xffaa, 18, true}, {13, 0, 0xffba, 11, false}, {14, 0, 0xffba, 16, false},
};

} // namespace

const CMapModeRow& FindMapModeRow(int mapMode)
{
    for (const CMapModeRow& row : kRows) {
        if (row.mapMode == mapMode)
            return row;
    }
    return kRows[0];
}

void ApplyMapModeRow(const CMapModeRow& row, CMapRenderingOptions& options)
{
    options.SetLayerMask(row.layerMask);
    options.SetMapMode(row.word);
    options.SetMapModeFlag(row.flag);
}
