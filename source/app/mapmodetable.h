#pragma once

class CMapRenderingOptions;

// What each map mode hands to the renderer: the layers drawn, the mode word
// the renderer reads, its flag, and the number of its "mapmode_" button in
// the menu bar (0 for the modes that no button selects).
struct CMapModeRow
{
    int mapMode;
    int button;
    int layerMask;
    int word;
    bool flag;
};

constexpr int kPoliticalMapMode = 1;
constexpr int kObjectMapMode = 13;
constexpr int kMapMode14 = 14;
constexpr int kMapModeButtonCount = 13;

// The row of a map mode; the row of map mode 0 for a number without one.
const CMapModeRow& FindMapModeRow(int mapMode);
// Hands the row's layers, word and flag to the renderer's options.
void ApplyMapModeRow(const CMapModeRow& row, CMapRenderingOptions& options);
