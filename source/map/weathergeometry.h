#pragma once

#include "morvanelib/core/fixedpoint.h"

// Headings of the weather fronts are fractions of a full turn: 0 west,
// 0.25 north, 0.5 east, 0.75 south. All of it is fixed point, so that every
// machine turns its fronts alike.

// The angle of (x, y) in radians, -pi to pi, by the quick approximation of
// the arc tangent.
CFixedPoint FixedAtan2(CFixedPoint y, CFixedPoint x);
// The heading from the first map point to the second; the map wraps east
// to west, so the shorter way round is taken.
CFixedPoint GetBearing(int x1, int y1, int x2, int y2, int mapWidth);
// Whether the direction lies within width of the bearing. The window is
// wrapped at its own ends only, not on the direction's side.
bool IsInAngleWindow(CFixedPoint direction, CFixedPoint bearing, CFixedPoint width);
