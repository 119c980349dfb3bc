#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// A model's bounding volumes in its own space.
struct CModelBounds
{
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    glm::vec3 sphereCentre{0.0f};
    float sphereRadius = 0.0f;
};

// Whether the bounds, placed by the world matrix, reach into the view volume
// of the view and projection: the sphere first, then the box's corners.
bool AreBoundsInView(const CModelBounds& bounds, const glm::mat4& world, const glm::mat4& view,
                     const glm::mat4& projection);
