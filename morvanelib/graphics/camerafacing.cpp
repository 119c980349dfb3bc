/*
 * Turns the inverse of the view into a plate's world matrix, then carries two opposite plate
 * corners through that matrix, the view and the projection to get a pixel rectangle.
 */
#include "morvanelib/graphics/camerafacing.h"

#include <glm/matrix.hpp>

glm::mat4 MakeCameraFacingMatrix(const glm::mat4& view, const glm::vec3& position)
{
    glm::mat4 facing = glm::inverse(view);
    for (int row = 0; row < 3; ++row)
        facing[row][3] = 0.0f;
    facing[3] = glm::vec4(position, 1.0f);
    return facing;
}

std::optional<CScreenRect> ProjectCameraFacingPlate(const glm::mat4& view, const glm::mat4& projection,
                                                    const glm::vec3& position, float halfWidth, float halfHeight,
                                                    std::pair<int, int> screenSize)
{
    const glm::mat4 toClip = projection * view * MakeCameraFacingMatrix(view, position);
    glm::vec4 low = toClip * glm::vec4(-halfWidth, -halfHeight, 0.0f, 1.0f);
    glm::vec4 high = toClip * glm::vec4(halfWidth, halfHeight, 0.0f, 1.0f);
    // Tested before the divisions below, since w is the divisor.
    if (low.w == 0.0f || high.w == 0.0f)
        return std::nullopt;
    low /= low.w;
    high /= high.w;
    const auto width = static_cast<float>(screenSize.first);
    const auto height = static_cast<float>(screenSize.second);
    // Clip y grows upwards, so the high corner gives the top edge: with a height of 600, y 0.5
    // becomes 150.
    return CScreenRect{(low.x + 1.0f) * width / 2.0f, (1.0f - high.y) * height / 2.0f, (high.x + 1.0f) * width / 2.0f,
                       (1.0f - low.y) * height / 2.0f};
}
