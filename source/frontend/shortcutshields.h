#pragma once

#include <vector>

#include "morvanelib/core/point.h"

class CButton;
class CGui;

// Where a bookmark's nation shields stand: the first at the position below
// the screen's middle, moved left by half the row's width of offsets, each
// next one offset from the one before.
std::vector<CPoint<int>> PlaceShortcutShields(int count, CPoint<int> position, CPoint<int> offset, int width,
                                              int height);

// The layout's position type of the name; (0, 0) without one.
CPoint<int> FindPositionType(const CGui& gui, const char* name);

// A shown button of the layout's "shield" type at the screen point, with the
// country's shield; null without such a type.
CButton* CreateShortcutShield(CGui& gui, CPoint<int> place, int countryIndex);
