#pragma once

#include <filesystem>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/display/displaywindow.h"
#include "tests/support/fixturepath.h"

// A window of the size with the sample game folder as the working directory
// and the Linux platform to find its files. Graphics objects of the
// derived tests go before the platform.
class GameFolderDisplayTest : public DisplayTest
{
protected:
    GameFolderDisplayTest(int width, int height) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(SampleGameDir());
        SetSystemInterface(new CSystem());
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(width, height);
    }
    ~GameFolderDisplayTest() override
    {
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    std::filesystem::path m_previous;
    CGraphicsSettings m_settings;
};
