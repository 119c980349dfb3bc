#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The world matrix of a plate that always faces the camera: the inverse of
// the view with its fourth column (0, 0, 0, 1) and the position as its
// translation.
glm::mat4 MakeCameraFacingMatrix(const glm::mat4& view, const glm::vec3& position);
