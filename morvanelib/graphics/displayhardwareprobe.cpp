/*
 * Fills a hardware report from the OpenGL driver by making a short-lived hidden window with a
 * context. Probe opens SDL's video system, tries an accelerated context and falls back to an
 * unaccelerated one. Describe has to run between making and deleting that context, because the
 * OpenGL and GLX queries under it answer for the current context.
 */
#include "morvanelib/graphics/displayhardwareprobe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

namespace
{
constexpr int kShaderModel3 = 0x300;
constexpr GLenum kTotalMemoryNvidia = 0x9048;

CString GetGlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return CString(text ? text : "");
}

// GLX calls make sense only on SDL's x11 driver with a GLX context current. The driver name is
// compared first, so that glXGetCurrentDisplay is not reached on other drivers.
bool IsGlx()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0 && glXGetCurrentDisplay();
}

// Call only after IsGlx returned true: DefaultScreen reads through the display pointer, which is
// null without a current GLX context.
bool HasRendererQuery()
{
    Display* display = glXGetCurrentDisplay();
    return epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer");
}

std::int64_t GetVideoMemoryBytes()
{
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    {
        GLint kilobytes = 0;
        glGetIntegerv(kTotalMemoryNvidia, &kilobytes);
        // Widened before multiplying: 4194304 kilobytes times 1024 is 4294967296, which no longer
        // fits 32 bits.
        return static_cast<std::int64_t>(kilobytes) * 1024;
    }
    unsigned int megabytes = 0;
    if (IsGlx() && HasRendererQuery() && glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &megabytes))
        return static_cast<std::int64_t>(megabytes) * 1048576;
    return 0;
}

// Entry i of the quality levels stands for i + 2 samples, so a count of 4 sets entry 2. Counts
// outside 2 to 16 are dropped, which keeps the index within 0 to 14.
void FindSampleCounts(CHardwareReport& report)
{
    std::vector<GLint> counts;
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query"))
    {
        // The first query gives only the number of counts, so that the vector has room before the
        // second one writes into it.
        GLint countCount = 0;
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &countCount);
        counts.resize(std::max(countCount, 0));
        if (!counts.empty())
            glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, countCount, counts.data());
    }
    else
    {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        for (int samples = 2; samples <= most; ++samples)
            counts.push_back(samples);
    }
    for (GLint samples : counts)
    {
        if (samples >= 2 && samples <= 16)
            report.multisampleQualityLevels[samples - 2] = 1;
    }
}

CDeviceCapabilities GetCapabilities()
{
    CDeviceCapabilities capabilities;
    capabilities.hardwareTransformAndLighting = true;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    {
        GLfloat most = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        capabilities.maxAnisotropy = static_cast<int>(most);
    }
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // Capped at the eight texture stages the device states hold: a driver with 16 units reports 8,
    // one with 4 reports 4.
    capabilities.maxSimultaneousTextures = std::min(units, 8);
    capabilities.maxVertexBlendMatrices = 4;
    capabilities.maxTextureBlendStages = 8;
    capabilities.vertexShaderVersion = kShaderModel3;
    capabilities.pixelShaderVersion = kShaderModel3;
    return capabilities;
}

// The driver's own numbers where it tells them; no device identifier.
CAdapterIdentifier GetIdentifier()
{
    CAdapterIdentifier identifier;
    identifier.description = GetGlString(GL_RENDERER);
    identifier.driver = GetGlString(GL_VERSION);
    identifier.deviceIdentifier = "{00000000-0000-0000-0000-000000000000}";
    if (!IsGlx() || !HasRendererQuery())
        return identifier;
    unsigned int version[3] = {};
    glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VENDOR_ID_MESA, &identifier.vendorId);
    glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_DEVICE_ID_MESA, &identifier.deviceId);
    if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VERSION_MESA, version))
    {
        // Major version in the high 16 bits, minor in the low ones: 21.3.5 gives 21 * 65536 + 3 =
        // 1376259 here and 5 in the low part.
        identifier.driverVersionHigh = version[0] << 16 | (version[1] & 0xFFFF);
        identifier.driverVersionLow = version[2];
    }
    return identifier;
}

void Describe(CHardwareReport& report)
{
    report.videoMemoryBytes = GetVideoMemoryBytes();
    report.adapters.push_back(GetGlString(GL_RENDERER));
    FindSampleCounts(report);
    report.capabilities = GetCapabilities();
    report.identifier = GetIdentifier();
}

// A hidden window with a 3.3 core context; described when it can be made.
bool TryContext(bool accelerated, CHardwareReport& report)
{
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("BrelDetectWindow", 0, 0, 128, 128, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    // SDL makes the new context current, which is what lets Describe query it straight away.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context)
    {
        Describe(report);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    // The attributes are global to SDL; a window made later would otherwise inherit the ones set
    // above.
    SDL_GL_ResetAttributes();
    return context != nullptr;
}
} // namespace

CDisplayHardwareProbe::~CDisplayHardwareProbe()
{
    if (m_videoOpen)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

CHardwareReport CDisplayHardwareProbe::Probe()
{
    CHardwareReport report;
    // SDL counts the openings of a subsystem, so a second Probe skips this and the destructor's
    // single quit stays in balance. If opening fails, the report goes back as constructed.
    if (!m_videoOpen && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return report;
    m_videoOpen = true;
    report.hardwareDevice = TryContext(true, report);
    // An accelerated context counts for both flags. The second attempt runs only when the first
    // failed, so Describe adds the adapter at most once.
    report.softwareDevice = report.hardwareDevice || TryContext(false, report);
    return report;
}

void CDisplayHardwareProbe::EndProgram(const CString& message)
{
    // SDL allows this box even when its video system is not open.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.GetCharPtr(), nullptr);
    std::exit(1);
}
