/*
 * Makes a chosen country the local player's and builds the game's gui on a graphics device that
 * draws nothing, for tests of the views. Construction runs in a fixed order: player, settings,
 * graphics, sprite types, gui, layouts, and last the owner's link to the gui. The gui works on a
 * raw pointer to the graphics object and the owner on one to the gui, so lifetimes follow from
 * member order and the destructor. The world must be loaded beforehand, since the country is
 * looked up in it.
 */
#pragma once

#include <memory>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "tests/source/views/recordingviewowner.h"

// The country, played by "Bob" on machine 1, is this machine's country.
inline void MakeThePlayer(const char* tag)
{
    const CCountryTag country = LookupCountryTag(tag);
    CPlayer player(CString("Bob"), 1);
    // Set before the player is added, so the game state receives him together with his country.
    player.tag = country;
    GetCurrentGameState().AddPlayer(player);
    GetCurrentGameState().SetPlayerCountry(country);
}

inline void MakeGermanyThePlayer()
{
    MakeThePlayer("GER");
}

// The loaded world seen by Germany's player on this machine, and the
// in-game layouts on the null device at 1024 x 768, for a recording owner.
// With the province view its layouts come too, on the game's graphics
// object, which knows the game's sprite kinds.
class CViewScreen
{
public:
    explicit CViewScreen(bool provinceView = false)
    {
        // Comes first, so everything built below already finds the player's country in the game
        // state.
        MakeGermanyThePlayer();
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_multisampling = 0;
        m_settings.m_width = 1024;
        m_settings.m_height = 768;
        auto system = std::make_unique<CNullGraphicsSystem>();
        // The null system offers just the mode that the settings ask for. It has to be filled in
        // here, because the pointer is moved into the graphics object next.
        system->m_modes = {{1024, 768, 60}};
        if (provinceView)
            m_graphics = std::make_unique<CKovGraphics>(std::move(system), m_settings);
        else
            m_graphics = std::make_unique<CGraphics>(std::move(system), m_settings);
        // The read stands left of the && so that it runs even after an earlier failure. If the
        // second file fails, the third is still read and the flag stays false.
        for (const char* file : {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/outliner.gfx",
                                 "interface/combatview.gfx", "interface/technologyview.gfx",
                                 "interface/diplomacyview.gfx", "interface/production.gfx",
                                 "interface/espionageview.gfx",
                                 "interface/politicsview.gfx",
                                 "interface/diplomacyoffers.gfx", "interface/diplomacydialogs.gfx",
                                 "interface/ordersview.gfx", "interface/sidemenus.gfx", "interface/unitpanel.gfx"})
            m_typesRead = m_graphics->ReadTypeFile(file) && m_typesRead;
        if (provinceView)
            m_typesRead = m_graphics->ReadTypeFile("interface/provinceview.gfx") && m_typesRead;
        // Follows the last type file, so the types of the province view are included when it is
        // wanted.
        m_graphics->LoadStartupTypes();
        gui = std::make_unique<CKovGui>(m_graphics.get());
        // The layouts are gathered in order and loaded with one call, after the sprite types they
        // draw on have been read.
        CList<CString> layouts;
        layouts.AddTail(CString("interface/core.gui"));
        layouts.AddTail(CString("interface/topbar.gui"));
        layouts.AddTail(CString("interface/outliner.gui"));
        if (provinceView)
            layouts.AddTail(CString("interface/provinceview.gui"));
        layouts.AddTail(CString("interface/combatview.gui"));
        layouts.AddTail(CString("interface/technologyview.gui"));
        layouts.AddTail(CString("interface/diplomacyview.gui"));
        layouts.AddTail(CString("interface/production.gui"));
        layouts.AddTail(CString("interface/espionageview.gui"));
        layouts.AddTail(CString("interface/politicsview.gui"));
        layouts.AddTail(CString("interface/diplomacyoffers.gui"));
        layouts.AddTail(CString("interface/diplomacydialogs.gui"));
        layouts.AddTail(CString("interface/ordersview.gui"));
        layouts.AddTail(CString("interface/sidemenus.gui"));
        layouts.AddTail(CString("interface/brigadeview.gui"));
        layouts.AddTail(CString("interface/unitpanel.gui"));
        gui->LoadLayouts(layouts);
        owner.gui = gui.get();
    }
    // Members are destroyed in reverse order, which would take the owner before the gui. Resetting
    // here makes the gui go first, while both the owner and the graphics object still exist.
    ~CViewScreen() { gui.reset(); }
    // A copy's owner would point to the gui of another screen, so copying is ruled out.
    CViewScreen(const CViewScreen&) = delete;
    CViewScreen& operator=(const CViewScreen&) = delete;

    bool AreTypesRead() const { return m_typesRead; }

private:
    // Declared before the graphics object that is built from it, and so destroyed after it.
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    // Starts true because each read can only turn it to false.
    bool m_typesRead = true;

public:
    std::unique_ptr<CKovGui> gui;
    CRecordingViewOwner owner;
};
