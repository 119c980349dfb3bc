#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

// What map picking and the map renderer need of the camera: view and
// projection matrices (column vectors, depth 0 to 1 at the near and far
// planes), the viewport (x, y, width, height in pixels, y growing downwards
// as the mouse reports it), the camera's map position in map pixels (the
// scene is drawn around it) and its height above the map.
struct CMapCamera
{
    static constexpr float kMinHeight = 50.0f;
    static constexpr float kMaxHeight = 1000.0f;

    float GetHeight() const { return height; }
    float GetMinHeight() const { return kMinHeight; }
    float GetMaxHeight() const { return kMaxHeight; }
    // The map pixels the view spans at this height.
    float GetViewWidth() const { return height / (kMaxHeight - kMinHeight) * 1230.0f + 70.0f; }
    float GetViewHeight() const { return height / (kMaxHeight - kMinHeight) * 820.0f + 80.0f; }

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 viewport{0.0f};
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float height = kMaxHeight;
};

// The point of the map plane y = 0 under the screen point, relative to the
// camera: the ray from the near to the far plane meets it. Empty for a ray
// parallel to the plane.
std::optional<glm::vec2> PickCameraPlane(const glm::mat4& view, const glm::mat4& projection, const glm::vec4& viewport,
                                         glm::vec2 screen);
