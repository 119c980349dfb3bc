#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/devicetypes.h"

class CCamera;

// A light of the scene: the device's record of it, whether it is on, and
// the view and projection it casts shadows with.
class CLight
{
public:
    virtual ~CLight() = default;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const CDeviceLight& GetRecord() const { return m_record; }
    CDeviceLight& GetRecord() { return m_record; }

    // Looks along the light's direction at the camera's target from the
    // offset's length away, over a square covering the camera's view at its
    // target, widened by the scale on every side.
    void PrepareShadow(const CCamera& camera, const glm::vec3& offset, float scale);
    const glm::mat4& GetShadowView() const { return m_shadowView; }
    const glm::mat4& GetShadowProjection() const { return m_shadowProjection; }

private:
    static float GetViewFootprint(const CCamera& camera);

    CDeviceLight m_record;
    bool m_enabled = true;
    glm::mat4 m_shadowView{1.0f};
    glm::mat4 m_shadowProjection{1.0f};
};

// The eight light slots of a graphics device.
class TLightDevice
{
public:
    static constexpr int LIGHT_SLOTS = kLightCount;

    virtual ~TLightDevice() = default;
    virtual void SetLight(int index, const CDeviceLight& light) = 0;
    virtual void LightEnable(int index, bool enabled) = 0;
};
