#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "morvanelib/core/point.h"

class CMapCamera;

// The screen points of the box dragged from one map point to another: its
// corners on the map plane, the first again at the end, as the map camera
// shows them.
std::array<CPoint<int>, 5> ProjectDragOutline(const CMapCamera& camera, const glm::vec3& start, const glm::vec3& end);

// Whether the pointer, now over the map point, has gone far enough from
// where the left button went down to draw a box rather than click: the
// idler's threshold, over all three coordinates.
bool IsDragPastThreshold(const glm::vec3& start, const glm::vec3& now);
