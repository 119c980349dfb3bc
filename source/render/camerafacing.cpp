/*
 * Takes the camera's orientation from the inverted view and puts the given position in its
 * translation.
 */
#include "source/render/camerafacing.h"

#include <glm/matrix.hpp>

glm::mat4 MakeCameraFacingMatrix(const glm::mat4& view, const glm::vec3& position)
{
    glm::mat4 facing = glm::inverse(view);
    for (int row = 0; row < 3; ++row)
        facing[row][3] = 0.0f;
    facing[3] = glm::vec4(position, 1.0f);
    return facing;
}
