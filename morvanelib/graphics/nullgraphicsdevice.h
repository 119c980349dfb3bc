#pragma once

#include <vector>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/graphicssystem.h"

// A device that draws nothing and counts what it is asked, for tests.
class CNullGraphicsDevice : public CGraphicsDevice
{
public:
    struct CCalls
    {
        int beginScenes = 0;
        int endScenes = 0;
        int clears = 0;
        int presents = 0;
        int resets = 0;
    };

    explicit CNullGraphicsDevice(const CPresentParameters& parameters);

    void BeginScene() override { ++m_calls.beginScenes; }
    void EndScene() override { ++m_calls.endScenes; }
    void Clear(unsigned int flags, std::uint32_t color, float depth, int stencil) override;
    void SetGammaRamp(const CGammaRamp& ramp) override { m_gammaRamp = ramp; }
    bool ReadFrame(CFrameImage&) override { return false; }

    const CCalls& GetCalls() const { return m_calls; }
    const CPresentParameters& GetParameters() const { return m_parameters; }
    const CGammaRamp& GetGammaRamp() const { return m_gammaRamp; }
    std::uint32_t GetLastClearColor() const { return m_lastClearColor; }
    // The next resets fail with kDeviceNotAvailable.
    void FailResets(int count) { m_failingResets = count; }

protected:
    int ResetBuffers(const CPresentParameters& parameters) override;
    int PresentFrame() override;

private:
    CCalls m_calls;
    CPresentParameters m_parameters;
    CGammaRamp m_gammaRamp;
    std::uint32_t m_lastClearColor = 0;
    int m_failingResets = 0;
};

// Screen modes and device failures as a test sets them.
class CNullGraphicsSystem : public TGraphicsSystem
{
public:
    struct CCreation
    {
        int adapter = 0;
        int vertexProcessing = 0;
        CPresentParameters parameters;
    };

    std::vector<CScreenMode> GetScreenModes() override { return m_modes; }
    CScreenMode GetDesktopMode() override { return m_desktop; }
    std::unique_ptr<CGraphicsDevice> CreateDevice(int adapter, int vertexProcessing,
                                                  const CPresentParameters& parameters, int& result) override;

    std::vector<CScreenMode> m_modes;
    CScreenMode m_desktop{1280, 1024, 60};
    // Creations that fail, in full screen and in a window.
    int m_failingFullScreenCreations = 0;
    bool m_failWindowedCreation = false;

    // Every creation asked for, the failed ones too.
    std::vector<CCreation> m_creations;
    // The device made last; owned by whoever asked for it.
    CNullGraphicsDevice* m_device = nullptr;
};
