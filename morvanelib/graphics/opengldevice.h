#pragma once

#include "morvanelib/graphics/graphicsdevice.h"

struct SDL_Window;

// An OpenGL 3.3 core device. It draws into its own frame buffer (RGBA8,
// depth 24, the samples asked for), which Present copies to the window, so
// that samples, size and resets never re-make the window and frames can be
// read back. Depth runs from 0 to 1 as the projections make it.
class COpenGLDevice : public CGraphicsDevice
{
public:
    // The context is current on the window and becomes the device's.
    COpenGLDevice(SDL_Window* window, void* context);
    ~COpenGLDevice() override;

    // The first reset makes the buffers.
    using CGraphicsDevice::Reset;

    void BeginScene() override;
    void EndScene() override {}
    void Clear(unsigned int flags, std::uint32_t color, float depth, int stencil) override;
    void SetGammaRamp(const CGammaRamp& ramp) override;
    bool ReadFrame(CFrameImage& image) override;
    void SetRenderState(ERenderState state, std::uint32_t value) override;
    void SetViewport(const CViewport& viewport) override;

protected:
    int ResetBuffers(const CPresentParameters& parameters) override;
    int PresentFrame() override;

private:
    bool MakeBuffers(int width, int height, int samples);
    void DeleteBuffers();
    void Resolve();
    void ApplyDepthWrite();

    SDL_Window* m_window;
    void* m_context;
    unsigned int m_drawFramebuffer = 0;
    unsigned int m_colorBuffer = 0;
    unsigned int m_depthBuffer = 0;
    // Holds the resolved frame when the draw buffer has samples.
    unsigned int m_resolveFramebuffer = 0;
    unsigned int m_resolveBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
};
