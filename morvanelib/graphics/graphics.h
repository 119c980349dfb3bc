#pragma once

// The graphics device. So far only what the main loop asks of it: whether
// the device can draw (false while it is lost and not yet reset).
class CGraphics
{
public:
    // The one live device is reachable through GetGraphics from here on.
    CGraphics();
    virtual ~CGraphics();
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    bool IsDeviceUsable() const { return m_deviceUsable; }

protected:
    bool m_deviceUsable = true;
};

// The live device; null while there is none.
CGraphics* GetGraphics();
