/*
 * Creates the program's graphics device, sets its size, sample count, render states and main
 * camera, and keeps it working when it is lost. The constructor runs the set-up in a fixed order,
 * since later steps use the screen size, the device or the states that earlier ones leave. In a
 * frame a caller asks TestDevice, draws between BeginScene and EndScene, then calls Present; both
 * TestDevice and Present keep m_deviceUsable, which says whether drawing makes sense. A loss or a
 * change of mode releases the device's objects, resets the device with m_parameters and restores
 * them, after which the default states are set again.
 */
#include "morvanelib/graphics/graphics.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include <glm/ext/scalar_constants.hpp>

#include "morvanelib/graphics/graphicsexception.h"
#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/graphicssystem.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/openglsystem.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/settings/graphicssettings.h"

namespace
{
CGraphics* g_graphics = nullptr;

// Memory left after twice the back buffer, in MB, below which fewer samples
// are taken.
constexpr int kMemoryReserve = 60;
// In radians, so 45 degrees.
constexpr float kMainFieldOfView = glm::pi<float>() / 4.0f;
// Both waits are in milliseconds.
constexpr int kLostDeviceWait = 1000;
constexpr int kFallbackWait = 100;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

struct CFormatBits
{
    EDisplayFormat format;
    int red, green, blue, alpha, bytesPerPixel;
};

// UseDisplayFormat looks a format up here by exact match, so each format may stand in only one
// row.
const CFormatBits kFormatBits[] = {
    {EDisplayFormat::kA8R8G8B8, 8, 8, 8, 8, 4},   {EDisplayFormat::kX8R8G8B8, 8, 8, 8, 0, 4},
    {EDisplayFormat::kR5G6B5, 5, 6, 5, 0, 2},     {EDisplayFormat::kX1R5G5B5, 5, 5, 5, 0, 2},
    {EDisplayFormat::kA1R5G5B5, 5, 5, 5, 1, 2},   {EDisplayFormat::kA2R10G10B10, 10, 10, 10, 2, 4},
};

// Indexed by type minus kResourceSurface, so the order must be that of EResourceType and there
// must be a name for each value below kResourceTypeEnd. The padding lines up the columns of the
// report.
const char* const kResourceNames[] = {"Surface        ", "Volume         ", "Texture        ", "VolumeTexture  ",
                                      "CubeTexture    ", "VertexBuffer   ", "IndexBuffer    "};

// The default for m_sleep. SetSleepFunction needs a finished object, so the wait inside the
// constructor's CreateDevice goes through this function.
void SleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The caller passes its own __LINE__, because used in here it would give this function's line for
// each message.
CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_KERNEL_RELEASE);
}

CMaterial MakeWhiteMaterial()
{
    CMaterial material;
    material.diffuse = material.ambient = material.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    material.power = 1.0f;
    return material;
}
} // namespace

CGraphics::CGraphics(SDL_Window* window, CGraphicsSettings& settings)
    : CGraphics(std::make_unique<COpenGLSystem>(window), settings)
{
}

CGraphics::CGraphics(std::unique_ptr<TGraphicsSystem> system, CGraphicsSettings& settings)
    : m_system(std::move(system)), m_fullScreen(settings.IsFullScreen()), m_settings(&settings), m_sleep(SleepFor)
{
    // Set before the rest of the set-up so that code called from here on can already reach the
    // object through GetGraphics. Its members are then only partly filled: m_device stays null
    // until CreateDevice returns.
    g_graphics = this;
    Log(__LINE__) << "Direct3D Created\n";
    m_clock = GetSystemInterface()->CreateTimer();
    m_clock->Start();
    settings.EnumerateDisplayModes(*m_system);
    m_screenSize = settings.ChooseResolution(settings.m_width, settings.m_height, false);
    // A windowed back buffer is the window's drawing area, whatever mode the
    // screen offers: the layouts are placed in it.
    const std::pair<int, int> window = m_system->GetWindowSize();
    // This has to be settled before the parameters are made, as both the back buffer size and the
    // memory estimate for multisampling come from m_screenSize. A window that reports a zero size
    // keeps the chosen resolution.
    if (!m_fullScreen && window.first > 0 && window.second > 0)
        m_screenSize = window;
    CPresentParameters parameters = MakePresentParameters();
    parameters.multiSampleType = ChooseMultisampling();
    m_adapter = settings.m_adapter;
    LogCreation(parameters);
    // Takes the parameters by reference, since the fallback to the desktop's size rewrites them.
    // They are therefore copied to m_parameters only afterwards, and later resets use the mode
    // that really worked.
    CreateDevice(parameters);
    Log(__LINE__) << "Done creating device.\n";
    if (parameters.refreshRate != 0)
        settings.SetRefreshRate(parameters.refreshRate);
    m_parameters = parameters;
    m_textureHandler.SetDevice(m_device.get());
    SetDefaultRenderStates();
    UseDisplayFormat();
    if (settings.GetShadowsFlag())
        StartShadows();
    // The setting is on a scale where 50 is brightness 1; 75 gives 1.5.
    SetGamma(settings.GetGamma() / 50.0f);
    MakeMainCamera();
    // The clock counts seconds, while m_frameRateTime is kept in milliseconds.
    m_frameRateTime = m_clock->GetTime() * 1000.0;
}

void CGraphics::StartShadows()
{
    // The outcome is read from m_shadowMapUsable. On failure the setting itself is switched off,
    // so that whoever reads it later sees that there are no shadows.
    CreateShadowMap();
    if (!m_shadowMapUsable)
        m_settings->SetShadows(false);
    else
        Log(__LINE__) << "Hardware supports \"shadowmapping\", shadows enabled.\n";
}

// The handlers and the objects go before the device, which is destroyed
// with the members declared before them.
CGraphics::~CGraphics()
{
    m_clock.reset();
    // The values are deleted while the nodes still stand, and the list is emptied afterwards, so
    // the walk never reads a freed node.
    for (CList<CLight*>::CNode* node = m_lights.GetHead(); node; node = node->next)
        delete node->value;
    m_lights.RemoveAll();
    for (CList<C2dObject*>::CNode* node = m_createdObjects.GetHead(); node; node = node->next)
        delete node->value;
    m_createdObjects.RemoveAll();
    // An object must not be in both this list and m_createdObjects, or it would be deleted twice.
    for (CList<C2dObject*>::CNode* node = m_deferredDeletions.GetHead(); node; node = node->next)
        delete node->value;
    m_deferredDeletions.RemoveAll();
    DeleteTypes();
    ReleaseShadowMap();
    for (CList<CCameraView*>::CNode* node = m_cameras.GetHead(); node; node = node->next)
        delete node->value;
    m_cameras.RemoveAll();
    m_mainCamera.reset();
    // Logged after the objects, types and cameras are gone, so what is listed is still held
    // elsewhere, and before ReleaseAll, which would leave nothing to list.
    CLogStream(__FILE__, __LINE__, LOG_APPLICATION_DEBUG) << "Textures still loaded when Graphics exists:\n";
    m_textureHandler.LogUsage();
    m_textureHandler.ReleaseAll();
    // Cleared last, so that destructors run above can still call GetGraphics.
    g_graphics = nullptr;
}

CPresentParameters CGraphics::MakePresentParameters()
{
    CPresentParameters parameters;
    parameters.windowed = !m_fullScreen;
    parameters.vsync = m_settings->GetVSync();
    if (m_fullScreen)
    {
        parameters.backBufferWidth = m_screenSize.first;
        parameters.backBufferHeight = m_screenSize.second;
        // Comes before the rate is read, so that the settings have one to give.
        m_settings->EnsureRefreshRate();
        parameters.refreshRate = m_settings->GetRefreshRate();
    }
    return parameters;
}

// The most samples the card takes that leave enough video memory beside two
// back buffers; 0 for none.
int CGraphics::ChooseMultisampling() const
{
    const int requested = m_settings->GetMultisampleLevel();
    int level = requested;
    while (level > 0)
    {
        // Four bytes per pixel and sample, in whole MB, multiplied in 64 bits so that large sizes
        // do not overflow. At 1920x1080 with 128 MB and 8 samples asked, 8 samples need 63 MB and
        // leave 128 - 126 = 2, below the reserve; the loop goes down to 4, which need 31 MB and
        // leave 66.
        const int need = static_cast<int>(static_cast<std::int64_t>(m_screenSize.first) * m_screenSize.second *
                                          level * 4 / 1048576);
        if (m_settings->m_videoMemory - 2 * need >= kMemoryReserve)
            break;
        --level;
    }
    const char* disabled = "Multisampling disabled because your graphics card doesn't have enough memory.\n";
    if (level <= 1)
    {
        Log(__LINE__) << (requested > 0 ? disabled : "Not using multisampling.\n");
        return 0;
    }
    // The memory limit is met from here down, so only the card's support is left to check. The
    // table of entries begins at 2 samples, hence level - 2.
    for (; level >= 2; --level)
    {
        if (!CGraphicsSettings::GetMultisampleEntry(level - 2).supported)
            continue;
        if (level != requested)
            Log(__LINE__) << "Multisampling level was lowered because your graphics card doesn't have enough "
                             "memory.\n";
        Log(__LINE__) << "Using multisampling: " << level << "\n";
        return level;
    }
    Log(__LINE__) << disabled;
    return 0;
}

void CGraphics::LogCreation(const CPresentParameters& parameters) const
{
    CLogStream line(__FILE__, __LINE__, LOG_KERNEL_RELEASE);
    line << "Creating device with: "
         << (m_settings->m_vertexProcessing == kHardwareVertexProcessing ? "D3DCREATE_HARDWARE_VERTEXPROCESSING\n"
                                                                          : "D3DCREATE_SOFTWARE_VERTEXPROCESSING\n");
    if (m_fullScreen)
        line << "\tFullscreen=yes\n\tRefreshRate=" << parameters.refreshRate << "\n";
    else
        line << "\tFullscreen=no\n";
    line << "\tResolution=" << m_screenSize.first << "x" << m_screenSize.second << "\n";
}

// A full screen that cannot be made falls back to the desktop's size once;
// anything else that fails ends the program.
void CGraphics::CreateDevice(CPresentParameters& parameters)
{
    int adapter = m_adapter;
    int vertexProcessing = m_settings->m_vertexProcessing;
    // The debug monitor overrides both the adapter and the vertex processing of the settings, and
    // also rules out the desktop fallback below.
    if (m_settings->GetDebugMonitor())
    {
        adapter = 1;
        vertexProcessing = kHardwareVertexProcessing;
    }
    int result = kDeviceOk;
    m_device = m_system->CreateDevice(adapter, vertexProcessing, parameters, result);
    if (!m_device && m_fullScreen && !m_settings->GetDebugMonitor())
    {
        const CScreenMode desktop = m_system->GetDesktopMode();
        Log(__LINE__) << "Failed!  Trying desktop resolution: " << desktop.width << "x" << desktop.height
                      << "  and default refresh.\n";
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Failed!  Trying desktop resolution and default refresh!\n";
        m_sleep(kFallbackWait);
        m_screenSize = m_settings->ChooseResolution(desktop.width, desktop.height, true);
        parameters.backBufferWidth = m_screenSize.first;
        parameters.backBufferHeight = m_screenSize.second;
        parameters.refreshRate = m_settings->GetRefreshRate();
        // Overwrites result, so an exception names the reason of this second failure and not of
        // the first.
        m_device = m_system->CreateDevice(adapter, vertexProcessing, parameters, result);
        m_settings->SetWindowResolution(m_screenSize.first, m_screenSize.second);
    }
    if (!m_device)
    {
        // The object never comes to exist.
        g_graphics = nullptr;
        throw CGraphicsException(__LINE__, __FILE__,
                                 CString("Failed to create a graphics device: ") + GetDeviceResultName(result));
    }
}

void CGraphics::UseDisplayFormat()
{
    // A format that is not in the table leaves the bit counts and bytes per pixel at 0.
    const EDisplayFormat format = m_device->GetDisplayFormat();
    for (const CFormatBits& bits : kFormatBits)
    {
        if (bits.format != format)
            continue;
        m_redBits = bits.red;
        m_greenBits = bits.green;
        m_blueBits = bits.blue;
        m_alphaBits = bits.alpha;
        m_bytesPerPixel = bits.bytesPerPixel;
    }
}

// The window shows black at once.
void CGraphics::MakeMainCamera()
{
    const CViewport viewport{0, 0, m_screenSize.first, m_screenSize.second, 0.0f, 1.0f};
    m_mainCamera = std::make_unique<CCameraView>(viewport, 1, false, kMainFieldOfView, 1.0f, 0.1f, 1000.0f,
                                                 glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f),
                                                 glm::vec3(0.0f, 1.0f, 0.0f));
    m_device->SetTransform(kTransformWorld, glm::mat4(1.0f));
    m_device->SetTransform(kTransformView, glm::mat4(1.0f));
    m_device->SetTransform(kTransformProjection, *m_mainCamera->camera.GetProjectionMatrix());
    m_device->SetViewport(viewport);
    m_device->BeginScene();
    Clear();
    m_device->EndScene();
    // Counts like any other frame, so m_frameCount is no longer 0 when the constructor ends.
    Present();
}

// Recovery is spread over several calls. The first that meets a loss waits a second and marks the
// device unusable; a later one that gets kDeviceNotReset resets it and still answers false; the
// next one that gets kDeviceOk answers true.
bool CGraphics::TestDevice()
{
    const int result = m_device->TestCooperativeLevel();
    if (result == kDeviceOk)
    {
        m_deviceUsable = true;
        return true;
    }
    // Taken only when the loss is first noticed here. If Present noticed it, m_deviceUsable is
    // already false and the call goes straight on to the reset without waiting.
    if (m_deviceUsable)
    {
        m_sleep(kLostDeviceWait);
        m_deviceUsable = false;
        return false;
    }
    if (result != kDeviceNotReset)
        return false;
    // Must precede Reset, which in Direct3D fails while resources of the default pool are still
    // held. If Reset fails, a later call comes through here again, so releasing has to bear being
    // repeated.
    ReleaseDeviceObjects();
    if (m_device->Reset(m_parameters) != kDeviceOk)
        return false;
    RestoreDeviceObjects();
    m_deviceWasReset = true;
    m_deviceUsable = true;
    // Set once more because the objects restored just before may have changed states.
    SetDefaultRenderStates();
    return false;
}

void CGraphics::ResetDevice(std::pair<int, int> size, int refreshRate, bool fullScreen)
{
    ReleaseDeviceObjects();
    m_parameters.windowed = !fullScreen;
    if (fullScreen)
    {
        m_parameters.backBufferWidth = size.first;
        m_parameters.backBufferHeight = size.second;
        m_parameters.refreshRate = refreshRate;
    }
    else
    {
        m_parameters.refreshRate = 0;
    }
    // Read afresh from the settings, so a changed vsync choice takes effect with this reset.
    m_parameters.vsync = m_settings->GetVSync();
    const int result = m_device->Reset(m_parameters);
    if (result != kDeviceOk)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Reset failed.  HRESULT: " << result << "   " << GetDeviceResultName(result) << "\n";
        return;
    }
    Log(__LINE__) << "Reset occurred.\n";
    RestoreDeviceObjects();
    m_deviceWasReset = true;
    m_deviceUsable = true;
    SetDefaultRenderStates();
}

// Registered objects in registration order. A loss twice without a reset
// between keeps the shadow map's wish to come back.
void CGraphics::ReleaseDeviceObjects()
{
    m_effectHandler.OnLostDevice();
    // After a first release the map is no longer usable, so a second one skips this block and
    // leaves m_restoreShadowMap as it was.
    if (m_shadowMapUsable)
    {
        ReleaseShadowMap();
        m_restoreShadowMap = true;
    }
    m_spriteTypes.ForEach([](CObjectType* type) { type->OnLostDevice(); });
    m_objectTypes.ForEach([](CObjectType* type) { type->OnLostDevice(); });
    m_fonts.ForEach([](CObjectType* font) { font->OnLostDevice(); });
    // OnDeviceLost must not register or unregister objects: changing the vector would invalidate
    // this loop. The same holds for OnDeviceReset.
    for (CLostDeviceInterface* object : m_lostDeviceObjects)
        object->OnDeviceLost();
}

void CGraphics::RestoreDeviceObjects()
{
    m_effectHandler.OnResetDevice();
    if (m_restoreShadowMap)
    {
        // Needs the new device, and the wish is dropped after this one attempt.
        CreateShadowMap();
        m_restoreShadowMap = false;
    }
    SetDefaultRenderStates();
    m_spriteTypes.ForEach([](CObjectType* type) { type->OnResetDevice(); });
    m_objectTypes.ForEach([](CObjectType* type) { type->OnResetDevice(); });
    for (CLostDeviceInterface* object : m_lostDeviceObjects)
        object->OnDeviceReset();
}

void CGraphics::BeginScene(bool clear)
{
    // Both counters start again with each scene, not each frame, so a frame of several scenes
    // keeps only the last one's counts.
    GetRenderedObjectCount() = 0;
    GetRendered2dObjectCount() = 0;
    m_device->BeginScene();
    // Leaves the stencil buffer alone, unlike Clear.
    if (clear)
        ClearBuffers(kClearTarget | kClearDepth, kOpaqueBlack);
}

void CGraphics::EndScene()
{
    m_device->EndScene();
}

void CGraphics::ClearBuffers(unsigned int flags, std::uint32_t color)
{
    // Depth 1 is the farthest value, so anything drawn next passes a less-or-equal test; the
    // stencil is cleared to 0.
    m_device->Clear(flags, color, 1.0f, 0);
}

void CGraphics::Clear()
{
    ClearBuffers(kClearTarget | kClearDepth | kClearStencil, kOpaqueBlack);
}

void CGraphics::ClearToColor(int red, int green, int blue)
{
    // Packs the colour as alpha, red, green, blue from the top byte down: 255, 128, 0 gives
    // 0xFFFF8000. Each part is cut to its low 8 bits and not clamped, so 256 becomes 0.
    const std::uint32_t color = kOpaqueBlack | static_cast<std::uint32_t>(red & 0xFF) << 16 |
                                static_cast<std::uint32_t>(green & 0xFF) << 8 | static_cast<std::uint32_t>(blue & 0xFF);
    ClearBuffers(kClearTarget | kClearDepth | kClearStencil, color);
}

void CGraphics::ClearDepth()
{
    // The colour is ignored, as the target flag is not given.
    ClearBuffers(kClearDepth, 0);
}

int CGraphics::Present()
{
    ++m_frameCount;
    if (!m_deviceUsable)
        return 0;
    const int result = m_device->Present();
    // Only a lost device stops later presents; any other result is just handed back to the caller.
    if (result == kDeviceLost)
        m_deviceUsable = false;
    return result;
}

void CGraphics::SetWireframe(bool wireframe)
{
    // Remembered because SetDefaultRenderStates sets the fill mode again after a reset.
    m_wireframe = wireframe;
    m_device->SetRenderState(kStateFillMode, wireframe ? kFillWireframe : kFillSolid);
}

void CGraphics::SetGamma(float brightness)
{
    // The value of entry 255 before clamping. Brightness 1 gives 65535, so entry 128 becomes 128 *
    // 65535 / 255 = 32896; at 1.9 it is 124516, and the entries from 135 up are all held at 65535.
    const std::int64_t step = static_cast<std::int64_t>(std::clamp(brightness, 0.1f, 1.9f) * 65535.0f);
    CGammaRamp ramp;
    for (int index = 0; index < 256; ++index)
    {
        const auto value = static_cast<std::uint16_t>(std::clamp<std::int64_t>(index * step / 255, 0, 65535));
        ramp.red[index] = ramp.green[index] = ramp.blue[index] = value;
    }
    m_device->SetGammaRamp(ramp);
}

void CGraphics::SetDefaultRenderStates()
{
    CGraphicsDevice& device = *m_device;
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateAlphaTestEnable, 1);
    // With the comparison below, pixels whose alpha is under 8 of 255 are dropped.
    device.SetRenderState(kStateAlphaRef, 8);
    device.SetRenderState(kStateAlphaFunc, kCompareGreaterEqual);
    device.SetRenderState(kStateCullMode, kCullNone);
    device.SetRenderState(kStateLighting, 0);
    device.SetRenderState(kStateDitherEnable, 0);
    device.SetTextureStageState(0, kStageTexCoordIndex, 0);
    // One and zero make the source replace the target, so blending is on but shows no effect until
    // a pass changes the factors.
    device.SetRenderState(kStateSrcBlend, kBlendOne);
    device.SetRenderState(kStateDestBlend, kBlendZero);
    device.SetMaterial(MakeWhiteMaterial());
    device.SetRenderState(kStateFillMode, m_wireframe ? kFillWireframe : kFillSolid);
    // In stage 0 the current argument is the diffuse colour, so the texture is multiplied by it.
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    for (int stage = 0; stage < 4; ++stage)
    {
        device.SetTextureStageState(stage, kStageColorArg1, kStageArgTexture);
        device.SetTextureStageState(stage, kStageColorArg2, kStageArgCurrent);
        device.SetTextureStageState(stage, kStageAlphaArg1, kStageArgTexture);
        device.SetTextureStageState(stage, kStageAlphaArg2, kStageArgCurrent);
    }
    // Stages 1 to 3 are off but have their arguments set above, so a pass that wants one need only
    // set its operations.
    for (int stage = 1; stage < 4; ++stage)
    {
        device.SetTextureStageState(stage, kStageColorOp, kStageOpDisable);
        device.SetTextureStageState(stage, kStageAlphaOp, kStageOpDisable);
    }
}

void CGraphics::RegisterLostDeviceObject(CLostDeviceInterface* object)
{
    // The pointer is not owned, so an object must unregister before it is destroyed. One
    // registered twice is told twice of each loss and reset.
    m_lostDeviceObjects.push_back(object);
}

bool CGraphics::UnregisterLostDeviceObject(CLostDeviceInterface* object)
{
    auto found = std::find(m_lostDeviceObjects.begin(), m_lostDeviceObjects.end(), object);
    if (found == m_lostDeviceObjects.end())
        return false;
    m_lostDeviceObjects.erase(found);
    return true;
}

CString CGraphics::LogVideoMemoryUsage() const
{
    std::ostringstream report;
    report << "\n\t[Video Memory usage]\n";
    std::int64_t total = 0;
    for (int type = kResourceSurface; type < kResourceTypeEnd; ++type)
    {
        // Rounded down for each type before adding, so the total matches the lines shown: two
        // types of 1536 bytes give 1 + 1 = 2 KB, not 3.
        const std::int64_t kilobytes = m_device->GetResourceBytes(static_cast<EResourceType>(type)) / 1024;
        total += kilobytes;
        report << "\t" << kResourceNames[type - kResourceSurface] << ": " << kilobytes << " KB\n";
    }
    report << "\t          Total: " << total << " KB\n";
    return CString(report.str().c_str());
}

CGraphics* GetGraphics()
{
    return g_graphics;
}

// Returned by reference so that the passes can add to it and BeginScene can set it to 0.
int& GetRenderedObjectCount()
{
    static int count = 0;
    return count;
}

int& GetRendered2dObjectCount()
{
    static int count = 0;
    return count;
}
