#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/provinceview.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBerlin = 89;
constexpr int kWarsaw = 203;

// The sample world seen by Germany: Berlin's view with its own picture and
// every number, then Warsaw's with the terrain's picture and too little
// intelligence for numbers and levels.
TEST_F(GuiDisplayTest, TheProvinceViewsOfBerlinAndWarsaw)
{
    // The world first: the layouts' captions are looked up as they are read.
    std::optional<CLoadedWorld> world;
    world.emplace();
    Make(640, 640, {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/provinceview.gfx"},
         true);
    m_gui->ReadLayoutFile(CString("interface/provinceview.gui"));
    m_gui->ForEachType();
    MakeGermanyThePlayer();
    const CCountryTag germany = LookupCountryTag("GER");
    struct Case
    {
        int province;
        int intel;
        const char* reference;
    };
    {
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        CProvinceView view(owner);
        for (const Case& c : {Case{kBerlin, 9, "provinceview_berlin_640x640.png"},
                              Case{kWarsaw, 5, "provinceview_warsaw_640x640.png"}}) {
            CProvince* province = GetCurrentGameState().GetProvince(c.province);
            province->SetIntelLevel(germany, c.intel);
            view.SetProvince(province);
            view.Show();
            for (int frame = 0; frame < 3; ++frame)
                Frame(600, 630);
            EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + c.reference, {12, 0.004})) << c.reference;
        }
    }
    m_gui->DeleteAll();
    world.reset();
}

} // namespace
