#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// Where a view-space ray from the eye first meets the sphere of the radius
// around the world matrix's point; 0 when it misses or the point lies
// behind the eye.
float GetSphereHitDistance(const glm::mat4& view, const glm::mat4& world, const glm::vec3& ray, float radius);
