#pragma once

#include "morvanelib/core/string.h"

// The world map's drawing, as far as the game state reaches it. Stands for
// the map renderer until it comes: there are no colours to set yet.
class CGraphicalMap
{
public:
    // Every province in its owner's colour, and its occupier's beside it.
    void SetPoliticalColors() {}
    // Hands the colour table to the map texture.
    void ApplyMapModeColors() {}
    // Writes the province's name anew at its place.
    void RefreshProvinceText(int) {}
    // Floats the text over the province, towards the attacker's or the
    // defender's corner.
    void ShowFloatingText(int, const CString&, bool) {}
};
