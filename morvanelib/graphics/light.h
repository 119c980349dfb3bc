#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// What a device needs to light with one light.
struct CLightRecord
{
    enum EType
    {
        TYPE_POINT = 1,
        TYPE_SPOT = 2,
        TYPE_DIRECTIONAL = 3,
    };
    int m_type = TYPE_DIRECTIONAL;
    glm::vec4 m_diffuse{1.0f};
    glm::vec4 m_specular{0.0f};
    glm::vec4 m_ambient{0.0f};
    glm::vec3 m_position{0.0f};
    glm::vec3 m_direction{0.0f, 0.0f, 1.0f};
    float m_range = 0.0f;
};

// A light of the scene. Its kinds and shadows come with the light types;
// so far a light is its record and whether it is on.
class CLight
{
public:
    virtual ~CLight() = default;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const CLightRecord& GetRecord() const { return m_record; }
    CLightRecord& GetRecord() { return m_record; }

private:
    CLightRecord m_record;
    bool m_enabled = true;
};

// The eight light slots of a graphics device.
class TLightDevice
{
public:
    static constexpr int LIGHT_SLOTS = 8;

    virtual ~TLightDevice() = default;
    virtual void SetLight(int index, const CLightRecord& record) = 0;
    virtual void LightEnable(int index, bool enabled) = 0;
};
