/*
 * Sets up the OpenGL device, owns its off-screen buffers and carries a frame from clearing to the
 * window. ResetBuffers drops the old buffers, switches the window mode and makes new ones; drawing
 * lands in m_drawFramebuffer, and PresentFrame or ReadFrame resolves the samples before copying.
 * The recorded states in the base class are the source from which OpenGL's own states are set.
 * Rectangles are given from the top left and turned over with m_height, so that must be current
 * before a viewport is set.
 */
#include "morvanelib/graphics/opengldevice.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "morvanelib/graphics/frameimage.h"

namespace
{
// Full screen takes the back buffer's size and refresh rate as the display
// mode; a window stays as it is.
bool ApplyWindowMode(SDL_Window* window, const CPresentParameters& parameters)
{
    if (parameters.windowed)
        return SDL_SetWindowFullscreen(window, 0) == 0;
    // The display mode has to be chosen before the switch, since SDL uses the window's stored mode
    // when it enters full screen. A failure of either call fails the whole change.
    SDL_DisplayMode mode{SDL_PIXELFORMAT_UNKNOWN, parameters.backBufferWidth, parameters.backBufferHeight,
                         parameters.refreshRate, nullptr};
    return SDL_SetWindowDisplayMode(window, &mode) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

GLenum ToBlendFactor(std::uint32_t blend)
{
    switch (blend)
    {
    case kBlendZero:
        return GL_ZERO;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    // A blend value not listed above acts as one.
    default:
        return GL_ONE;
    }
}

unsigned int MakeRenderbuffer(GLenum format, int width, int height, int samples)
{
    unsigned int buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // With 0 samples the storage is single-sampled. The new buffer stays bound, and the caller
    // must delete it.
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return buffer;
}
} // namespace

COpenGLDevice::COpenGLDevice(SDL_Window* window, void* context) : m_window(window), m_context(context)
{
    // Projections put depth from 0 to 1, as the game's 3D interface did.
    if (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // Sends each recorded default to OpenGL, whose own defaults may differ; otherwise the record
    // and the driver would disagree until a state was first changed.
    for (int state = 0; state < kRenderStateCount; ++state)
        SetRenderState(static_cast<ERenderState>(state), GetStates().render[state]);
    MakeDrawingObjects();
}

COpenGLDevice::~COpenGLDevice()
{
    // The program is dropped by hand because members are destroyed only after this body, when the
    // context it needs would already be gone. The context goes last for the same reason.
    m_fixedProgram.reset();
    glDeleteBuffers(1, &m_streamBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
    DeleteBuffers();
    SDL_GL_DeleteContext(m_context);
}

int COpenGLDevice::ResetBuffers(const CPresentParameters& parameters)
{
    // The old buffers go first, so their memory is free for the new ones. A reset that fails at
    // the window mode therefore leaves the device without buffers until a later reset succeeds.
    DeleteBuffers();
    if (!ApplyWindowMode(m_window, parameters))
        return kDeviceNotAvailable;
    int width = parameters.backBufferWidth;
    int height = parameters.backBufferHeight;
    // One missing side is enough to take both from the window: 800 by 0 in a window of 1280 by
    // 1024 pixels gives 1280 by 1024.
    if (parameters.windowed && (width == 0 || height == 0))
        SDL_GL_GetDrawableSize(m_window, &width, &height);
    SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0);
    if (!MakeBuffers(width, height, parameters.multiSampleType))
        return kDeviceOutOfVideoMemory;
    // As after the reset of the game's 3D interface, the viewport is the whole back buffer.
    SetViewport({0, 0, width, height, 0.0f, 1.0f});
    return kDeviceOk;
}

bool COpenGLDevice::MakeBuffers(int width, int height, int samples)
{
    m_width = width;
    m_height = height;
    m_samples = samples;
    glGenFramebuffers(1, &m_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    m_colorBuffer = MakeRenderbuffer(GL_RGBA8, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    m_depthBuffer = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    // At 800 by 600 with 4 samples this is 480000 * 4 * 8 = 15360000 bytes, and the resolve buffer
    // below adds 1920000. Without samples it is 3840000.
    std::int64_t bytes = pixels * std::max(samples, 1) * 8;
    if (samples > 0)
    {
        // Pixels cannot be read straight from a multisampled frame buffer, nor can it be blitted
        // at another size, so the samples are first merged into this single-sampled one.
        glGenFramebuffers(1, &m_resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
        m_resolveBuffer = MakeRenderbuffer(GL_RGBA8, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveBuffer);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        bytes += pixels * 4;
    }
    SetResourceBytes(kResourceSurface, bytes);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    // The error check also catches storage the driver could not allocate.
    return complete && glGetError() == GL_NO_ERROR;
}

void COpenGLDevice::DeleteBuffers()
{
    const unsigned int framebuffers[] = {m_drawFramebuffer, m_resolveFramebuffer};
    const unsigned int renderbuffers[] = {m_colorBuffer, m_depthBuffer, m_resolveBuffer};
    // Deleting the name 0 does nothing, and the names are zeroed afterwards, so this may run
    // before the first reset or twice in a row.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    m_drawFramebuffer = m_resolveFramebuffer = 0;
    m_colorBuffer = m_depthBuffer = m_resolveBuffer = 0;
    SetResourceBytes(kResourceSurface, 0);
}

void COpenGLDevice::BeginScene()
{
    // A render target chosen before the scene stays bound.
    if (!m_renderTarget)
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
}

void COpenGLDevice::Clear(unsigned int flags, std::uint32_t color, float depth, int stencil)
{
    const CViewport& viewport = GetStates().viewport;
    // glClear ignores the viewport but obeys the scissor box, so the box confines the clear to the
    // viewport. A render target is cleared whole.
    glEnable(GL_SCISSOR_TEST);
    if (m_renderTarget)
    {
        glScissor(0, 0, m_renderTarget->GetWidth(), m_renderTarget->GetHeight());
    }
    else
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
        // The scissor counts y from the bottom: in a buffer 600 high, a viewport at y 100 with
        // height 200 starts at 600 - 100 - 200 = 300.
        glScissor(viewport.x, m_height - viewport.y - viewport.height, viewport.width, viewport.height);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The clear obeys the depth mask too, so writing is forced on here and ApplyDepthWrite puts
    // the recorded state back at the end.
    glDepthMask(GL_TRUE);
    // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF4000 gives red
    // 1.0, green 0.25, blue 0 and alpha 0.5, roughly.
    glClearColor(static_cast<float>(color >> 16 & 0xFF) / 255.0f, static_cast<float>(color >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
    glClearDepth(depth);
    glClearStencil(stencil);
    GLbitfield mask = 0;
    if (flags & kClearTarget)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & kClearDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    glClear(mask);
    if (!GetStates().render[kStateScissorTestEnable])
        glDisable(GL_SCISSOR_TEST);
    ApplyDepthWrite();
}

void COpenGLDevice::Resolve()
{
    if (m_samples == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
    // Both rectangles are the same size, as a multisampled blit requires. The read and draw
    // bindings are left split, so callers bind what they need afterwards.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

int COpenGLDevice::PresentFrame()
{
    Resolve();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &windowWidth, &windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_samples > 0 ? m_resolveFramebuffer : m_drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the frame when the window's pixel size differs from the back buffer's.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(m_window);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    return kDeviceOk;
}

bool COpenGLDevice::ReadFrame(CFrameImage& image)
{
    Resolve();
    image.width = m_width;
    image.height = m_height;
    image.pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_samples > 0 ? m_resolveFramebuffer : m_drawFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    // OpenGL gives the bottom row first.
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
    {
        std::uint8_t* upper = image.pixels.data() + top * rowBytes;
        std::uint8_t* lower = image.pixels.data() + bottom * rowBytes;
        std::memcpy(row.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, row.data(), rowBytes);
    }
    return glGetError() == GL_NO_ERROR;
}

void COpenGLDevice::SetGammaRamp(const CGammaRamp& ramp)
{
    SDL_SetWindowGammaRamp(m_window, ramp.red, ramp.green, ramp.blue);
}

// The states that OpenGL itself keeps; the others live only in the record.
void COpenGLDevice::SetRenderState(ERenderState state, std::uint32_t value)
{
    // The record is updated first because the cases below read it back.
    CGraphicsDevice::SetRenderState(state, value);
    const std::uint32_t* states = GetStates().render;
    switch (state)
    {
    case kStateAlphaBlendEnable:
        return value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    case kStateSrcBlend:
    case kStateDestBlend:
        // OpenGL takes both factors in one call, so changing one sends the other again from the
        // record.
        return glBlendFunc(ToBlendFactor(states[kStateSrcBlend]), ToBlendFactor(states[kStateDestBlend]));
    case kStateCullMode:
        // Windings are counted on a screen whose y grows downwards, so a
        // face clockwise there turns counter-clockwise here.
        glFrontFace(value == kCullClockwise ? GL_CW : GL_CCW);
        return value == kCullNone ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    case kStateFillMode:
        return glPolygonMode(GL_FRONT_AND_BACK, value == kFillWireframe ? GL_LINE : GL_FILL);
    case kStateZEnable:
        return value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    case kStateZWriteEnable:
        return ApplyDepthWrite();
    case kStateScissorTestEnable:
        return value ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    default:
        return;
    }
}

void COpenGLDevice::ApplyDepthWrite()
{
    glDepthMask(GetStates().render[kStateZWriteEnable] ? GL_TRUE : GL_FALSE);
}

void COpenGLDevice::SetViewport(const CViewport& viewport)
{
    CGraphicsDevice::SetViewport(viewport);
    // The same turn from top to bottom as in Clear. It fits the back buffer only, which is why
    // SetRenderTarget sets a texture's viewport without this method.
    glViewport(viewport.x, m_height - viewport.y - viewport.height, viewport.width, viewport.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
}
