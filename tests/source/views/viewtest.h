#pragma once

#include <memory>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgui.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/game/samplegame.h"

// The sample game's world, seen by Germany's player on this machine, and
// its in-game layouts on the null device.
class CViewTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        const CCountryTag germany = LookupCountryTag("GER");
        CPlayer player(CString("Bob"), 1);
        player.tag = germany;
        GetCurrentGameState().AddPlayer(player);
        GetCurrentGameState().SetPlayerCountry(germany);
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_multisampling = 0;
        m_settings.m_width = 1024;
        m_settings.m_height = 768;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{1024, 768, 60}};
        m_graphics = std::make_unique<CGraphics>(std::move(system), m_settings);
        for (const char* file : {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx"})
            ASSERT_TRUE(m_graphics->ReadTypeFile(file)) << file;
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CKovGui>(m_graphics.get());
        CList<CString> layouts;
        layouts.AddTail(CString("interface/core.gui"));
        layouts.AddTail(CString("interface/topbar.gui"));
        m_gui->LoadLayouts(layouts);
        m_owner.gui = m_gui.get();
    }

    void TearDown() override
    {
        m_gui.reset();
        m_graphics.reset();
        CSampleGameTest::TearDown();
    }

    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CKovGui> m_gui;
    CRecordingViewOwner m_owner;
};
