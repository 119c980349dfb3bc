#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

// What map picking needs of the camera: view and projection matrices (column
// vectors, depth 0 to 1 at the near and far planes), the viewport (x, y,
// width, height in pixels, y growing downwards as the mouse reports it) and
// the map scroll offset in map pixels.
struct CMapCamera
{
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 viewport{0.0f};
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
