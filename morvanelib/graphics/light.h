#pragma once

#include "morvanelib/graphics/devicetypes.h"

// A light of the scene. Its kinds and shadows come with the light types;
// so far a light is the device's record of it and whether it is on.
class CLight
{
public:
    virtual ~CLight() = default;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const CDeviceLight& GetRecord() const { return m_record; }
    CDeviceLight& GetRecord() { return m_record; }

private:
    CDeviceLight m_record;
    bool m_enabled = true;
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
