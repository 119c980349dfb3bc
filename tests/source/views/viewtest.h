#pragma once

#include <optional>

#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

// The sample game's world, seen by Germany's player on this machine, and
// its in-game layouts on the null device.
class CViewTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        ASSERT_TRUE(m_screen->AreTypesRead());
        m_gui = m_screen->gui.get();
    }

    void TearDown() override
    {
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    CRecordingViewOwner& Owner() { return m_screen->owner; }

    std::optional<CViewScreen> m_screen;
    CKovGui* m_gui = nullptr;
};
