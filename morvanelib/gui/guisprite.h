#pragma once

#include "morvanelib/core/point.h"

class C2dObject;
class CGraphics;

// The size a widget's 2D object covers in pixels: a sprite's frame, else the
// object's own extent.
CPoint<int> GetPixelSize(const C2dObject* object);
// Puts the object's top left corner at the point, in pixels from its
// parent's origin (the screen's top left for the root), y down.
void PlaceAt(C2dObject* object, int x, int y);
// A bare container of the screen's size under the parent (the graphics
// root when null); the caller removes it through the graphics object.
C2dObject* CreateContainer(CGraphics* graphics, C2dObject* parent);
// Moves a container so that what hangs under it is offset by (x, y) pixels.
void OffsetContainer(C2dObject* container, int x, int y);
// The margins of the object's picture that are not drawn.
void SetClipMargins(C2dObject* object, int right, int bottom, int left, int top);
