#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/devicetypes.h"

class CCameraView;
class CGraphicsDevice;
class CGraphicsSettings;
class CLostDeviceInterface;
class TGraphicsSystem;
class TTimer;
struct SDL_Window;

// The one graphics device of the program and what lives as long as it. It
// is made after the window exists and the graphics settings are read, and is
// reached anywhere through GetGraphics. A device that cannot be made throws
// CGraphicsException.
class CGraphics
{
public:
    // Draws with OpenGL into the window, which was made for OpenGL.
    CGraphics(SDL_Window* window, CGraphicsSettings& settings);
    // Draws with the devices the system makes (the null ones in tests).
    CGraphics(std::unique_ptr<TGraphicsSystem> system, CGraphicsSettings& settings);
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;
    virtual ~CGraphics();

    // True only when the device can draw now; finds a lost device and resets
    // it. A frame that resets still draws nothing.
    bool TestDevice();
    // Full screen takes the size and refresh rate; a window keeps its size.
    void ResetDevice(std::pair<int, int> size, int refreshRate, bool fullScreen);
    bool IsDeviceUsable() const { return m_deviceUsable; }

    // With the flag also clears to opaque black.
    void BeginScene(bool clear);
    void EndScene();
    void Clear();
    void ClearToColor(int red, int green, int blue);
    void ClearDepth();
    // Counts the frame; 0 without presenting while the device is lost.
    int Present();

    int GetFrameCount() const { return m_frameCount; }
    std::pair<int, int> GetScreenSize() const { return m_screenSize; }
    void SetWireframe(bool wireframe);
    // Brightness 1 keeps the colours; it is kept to 0.1 .. 1.9.
    void SetGamma(float brightness);
    void SetDefaultRenderStates();

    void RegisterLostDeviceObject(CLostDeviceInterface* object);
    // Removes the first entry of the object; false when there is none.
    bool UnregisterLostDeviceObject(CLostDeviceInterface* object);
    bool WasDeviceReset() const { return m_deviceWasReset; }
    void SetDeviceResetFlag(bool reset) { m_deviceWasReset = reset; }

    // The bytes the device holds per kind of resource, as report lines.
    CString LogVideoMemoryUsage() const;

    CCameraView* GetMainCamera() const { return m_mainCamera.get(); }
    CGraphicsDevice* GetDevice() const { return m_device.get(); }
    // The waits of a lost device go through this (milliseconds); tests wait
    // for nothing.
    void SetSleepFunction(void (*sleep)(int milliseconds)) { m_sleep = sleep; }

private:
    CPresentParameters MakePresentParameters();
    int ChooseMultisampling() const;
    void LogCreation(const CPresentParameters& parameters) const;
    void CreateDevice(CPresentParameters& parameters);
    void UseDisplayFormat();
    void MakeMainCamera();
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    void ClearBuffers(unsigned int flags, std::uint32_t color);

    std::unique_ptr<TGraphicsSystem> m_system;
    std::unique_ptr<CGraphicsDevice> m_device;
    int m_adapter = 0;
    int m_redBits = 0;
    int m_greenBits = 0;
    int m_blueBits = 0;
    int m_alphaBits = 0;
    int m_bytesPerPixel = 0;
    std::pair<int, int> m_screenSize;
    bool m_fullScreen;
    bool m_wireframe = false;
    CGraphicsSettings* m_settings;
    std::unique_ptr<CCameraView> m_mainCamera;
    int m_frameCount = 0;
    std::vector<CLostDeviceInterface*> m_lostDeviceObjects;
    bool m_deviceUsable = true;
    CPresentParameters m_parameters;
    bool m_deviceWasReset = false;
    std::unique_ptr<TTimer> m_clock;
    void (*m_sleep)(int milliseconds);
};

// The live graphics object, or null.
CGraphics* GetGraphics();

// Objects counted by the passes of the frame being drawn: 3D objects found
// visible and 2D objects met. Every scene begin sets both to 0.
int& GetRenderedObjectCount();
int& GetRendered2dObjectCount();
