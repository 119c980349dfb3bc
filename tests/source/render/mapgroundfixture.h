#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "tests/source/render/rendermapfixture.h"
#include "tests/support/fixturepath.h"

// A world, by default the test world, with the sample game's map effects,
// read again once they are in the game folder.
class MapGroundTest : public RenderMapTest
{
protected:
    MapGroundTest() = default;
    explicit MapGroundTest(std::string world) : RenderMapTest(std::move(world)) {}

    void SetUp() override
    {
        RenderMapTest::SetUp();
        const std::filesystem::path effects = std::filesystem::path(FixturesDir()) / ".." / ".." / "game" / "gfx";
        std::filesystem::create_directories("gfx/FX");
        std::filesystem::copy(effects / "FX", "gfx/FX", std::filesystem::copy_options::recursive);
        Manager().ReloadEffects();
    }

    CNullGraphicsDevice& Device() { return static_cast<CNullGraphicsDevice&>(*m_graphics->GetDevice()); }
};
