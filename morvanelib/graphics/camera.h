#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/3dobject.h"

// A render object that turns an eye, a target and an up vector into a
// left-handed view matrix, moved with the camera's own world matrix, and
// keeps a projection (depth 0 to 1). Translate, Zoom and LookAround start
// from the base eye and target, so repeating them does not accumulate.
class CCamera : public C3dObject
{
public:
    // Perspective: a and b are the vertical field of view and the aspect;
    // orthographic: the view's width and height.
    CCamera(bool orthographic, float a, float b, float nearPlane, float farPlane);

    void Translate(const glm::vec3& offset) override;

    const glm::mat4* GetViewMatrix() const { return &m_view; }
    const glm::mat4* GetProjectionMatrix() const { return &m_projection; }
    // Orthographic: the planes at 40 and -40 with the given size;
    // perspective: the stored field of view, aspect and planes.
    virtual void SetProjection(bool orthographic, float width, float height);
    virtual void SetEye(const glm::vec3& eye);
    virtual void SetTarget(const glm::vec3& target);
    virtual void SetUp(const glm::vec3& up);
    // The projection is not rebuilt.
    virtual void SetAspect(float aspect);
    // The eye on the line from the base target through the base eye, at
    // the factor of their distance.
    virtual void Zoom(float factor);
    // Turns the base view direction by yaw and pitch from the eye.
    virtual void LookAround(const glm::vec2& angles);

    void CopyFrom(const CCamera& other);
    // Rebuilds the view matrix. An up vector along the view, or zero, is
    // replaced by y, or by z when y is along the view too.
    void UpdateView();

    // The six planes of the view volume from the view and projection now,
    // normals pointing out of the volume.
    void UpdateFrustum();
    // Against the planes of the last UpdateFrustum: 0 inside, 1 outside, 2
    // cut by a plane.
    int IsBoxOutsideFrustum(const glm::vec3& minimum, const glm::vec3& maximum) const;
    // Plane i as (normal, distance): a point p is outside when
    // dot(normal, p) + distance > 0.
    const glm::vec4& GetFrustumPlane(int index) const { return m_frustum[index]; }

    const glm::vec3& GetEye() const { return m_eye; }
    const glm::vec3& GetTarget() const { return m_target; }
    const glm::vec3& GetUp() const { return m_up; }
    bool IsOrthographic() const { return m_orthographic; }
    // An inactive camera's view takes no part in picking.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

private:
    glm::vec3 m_eye{5.0f, 0.0f, 5.0f};
    glm::vec3 m_target{0.0f};
    glm::vec3 m_up{0.0f, 1.0f, 0.0f};
    glm::vec3 m_baseEye{5.0f, 0.0f, 5.0f};
    glm::vec3 m_baseTarget{0.0f};
    float m_fieldOfView;
    float m_aspect;
    float m_nearPlane;
    float m_farPlane;
    bool m_orthographic;
    bool m_active = true;
    glm::mat4 m_projection{1.0f};
    glm::mat4 m_view{1.0f};
    glm::vec4 m_frustum[6]{};
};

// Divides the plane (a, b, c, d) by the length of its normal (a, b, c).
void NormalizePlane(glm::vec4& plane);
