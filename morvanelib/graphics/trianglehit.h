#pragma once

#include <glm/vec3.hpp>

// The distance along the ray to the triangle (a, b, c), or -1 when the ray
// misses it or runs along its plane.
float IntersectTriangle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                        const glm::vec3& c);
