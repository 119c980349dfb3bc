/*
 * Keeps a camera's eye, target and up vector and derives its view matrix and view volume from
 * them. The setters and movements change the current or base points and end in UpdateView, which
 * applies the world matrix. Neither the projection nor the frustum planes follow by themselves:
 * SetProjection rebuilds the first, and UpdateFrustum has to run after a change before
 * IsBoxOutsideFrustum gives current answers.
 */
#include "morvanelib/graphics/camera.h"

#include <glm/geometric.hpp>

#include "morvanelib/graphics/matrixoperations.h"

namespace
{
constexpr float kOrthographicNear = 40.0f;
constexpr float kOrthographicFar = -40.0f;

bool IsAlong(const glm::vec3& direction, const glm::vec3& up)
{
    const float scale = glm::length(direction) * glm::length(up);
    // The cross product's length is the product of both lengths times the sine of the angle, so
    // comparing it with scale tests the angle alone. A zero vector counts as along.
    return scale == 0.0f || glm::length(glm::cross(direction, up)) <= scale * 1e-6f;
}

// A look-at with an up vector along the view has no sideways axis.
glm::vec3 GetUsableUp(const glm::vec3& direction, const glm::vec3& up)
{
    if (!IsAlong(direction, up))
        return up;
    const glm::vec3 y(0.0f, 1.0f, 0.0f);
    return IsAlong(direction, y) ? glm::vec3(0.0f, 0.0f, 1.0f) : y;
}

glm::vec3 TransformPoint(const glm::vec3& point, const glm::mat4& matrix)
{
    glm::vec4 row(point, 1.0f);
    Vector4Transform(row, matrix);
    return glm::vec3(row);
}
} // namespace

CCamera::CCamera(bool orthographic, float a, float b, float nearPlane, float farPlane)
    : m_fieldOfView(a), m_aspect(b), m_nearPlane(nearPlane), m_farPlane(farPlane), m_orthographic(orthographic)
{
    m_projection = orthographic ? MatrixOrthoRH(a, b, nearPlane, farPlane)
                                : MatrixPerspectiveFovLH(a, b, nearPlane, farPlane);
    // Fills eye and target from the base points and builds the first view.
    CCamera::Translate(glm::vec3(0.0f));
}

void CCamera::Translate(const glm::vec3& offset)
{
    m_eye = m_baseEye + offset;
    m_target = m_baseTarget + offset;
    UpdateView();
}

void CCamera::SetProjection(bool orthographic, float width, float height)
{
    m_orthographic = orthographic;
    m_projection = orthographic ? MatrixOrthoRH(width, height, kOrthographicNear, kOrthographicFar)
                                : MatrixPerspectiveFovLH(m_fieldOfView, m_aspect, m_nearPlane, m_farPlane);
}

void CCamera::SetEye(const glm::vec3& eye)
{
    // Setting the base too makes later Translate, Zoom and LookAround calls start from this eye.
    m_baseEye = m_eye = eye;
    UpdateView();
}

void CCamera::SetTarget(const glm::vec3& target)
{
    m_baseTarget = m_target = target;
    UpdateView();
}

void CCamera::SetUp(const glm::vec3& up)
{
    m_up = up;
    UpdateView();
}

void CCamera::SetAspect(float aspect)
{
    m_aspect = aspect;
    UpdateView();
}

void CCamera::Zoom(float factor)
{
    // With the target at the origin and a base eye of (5, 0, 5), a factor of 2 puts the eye at
    // (10, 0, 10); 1 restores the base eye.
    m_eye = m_baseTarget + factor * (m_baseEye - m_baseTarget);
    UpdateView();
}

void CCamera::LookAround(const glm::vec2& angles)
{
    const glm::vec3 offset = m_baseTarget - m_baseEye;
    glm::vec4 turned;
    MatrixTimesColumn(turned, MatrixRotationYawPitchRoll(angles.x, angles.y, 0.0f), offset.x, offset.y, offset.z,
                      1.0f);
    m_target = m_eye + glm::vec3(turned);
    UpdateView();
}

// The frustum planes and the active flag are not copied, so call UpdateFrustum before testing
// boxes. UpdateView comes last because it reads the world matrix set just above.
void CCamera::CopyFrom(const CCamera& other)
{
    m_eye = other.m_eye;
    m_target = other.m_target;
    m_up = other.m_up;
    m_baseEye = other.m_baseEye;
    m_baseTarget = other.m_baseTarget;
    m_fieldOfView = other.m_fieldOfView;
    m_aspect = other.m_aspect;
    m_nearPlane = other.m_nearPlane;
    m_farPlane = other.m_farPlane;
    m_orthographic = other.m_orthographic;
    m_projection = other.m_projection;
    m_view = other.m_view;
    SetLocalMatrix(other.GetLocalMatrix());
    SetWorldMatrix(other.GetWorldMatrix());
    UpdateView();
}

void CCamera::UpdateView()
{
    const glm::vec3 eye = TransformPoint(m_eye, GetWorldMatrix());
    const glm::vec3 target = TransformPoint(m_target, GetWorldMatrix());
    m_view = MatrixLookAtLH(eye, target, GetUsableUp(target - eye, m_up));
}

// The normal must not be zero. (0, 0, 2, 6) becomes (0, 0, 1, 3).
void NormalizePlane(glm::vec4& plane)
{
    plane /= glm::length(glm::vec3(plane));
}

// The planes come straight from the rows of projection x view: a point is
// inside while -w <= x, y <= w and 0 <= z <= w in clip space.
void CCamera::UpdateFrustum()
{
    const glm::mat4 clip = m_projection * m_view;
    const auto row = [&clip](int index) { return glm::vec4(clip[0][index], clip[1][index], clip[2][index], clip[3][index]); };
    const glm::vec4 inward[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                 row(3) - row(1), row(2),          row(3) - row(2)};
    for (int index = 0; index < 6; ++index)
    {
        // The rows give planes that point inwards; the sign is turned because the box test expects
        // positive distances outside.
        m_frustum[index] = -inward[index];
        NormalizePlane(m_frustum[index]);
    }
}

// minimum must not exceed maximum on any axis. Until the first UpdateFrustum the planes are all
// zero and a box is reported as cut.
int CCamera::IsBoxOutsideFrustum(const glm::vec3& minimum, const glm::vec3& maximum) const
{
    int result = 0;
    for (const glm::vec4& plane : m_frustum)
    {
        const glm::vec3 normal(plane);
        const glm::vec3 nearest(normal.x > 0.0f ? minimum.x : maximum.x, normal.y > 0.0f ? minimum.y : maximum.y,
                                normal.z > 0.0f ? minimum.z : maximum.z);
        // If even the corner deepest inside is beyond the plane, the whole box is. For the normal
        // (1, 0, 0) and distance -10, x from 11 to 12 returns 1, while 8 to 12 is only cut.
        if (glm::dot(normal, nearest) + plane.w > 0.0f)
            return 1;
        const glm::vec3 farthest(normal.x > 0.0f ? maximum.x : minimum.x, normal.y > 0.0f ? maximum.y : minimum.y,
                                 normal.z > 0.0f ? maximum.z : minimum.z);
        // No return here, since a later plane may still put the box outside.
        if (glm::dot(normal, farthest) + plane.w >= 0.0f)
            result = 2;
    }
    return result;
}
