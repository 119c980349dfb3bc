/*
 * Decides whether a model can be seen by testing its bounds against the six planes of the view
 * volume in world space. AreBoundsInView builds the planes once, rejects on the sphere first and
 * then on the box. A true result means that no single plane excludes the bounds, so something just
 * past a corner of the volume can still pass.
 */
#include "morvanelib/graphics/boundsinview.h"

#include <array>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace
{
// The six planes with inside points at positive distance, normalised, in
// the depth range the cameras' projections use (0 to 1).
std::array<glm::vec4, 6> GetInwardPlanes(const glm::mat4& clip)
{
    const auto row = [&clip](int index) { return glm::vec4(clip[0][index], clip[1][index], clip[2][index], clip[3][index]); };
    std::array<glm::vec4, 6> planes{row(2),          row(3) - row(2), row(3) + row(0),
                                    row(3) - row(0), row(3) - row(1), row(3) + row(1)};
    // Without unit normals the distances would not be in world units and could not be compared
    // with the sphere's radius.
    for (glm::vec4& plane : planes)
        plane /= glm::length(glm::vec3(plane));
    return planes;
}

float GetDistance(const glm::vec4& plane, const glm::vec3& point)
{
    return glm::dot(glm::vec3(plane), point) + plane.w;
}
} // namespace

bool AreBoundsInView(const CModelBounds& bounds, const glm::mat4& world, const glm::mat4& view,
                     const glm::mat4& projection)
{
    const std::array<glm::vec4, 6> planes = GetInwardPlanes(projection * view);
    const glm::vec3 centre(world * glm::vec4(bounds.sphereCentre, 1.0f));
    for (const glm::vec4& plane : planes)
    {
        if (GetDistance(plane, centre) < -bounds.sphereRadius)
            return false;
    }
    const glm::vec3 first(world * glm::vec4(bounds.boxMin, 1.0f));
    const glm::vec3 second(world * glm::vec4(bounds.boxMax, 1.0f));
    // The world matrix can mirror an axis, turning 1 and 3 into -1 and -3, so low and high are
    // sorted again.
    const glm::vec3 low = glm::min(first, second);
    const glm::vec3 high = glm::max(first, second);
    for (const glm::vec4& plane : planes)
    {
        // The corner farthest along the plane's normal decides.
        const glm::vec3 farthest(plane.x > 0.0f ? high.x : low.x, plane.y > 0.0f ? high.y : low.y,
                                 plane.z > 0.0f ? high.z : low.z);
        if (GetDistance(plane, farthest) <= 0.0f)
            return false;
    }
    return true;
}
