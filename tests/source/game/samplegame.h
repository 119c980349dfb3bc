#pragma once

#include <optional>

#include "tests/source/game/gamefolder.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"

// A copy of the sample game folder of the repository as the working
// directory, without what the program writes there, with the world loaded
// as the program loads it.
class CSampleGameTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CopySampleGame(".");
        m_world.emplace();
    }

    void TearDown() override
    {
        m_world.reset();
        CGameFolderTest::TearDown();
    }

private:
    std::optional<CLoadedWorld> m_world;
};
