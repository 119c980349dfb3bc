/*
 * Projects the sphere's centre onto the ray and steps back to the surface.
 */
#include "morvanelib/graphics/spherehit.h"

#include <cmath>

#include <glm/geometric.hpp>

float GetSphereHitDistance(const glm::mat4& view, const glm::mat4& world, const glm::vec3& ray, float radius)
{
    const glm::vec3 centre(view * world[3]);
    const glm::vec3 direction = glm::normalize(ray);
    const float along = glm::dot(centre, direction);
    const float apart = glm::length(centre - direction * along);
    if (along <= 0.0f || apart > radius)
        return 0.0f;
    // Steps back half the chord: along 10, radius 5, apart 3 give 10 - 4 = 6.
    return along - std::sqrt(radius * radius - apart * apart);
}
