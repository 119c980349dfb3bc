#include "morvanelib/graphics/camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace
{
constexpr float kOrthographicNear = 40.0f;
constexpr float kOrthographicFar = -40.0f;

bool IsAlong(const glm::vec3& direction, const glm::vec3& up)
{
    const float scale = glm::length(direction) * glm::length(up);
    return scale == 0.0f || glm::length(glm::cross(direction, up)) <= scale * 1e-6f;
}

glm::vec3 GetUsableUp(const glm::vec3& direction, const glm::vec3& up)
{
    if (!IsAlong(direction, up))
        return up;
    const glm::vec3 y(0.0f, 1.0f, 0.0f);
    return IsAlong(direction, y) ? glm::vec3(0.0f, 0.0f, 1.0f) : y;
}
} // namespace

CCamera::CCamera(bool orthographic, float fieldOfView, float aspect, float nearPlane, float farPlane)
    : m_fieldOfView(fieldOfView), m_aspect(aspect), m_nearPlane(nearPlane), m_farPlane(farPlane),
      m_orthographic(orthographic)
{
}

void CCamera::SetProjection(bool orthographic, float width, float height)
{
    m_orthographic = orthographic;
    if (orthographic)
        m_projection = glm::orthoRH_ZO(-width / 2.0f, width / 2.0f, -height / 2.0f, height / 2.0f, kOrthographicNear,
                                       kOrthographicFar);
    else
        m_projection = glm::perspectiveLH_ZO(m_fieldOfView, m_aspect, m_nearPlane, m_farPlane);
}

void CCamera::UpdateView()
{
    const glm::vec3 eye(GetWorldMatrix() * glm::vec4(m_position, 1.0f));
    const glm::vec3 target(GetWorldMatrix() * glm::vec4(m_target, 1.0f));
    m_view = glm::lookAtLH(eye, target, GetUsableUp(target - eye, m_up));
}

void NormalizePlane(glm::vec4& plane)
{
    plane /= glm::length(glm::vec3(plane));
}
