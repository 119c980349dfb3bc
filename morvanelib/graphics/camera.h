#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/3dobject.h"

// The projection and view through which a pass looks. Matrices are GLM's
// (column vectors, depth 0 to 1); the view is left-handed, an orthographic
// projection right-handed with its planes at 40 and -40.
class CCamera : public C3dObject
{
public:
    CCamera(bool orthographic, float fieldOfView, float aspect, float nearPlane, float farPlane);

    // Width and height are used only by an orthographic projection.
    void SetProjection(bool orthographic, float width, float height);
    // Looks from the position towards the target, both moved by the
    // camera's world matrix, with the up vector as it is. An up vector along the view, or
    // zero, is replaced by y, or by z when y is along the view too.
    void UpdateView();

    void SetPosition(const glm::vec3& position) { m_position = position; }
    void SetTarget(const glm::vec3& target) { m_target = target; }
    void SetUp(const glm::vec3& up) { m_up = up; }
    const glm::vec3& GetPosition() const { return m_position; }
    const glm::vec3& GetTarget() const { return m_target; }

    bool IsOrthographic() const { return m_orthographic; }
    // An inactive camera's view takes no part in picking.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    const glm::mat4* GetProjectionMatrix() const { return &m_projection; }
    const glm::mat4* GetViewMatrix() const { return &m_view; }

private:
    float m_fieldOfView;
    float m_aspect;
    float m_nearPlane;
    float m_farPlane;
    bool m_orthographic;
    bool m_active = true;
    glm::mat4 m_projection{1.0f};
    glm::mat4 m_view{1.0f};
    glm::vec3 m_position{0.0f};
    glm::vec3 m_target{0.0f, 0.0f, 1.0f};
    glm::vec3 m_up{0.0f, 1.0f, 0.0f};
};

// Divides the plane (a, b, c, d) by the length of its normal (a, b, c).
void NormalizePlane(glm::vec4& plane);
