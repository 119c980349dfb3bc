#include "morvanelib/graphics/light.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "morvanelib/graphics/camera.h"

void CLight::PrepareShadow(const CCamera& camera, const glm::vec3& offset, float scale)
{
    const glm::vec3 target = camera.GetTarget();
    const float distance = glm::length(offset);
    glm::vec3 direction = m_record.direction;
    if (glm::length(direction) == 0.0f)
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
    direction = glm::normalize(direction);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    m_shadowView = glm::lookAtLH(target - direction * distance, target, up);
    const float extent = GetViewFootprint(camera) + scale;
    m_shadowProjection = glm::orthoLH_ZO(-extent, extent, -extent, extent, 0.1f, distance * 2.0f);
}

// Half the width of what a perspective camera sees at its target: the
// shadow map must hold the casters of the whole view, however far the
// camera stands.
float CLight::GetViewFootprint(const CCamera& camera)
{
    if (camera.IsOrthographic())
        return 0.0f;
    const glm::mat4& projection = *camera.GetProjectionMatrix();
    const float across = std::max(1.0f / projection[0][0], 1.0f / projection[1][1]);
    return glm::length(camera.GetTarget() - camera.GetEye()) * across;
}
