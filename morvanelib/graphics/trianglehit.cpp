/*
 * Solves for the hit point's two barycentric coordinates and its distance, leaving as soon as one
 * is out of range.
 */
#include "morvanelib/graphics/trianglehit.h"

#include <cmath>

#include <glm/geometric.hpp>

float IntersectTriangle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                        const glm::vec3& c)
{
    const glm::vec3 edge1 = b - a;
    const glm::vec3 edge2 = c - a;
    const glm::vec3 p = glm::cross(direction, edge2);
    const float determinant = glm::dot(edge1, p);
    // Near zero the ray is parallel to the plane. The sign is not tested, so both faces can be
    // hit.
    if (std::abs(determinant) < 1e-8f)
        return -1.0f;
    const glm::vec3 t = origin - a;
    const float u = glm::dot(t, p) / determinant;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const glm::vec3 q = glm::cross(t, edge1);
    const float v = glm::dot(direction, q) / determinant;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    // Measured in lengths of the direction vector, so only a unit direction gives true distance.
    const float distance = glm::dot(edge2, q) / determinant;
    return distance < 0.0f ? -1.0f : distance;
}
