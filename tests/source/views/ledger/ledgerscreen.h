/*
 * Sets up the ledger's graphics and gui without a real display, for fixtures that open ledger
 * pages or build its widgets. The constructor reads the type files, then the layouts, and hands
 * the finished gui to the recording owner. A fixture checks typesRead afterwards, since a failed
 * type file does not stop the construction.
 */
#pragma once

#include <memory>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/support/fixturepath.h"

// The ledger's layouts on the null device at 1280 x 1024, in the game
// folder of the working directory, for a recording owner; with the test
// layouts of the table's heading icons.
class CLedgerScreen
{
public:
    CLedgerScreen()
    {
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_multisampling = 0;
        m_settings.m_width = 1280;
        m_settings.m_height = 1024;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{1280, 1024, 60}};
        graphics = std::make_unique<CKovGraphics>(std::move(system), m_settings);
        for (const char* file : {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/ledger.gfx",
                                 "interface/ledgerbuildings.gfx", "interface/ledgerunits.gfx"})
            typesRead = graphics->ReadTypeFile(file) && typesRead;
        graphics->LoadStartupTypes();
        gui = std::make_unique<CKovGui>(graphics.get());
        CList<CString> layouts;
        // Kept in a named string because the loop below uses its c_str pointer.
        const std::string testLayout = FixturePath("/gui/ledger_test.gui");
        for (const char* file : {"interface/core.gui", "interface/topbar.gui", "interface/ledger.gui", "interface/ledgerbuildings.gui",
                                 testLayout.c_str(), "interface/ledgerunits.gui"})
            layouts.AddTail(CString(file));
        gui->LoadLayouts(layouts);
        owner.gui = gui.get();
    }
    ~CLedgerScreen()
    {
        // The gui was built on a plain pointer to graphics, so its widgets and then the gui itself
        // go before graphics is destroyed.
        gui->DeleteAll();
        gui.reset();
    }
    // owner.gui points into this object, so a copy would refer to another screen's gui.
    CLedgerScreen(const CLedgerScreen&) = delete;
    CLedgerScreen& operator=(const CLedgerScreen&) = delete;

private:
    CGraphicsSettings m_settings;

public:
    std::unique_ptr<CGraphics> graphics;
    bool typesRead = true;
    std::unique_ptr<CKovGui> gui;
    CRecordingViewOwner owner;
};
