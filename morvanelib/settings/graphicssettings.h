#pragma once

#include <memory>
#include <utility>

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/persistent.h"

class TGraphicsSystem;
class THardwareProbe;
struct CHardwareReport;

// One screen resolution with its refresh rates, in the order the screen
// reports them (repeats kept).
struct CDisplayMode
{
    int width = 0;
    int height = 0;
    CArray<int> refreshRates;
};

// What the card can do with a sample count: supported, and its highest
// quality level.
struct CMultisampleEntry
{
    int samples = 0;
    bool supported = false;
    int highestQuality = 0;
};

// The "graphics" block of the settings file: the device settings the player
// chose, what the hardware probe found out and the modes the screen offers.
// Reading keeps the resolution at 1024 x 768 or more and the shadow map size
// a power of two from 256 to 4096.
class CGraphicsSettings : public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Asks the probe what the card can do, corrects the settings to it and
    // reports it. Without a probe of its own it asks a fixed one, which needs
    // no display.
    virtual void DetectHardware();
    // The two halves of DetectHardware: the probe's answer, found without
    // a word to the log, and the settings corrected to it and reported.
    CHardwareReport ProbeHardware();
    void ApplyHardwareReport(const CHardwareReport& report);
    void SetHardwareProbe(std::shared_ptr<THardwareProbe> probe) { m_probe = std::move(probe); }

    // The usable modes of the first screen: 50 Hz or more, 1024 x 768 or more.
    void EnumerateDisplayModes(TGraphicsSystem& system);
    // The supported size nearest to the one asked for, and a refresh rate of
    // it; the size asked for, with a message, when nothing is near.
    std::pair<int, int> ChooseResolution(int width, int height, bool lowestRefresh);
    void EnsureRefreshRate();
    // The sample count to use, 0 for none.
    int GetMultisampleLevel() const;
    // Entry i is for i + 2 samples; the index is clamped to 0..14.
    static CMultisampleEntry& GetMultisampleEntry(int index);

    void SetWindowResolution(int width, int height);
    bool IsFullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    int GetRefreshRate() const { return m_refreshRate; }
    void SetRefreshRate(int refreshRate) { m_refreshRate = refreshRate; }
    bool GetShadowsFlag() const { return m_shadows; }
    void SetShadows(bool shadows) { m_shadows = shadows; }
    float GetGamma() const { return m_gamma; }
    void SetGamma(float gamma) { m_gamma = gamma; }
    bool GetVSync() const { return m_vsync; }
    bool GetDebugMonitor() const { return m_debugMonitor; }

    // Found by the probe; the video memory in millions of bytes, shader
    // versions as major x 256 + minor.
    int m_videoMemory = 0;
    CArray<CDisplayMode> m_displayModes;
    int m_vertexProcessing = 0;
    bool m_hardwareTransformAndLighting = false;
    int m_maxAnisotropy = 0;
    int m_vertexShaderVersion = 0;
    int m_pixelShaderVersion = 0;
    bool m_instancing = false;

    int m_width = 1024;
    int m_height = 768;
    int m_refreshRate = 60;
    bool m_fullScreen = true;
    bool m_shadows = false;
    int m_shadowSize = 2048;
    int m_multisampling = 2;
    int m_anisotropicFiltering = 0;
    float m_gamma = 50.0f;
    int m_adapter = 0;
    bool m_vsync = true;
    bool m_debugMonitor = false;

private:
    std::shared_ptr<THardwareProbe> m_probe;
};
