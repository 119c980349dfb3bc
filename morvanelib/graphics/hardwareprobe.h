#pragma once

#include <cstdint>
#include <vector>

#include "morvanelib/core/string.h"

// What a card can do, as the device reports it.
struct CDeviceCapabilities
{
    bool hardwareTransformAndLighting = false;
    int maxAnisotropy = 0;
    int maxSimultaneousTextures = 0;
    int maxVertexBlendMatrices = 0;
    int maxVertexBlendMatrixIndex = 0;
    int maxTextureBlendStages = 0;
    // Major x 256 + minor.
    int vertexShaderVersion = 0;
    int pixelShaderVersion = 0;
};

// Who made the card and its driver.
struct CAdapterIdentifier
{
    CString description;
    CString driver;
    std::uint32_t driverVersionHigh = 0;
    std::uint32_t driverVersionLow = 0;
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::uint32_t subSysId = 0;
    std::uint32_t revision = 0;
    // In registry form: braces and hyphens.
    CString deviceIdentifier;
};

// Everything the probe found out about the graphics card.
struct CHardwareReport
{
    // 0 when the card does not tell.
    std::int64_t videoMemoryBytes = 0;
    // Descriptions, one per adapter.
    std::vector<CString> adapters;
    // Quality levels per sample count 2 to 16 (index 0 for 2 samples); 0
    // when the count is not supported.
    int multisampleQualityLevels[15] = {};
    bool hardwareDevice = false;
    bool softwareDevice = false;
    CDeviceCapabilities capabilities;
    CAdapterIdentifier identifier;
    // The card offers instancing below shader model 3.0.
    bool instancingFormat = false;
};

// Finds out what the graphics card can do before the program's window exists.
class THardwareProbe
{
public:
    virtual ~THardwareProbe() = default;
    virtual CHardwareReport Probe() = 0;
    // Tells the player that no device can be made and ends the program.
    virtual void EndProgram(const CString& message) = 0;
};

// A card of fixed abilities, for tests and programs without a display: 256
// MiB, one adapter, 2, 4 and 8 samples, a hardware device with shader model
// 3.0 and anisotropy 16. It records the end of the program instead.
class CFixedHardwareProbe : public THardwareProbe
{
public:
    CFixedHardwareProbe();

    CHardwareReport Probe() override { return m_report; }
    void EndProgram(const CString& message) override { m_endMessages.push_back(message); }

    CHardwareReport m_report;
    std::vector<CString> m_endMessages;
};
