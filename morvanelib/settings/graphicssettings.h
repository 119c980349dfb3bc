#pragma once

#include "morvanelib/tokens/persistent.h"

// The "graphics" block of the settings file: the device settings the player
// chose. Reading keeps the resolution at 1024 x 768 or more and the shadow
// map size a power of two from 256 to 4096.
class CGraphicsSettings : public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Corrects what the machine cannot do; the graphics device fills it in.
    virtual void DetectHardware() {}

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
};
