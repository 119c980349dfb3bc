#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "morvanelib/core/point.h"

class CMapCamera;

// The screen points of the box dragged from one map point to another: its
// corners on the map plane, the first again at the end, as the map camera
// shows them.
std::array<CPoint<int>, 5> ProjectDragOutline(const CMapCamera& camera, const glm::vec3& start, const glm::vec3& end);
