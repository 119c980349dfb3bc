#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/devicetypes.h"

// Where a camera's picture goes on the screen, with the planes of what the
// camera sees.
struct CCameraView
{
    enum EPlane
    {
        kNear,
        kFar,
        kLeft,
        kRight,
        kTop,
        kBottom,
        kPlaneCount,
    };

    // The camera looks from the eye at the look-at point; its projection
    // takes the viewport's size.
    CCameraView(const CViewport& viewport, int pickObjects, bool orthographic, float fieldOfView, float aspect,
                float nearPlane, float farPlane, const glm::vec3& eye, const glm::vec3& lookAt, const glm::vec3& up);

    CViewport viewport;
    int pickObjects;
    CCamera camera;
    bool orthographic;
    std::vector<std::uint32_t> extraValues;
    // Planes (a, b, c, d) with a x + b y + c z + d = 0, in EPlane order.
    glm::vec4 frustumPlanes[kPlaneCount];
};

// Recomputes the six planes from the camera's current matrices.
void UpdateFrustumPlanes(CCameraView& view);
