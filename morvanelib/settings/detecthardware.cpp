/*
 * Turns a probe's report of the graphics hardware into settings and logs what was found.
 * DetectHardware probes and applies in one go; ApplyHardwareReport settles the adapter and the
 * multisampling count first, then the kind of vertex processing, and only then the device's
 * capabilities. Without a usable device it ends the program through the probe and leaves the
 * capability settings untouched.
 */
#include <algorithm>

#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/hardwareprobe.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/settings/graphicssettings.h"

namespace
{
// Assumed when the card does not tell its memory.
constexpr std::int64_t kAssumedVideoMemory = 134217728;
// The major version is in the high byte and the minor one in the low byte, as ReportShader prints
// them: 0x300 is 3.0.
constexpr int kShaderModel3 = 0x300;

// The line comes in as an argument because __LINE__ written in here would give this function's
// place instead of the caller's.
CLogStream Report(int line)
{
    return CLogStream(__FILE__, line, LOG_KERNEL_RELEASE);
}

void ReportIdentifier(const CAdapterIdentifier& identifier)
{
    Report(__LINE__) << "Graphics device: " << identifier.description << "\n";
    Report(__LINE__) << "Graphics driver: " << identifier.driver << "\n";
    Report(__LINE__) << " Driver version: " << (identifier.driverVersionLow & 0xFFFF) << "\n";
    Report(__LINE__) << "\n\n\nDumping all gfx info:\n"
                     << "DeviceIdentifier:\t" << identifier.deviceIdentifier << "\n"
                     << "VendorId:\t" << identifier.vendorId << "\n"
                     << "DeviceId:\t" << identifier.deviceId << "\n"
                     << "SubSysId:\t" << identifier.subSysId << "\n"
                     << "Revision:\t" << identifier.revision << "\n"
                     << "DriverVersion.HighPart:\t" << identifier.driverVersionHigh << "\n"
                     << "DriverVersion.LowPart:\t" << identifier.driverVersionLow << "\n"
                     << "\n";
}

// The levels start at 2 samples, so index 0 stands for 2 and index 14 for 16. With samples at 16
// the loop does not run and the answer is false.
bool IsAnyCountAbove(const CHardwareReport& report, int samples)
{
    for (int higher = samples + 1; higher <= 16; ++higher)
    {
        if (report.multisampleQualityLevels[higher - 2] > 0)
            return true;
    }
    return false;
}

void ReportShader(const char* kind, int version)
{
    if (version == 0)
        Report(__LINE__) << kind << " Shader not supported!\n";
    else
        Report(__LINE__) << kind << " Shader version: " << (version >> 8) << "." << (version & 0xFF) << "\n";
}
} // namespace

void CGraphicsSettings::DetectHardware()
{
    ApplyHardwareReport(ProbeHardware());
}

CHardwareReport CGraphicsSettings::ProbeHardware()
{
    // The fixed probe is the fallback when none was set, and it is kept because
    // ApplyHardwareReport calls EndProgram on the same probe.
    if (!m_probe)
        m_probe = std::make_shared<CFixedHardwareProbe>();
    return m_probe->Probe();
}

void CGraphicsSettings::ApplyHardwareReport(const CHardwareReport& report)
{
    // A size of 0 or less counts as unknown. The megabytes are decimal, so the assumed 134217728
    // bytes become 134.
    const std::int64_t videoBytes = report.videoMemoryBytes > 0 ? report.videoMemoryBytes : kAssumedVideoMemory;
    m_videoMemory = static_cast<int>(videoBytes / 1000000);

    const int adapterCount = static_cast<int>(report.adapters.size());
    Report(__LINE__) << "Graphic Adapters: \n";
    for (int index = 0; index < adapterCount; ++index)
        Report(__LINE__) << "\t" << index << ": " << report.adapters[index] << "\n";
    if (m_adapter < 0 || m_adapter >= adapterCount)
    {
        Report(__LINE__) << "Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0.\n";
        m_adapter = 0;
    }
    // The debug monitor selects adapter 1 without changing m_adapter; whether that adapter exists
    // is checked further down.
    const int adapter = m_debugMonitor ? 1 : m_adapter;

    Report(__LINE__) << "Checking for multi-sampling support:\n";
    int highestSupported = 0;
    for (int samples = 2; samples <= 16; ++samples)
    {
        CMultisampleEntry& entry = GetMultisampleEntry(samples - 2);
        const int qualityLevels = report.multisampleQualityLevels[samples - 2];
        entry.supported = qualityLevels > 0;
        // Quality is counted from 0, so 4 levels give a highest quality of 3, and the max keeps 0
        // levels from giving -1.
        entry.highestQuality = std::max(qualityLevels - 1, 0);
        if (entry.supported)
        {
            highestSupported = samples;
            Report(__LINE__) << "\t" << samples << " samples supported.\n";
        }
        // A count above every supported one is lowered to the highest below.
        else if (samples == m_multisampling && IsAnyCountAbove(report, samples))
        {
            Report(__LINE__) << "\t" << samples << " samples NOT supported, yet set as option. Changing to 2 samples.\n";
            // With 2 and 4 samples supported, a setting of 3 becomes 2 here, while 8 has nothing
            // supported above it and is left for the min after the loop, which makes it 4.
            m_multisampling = 2;
        }
    }
    // highestSupported is still 0 when no count is supported, which brings the setting down to 0.
    m_multisampling = std::min(m_multisampling, highestSupported);

    Report(__LINE__) << "Using Adapter [" << adapter << "]:\n";
    const bool adapterExists = adapter < adapterCount;
    if (adapterExists && report.hardwareDevice)
    {
        Report(__LINE__) << "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING].\n";
        m_vertexProcessing = kHardwareVertexProcessing;
    }
    else
    {
        Report(__LINE__) << "Failed to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]... trying software.\n";
        if (!adapterExists || !report.softwareDevice)
        {
            Report(__LINE__) << "Failed to create a device.\n";
            const char* advice = "This might be because you have more than one screen/graphics card.\n"
                                 "You could try to write adapter=1 in the settings.txt file.";
            // With fewer than two adapters there is no other one to choose, so the advice is left
            // out. Both branches return, so nothing below runs without a device.
            if (adapterCount < 2)
                return m_probe->EndProgram("Failed to create a graphics device.\nExiting.");
            Report(__LINE__) << advice << "\n";
            return m_probe->EndProgram(CString("Failed to create a graphics device.\n") + advice);
        }
        Report(__LINE__) << "Succeeded to create a device [D3DCREATE_SOFTWARE_VERTEXPROCESSING].\n";
        m_vertexProcessing = kSoftwareVertexProcessing;
    }

    ReportIdentifier(report.identifier);
    const CDeviceCapabilities& capabilities = report.capabilities;
    // Either condition is enough: a card with vertex shader 2.0 still counts when it reports the
    // instancing format.
    m_instancing = capabilities.vertexShaderVersion >= kShaderModel3 || report.instancingFormat;
    if (m_instancing)
        Report(__LINE__) << "Instancing supported.\n";

    m_hardwareTransformAndLighting = capabilities.hardwareTransformAndLighting;
    m_maxAnisotropy = capabilities.maxAnisotropy;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs bounds in
    // order. With a maximum of 8, a setting of 16 becomes 8; with a maximum of 0 it becomes 0.
    m_anisotropicFiltering = std::clamp(m_anisotropicFiltering, 0, std::max(m_maxAnisotropy, 0));
    // Only the low two bytes are kept, because ReportShader splits the version into those and
    // reads 0 as no shader.
    m_vertexShaderVersion = capabilities.vertexShaderVersion & 0xFFFF;
    m_pixelShaderVersion = capabilities.pixelShaderVersion & 0xFFFF;

    Report(__LINE__) << "Video memory amount: " << m_videoMemory << "MB\n";
    if (m_hardwareTransformAndLighting)
        Report(__LINE__) << "Support for T&L found.\n";
    else
        Report(__LINE__) << "No support for T&L!  This will have a huge impact on performance...\n";
    Report(__LINE__) << "MaxSimultaneousTextures: " << capabilities.maxSimultaneousTextures << "\n";
    Report(__LINE__) << "MaxVertexBlendMatrices: " << capabilities.maxVertexBlendMatrices << "\n";
    Report(__LINE__) << "MaxVertexBlendMatrixIndex: " << capabilities.maxVertexBlendMatrixIndex << "\n";
    Report(__LINE__) << "MaxSimultaneousTextures: " << capabilities.maxSimultaneousTextures << "\n";
    Report(__LINE__) << "MaxTextureBlendStages: " << capabilities.maxTextureBlendStages << "\n";
    Report(__LINE__) << "Support for Anisotropic filtering " << (m_maxAnisotropy > 0 ? "" : " not ") << "found.\n";
    if (m_maxAnisotropy > 0)
    {
        Report(__LINE__) << "\tMax Anisotropic filtering: " << m_maxAnisotropy << "\n";
        Report(__LINE__) << "\tAnisotropic filtering set to: " << m_anisotropicFiltering << "\n";
    }
    ReportShader("Vertex", m_vertexShaderVersion);
    ReportShader("Pixel", m_pixelShaderVersion);
}
