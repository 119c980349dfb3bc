/*
 * Sets up a camera for a viewport and derives the world-space planes that bound what it sees. The
 * constructor fills the camera first and updates the planes last, because they come from the
 * finished matrices. The planes are a snapshot: after a change to the camera they stay as they
 * were until the update is called again.
 */
#include "morvanelib/graphics/cameraview.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace
{
// Corners of the clip box: depth 0 first, then depth 1.
const glm::vec3 kClipCorners[8] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                   {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};

// Three corners per plane; their order sets which side the normal faces.
const int kPlaneCorners[CCameraView::kPlaneCount][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4},
                                                        {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};

// With d as minus the dot product of normal and a, points on the plane give 0 and others their
// signed distance. The three points must not lie on one line, or the normal has no length.
glm::vec4 PlaneFromPoints(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    return glm::vec4(normal, -glm::dot(normal, a));
}
} // namespace

CCameraView::CCameraView(const CViewport& viewport, int pickObjects, bool orthographic, float fieldOfView,
                         float aspect, float nearPlane, float farPlane, const glm::vec3& eye, const glm::vec3& lookAt,
                         const glm::vec3& up)
    : viewport(viewport), pickObjects(pickObjects), camera(orthographic, fieldOfView, aspect, nearPlane, farPlane),
      orthographic(orthographic)
{
    camera.SetProjection(orthographic, static_cast<float>(viewport.width), static_cast<float>(viewport.height));
    camera.SetEye(eye);
    camera.SetTarget(lookAt);
    camera.SetUp(up);
    UpdateFrustumPlanes(*this);
}

void UpdateFrustumPlanes(CCameraView& view)
{
    const glm::mat4 toWorld = glm::inverse(*view.camera.GetProjectionMatrix() * *view.camera.GetViewMatrix());
    glm::vec3 corners[8];
    for (int index = 0; index < 8; ++index)
    {
        const glm::vec4 corner = toWorld * glm::vec4(kClipCorners[index], 1.0f);
        // Under a perspective projection w is not 1 here, so the division is what yields the world
        // position.
        corners[index] = glm::vec3(corner) / corner.w;
    }
    for (int plane = 0; plane < CCameraView::kPlaneCount; ++plane)
    {
        const int* points = kPlaneCorners[plane];
        view.frustumPlanes[plane] = PlaneFromPoints(corners[points[0]], corners[points[1]], corners[points[2]]);
    }
}
