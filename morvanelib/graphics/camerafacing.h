#pragma once

#include <optional>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The world matrix of a plate that always faces the camera: the inverse of
// the view with its fourth column (0, 0, 0, 1) and the position as its
// translation.
glm::mat4 MakeCameraFacingMatrix(const glm::mat4& view, const glm::vec3& position);

// A rectangle of the screen in pixels, y growing downwards.
struct CScreenRect
{
    float left;
    float top;
    float right;
    float bottom;

    // Strictly inside: a point on the border is outside.
    bool ContainsInside(float x, float y) const { return x > left && x < right && y > top && y < bottom; }
    // How far the point lies from the left and top edges, 0 to 1 inside.
    float GetShareX(float x) const { return (x - left) / (right - left); }
    float GetShareY(float y) const { return (y - top) / (bottom - top); }
};

// Where a camera-facing plate of those half sizes, standing at the
// position, lies on a screen of that size; none when a corner is at the eye.
std::optional<CScreenRect> ProjectCameraFacingPlate(const glm::mat4& view, const glm::mat4& projection,
                                                    const glm::vec3& position, float halfWidth, float halfHeight,
                                                    std::pair<int, int> screenSize);
