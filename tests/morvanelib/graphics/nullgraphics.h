/*
 * Gives graphics tests a fixture that runs without a real device or clock. The constructor
 * installs the clock system and fills in the settings, Make builds the graphics object from them,
 * and the tests then look at the null device and the recorded log.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/log/logrecorder.h"

// A clock the test sets, in seconds.
class CManualTimer : public CNullTimer
{
public:
    explicit CManualTimer(const double* seconds) : m_seconds(seconds) {}
    double GetTime() override { return *m_seconds; }

private:
    // Points at the system's m_seconds and is read on each call, so a test moves time by setting
    // that one field. The system has to outlive the timer.
    const double* m_seconds;
};

// The Linux platform, whose file system the texture handler asks, with that
// clock.
class CManualClockSystem : public CSystem
{
public:
    std::unique_ptr<TTimer> CreateTimer() override { return std::make_unique<CManualTimer>(&m_seconds); }
    double m_seconds = 0.0;
};

// A windowed 1024 x 768 graphics object on the null device, with a clock the
// test sets and every log line kept.
class NullGraphicsTest : public ::testing::Test
{
protected:
    NullGraphicsTest()
    {
        SetSystemInterface(m_clockSystem);
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_multisampling = 0;
        m_settings.m_width = 1024;
        m_settings.m_height = 768;
        m_settings.m_pixelShaderVersion = 0x300;
        m_system->m_modes = {{1024, 768, 60}};
    }
    ~NullGraphicsTest() override
    {
        // The graphics object goes first, while the system interface it was made under is still
        // installed.
        m_graphics.reset();
        ReleaseSystemInterface();
    }

    // Moves m_ownedSystem away, so it can serve only once, and changes to the settings or display
    // modes belong before it. Device still works afterwards because m_system keeps the plain
    // pointer.
    void Make() { m_graphics = std::make_unique<CGraphics>(std::move(m_ownedSystem), m_settings); }

    CNullGraphicsDevice& Device() const { return *m_system->m_device; }

    bool Logged(unsigned int channel, const std::string& part) const
    {
        for (const std::string& line : m_log.GetLines(channel))
        {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    CLogRecorder m_log;
    CManualClockSystem* m_clockSystem = new CManualClockSystem();
    CGraphicsSettings m_settings;
    // Must stay declared before m_system, whose initialiser reads it; members are initialised in
    // the order of declaration.
    std::unique_ptr<CNullGraphicsSystem> m_ownedSystem = std::make_unique<CNullGraphicsSystem>();
    CNullGraphicsSystem* m_system = m_ownedSystem.get();
    std::unique_ptr<CGraphics> m_graphics;
};
