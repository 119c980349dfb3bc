#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/graphics/devicetypes.h"

class CGraphicsDevice;

// A screen resolution with one refresh rate, as the screen offers it.
struct CScreenMode
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// What makes the device: the screen's modes and the device itself.
class TGraphicsSystem
{
public:
    virtual ~TGraphicsSystem() = default;

    // The modes of the first screen, in the order it reports them.
    virtual std::vector<CScreenMode> GetScreenModes() = 0;
    virtual CScreenMode GetDesktopMode() = 0;
    // The drawing area of the window that a windowed device draws into, in
    // pixels; (0, 0) when there is no window.
    virtual std::pair<int, int> GetWindowSize() = 0;
    // Null on failure, with the reason in the result code.
    virtual std::unique_ptr<CGraphicsDevice> CreateDevice(int adapter, int vertexProcessing,
                                                          const CPresentParameters& parameters,
                                                          int& result) = 0;
};
