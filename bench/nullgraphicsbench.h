#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"

// The Linux platform, which finds the textures, and a windowed 1280 x 720
// graphics object of the type on the null device: the frame of the scenes
// that benchmarks draw. Given a folder, it works there and returns to the
// one it came from at the end. The graphics go before the platform, after
// everything the scene deriving from it made.
template <typename TGraphics>
class CNullGraphicsBench
{
protected:
    explicit CNullGraphicsBench(const std::string& folder = std::string())
        : m_previous(std::filesystem::current_path())
    {
        if (!folder.empty())
            std::filesystem::current_path(folder);
        SetSystemInterface(new CSystem());
        m_settings.SetFullScreen(false);
        m_settings.SetWindowResolution(1280, 720);
        m_graphics = std::make_unique<TGraphics>(std::make_unique<CNullGraphicsSystem>(), m_settings);
    }
    ~CNullGraphicsBench()
    {
        m_graphics.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }
    CNullGraphicsBench(const CNullGraphicsBench&) = delete;
    CNullGraphicsBench& operator=(const CNullGraphicsBench&) = delete;

private:
    std::filesystem::path m_previous;
    CGraphicsSettings m_settings;

protected:
    std::unique_ptr<TGraphics> m_graphics;
};
