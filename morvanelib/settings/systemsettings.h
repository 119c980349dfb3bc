#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/platform/machineinfo.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/settings/guisettings.h"
#include "morvanelib/tokens/persistent.h"

// The engine's part of the player's settings file "settings.txt": the
// graphics and language blocks and the volume and speed values. The game's
// settings derive from it and add their own keys.
class CSystemSettings : public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Reads "settings.txt" when it exists, reports the machine to the log and
    // checks the graphics values against the hardware. The processor speed
    // comes from the given measure (tests hand one that answers at once),
    // which runs on a worker thread where there is one: the report's lines
    // after it reach the log once it ends (CCpuSpeedReport).
    void Load(int (*measureCpuSpeed)() = MeasureCpuSpeed);
    // Writes "settings.txt", also over a read-only file.
    void Save();

    CGraphicsSettings m_graphics;
    CGuiSettings m_gui;
    float m_masterVolume = 100.0f;
    float m_soundFxVolume = 100.0f;
    float m_musicVolume = 100.0f;
    float m_ambientVolume = 50.0f;
    float m_scrollSpeed = 50.0f;
    float m_cameraRotationSpeed = 50.0f;
    float m_zoomSpeed = 50.0f;
    float m_mouseSpeed = 50.0f;
    bool m_loaded = false;
    CString m_modName;
};
