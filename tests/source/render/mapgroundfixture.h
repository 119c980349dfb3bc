#pragma once

#include <filesystem>

#include "tests/source/render/rendermapfixture.h"

// The test world with the sample game's map effects, read again once they
// are in the game folder.
class MapGroundTest : public RenderMapTest
{
protected:
    void SetUp() override
    {
        RenderMapTest::SetUp();
        const std::filesystem::path effects = std::filesystem::path(MORVANE_FIXTURES) / ".." / ".." / "game" / "gfx";
        std::filesystem::create_directories("gfx/FX");
        std::filesystem::copy(effects / "FX", "gfx/FX", std::filesystem::copy_options::recursive);
        Manager().ReloadEffects();
    }

    CNullGraphicsDevice& Device() { return static_cast<CNullGraphicsDevice&>(*m_graphics->GetDevice()); }
};
