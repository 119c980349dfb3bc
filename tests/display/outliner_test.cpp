/*
 * Draws the outliner for Germany in a headless game at 800 x 600 and compares two pictures with
 * references, one before and one after two entries are expanded. The expansion is switched on the
 * unit and the naval base themselves, and the outliner shows it after its next refresh.
 */
#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/outliner.h"
#include "source/views/outlinermembers.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kKiel = 93;

// Walks the country's linked list from its head and returns the first unit with this name, or null
// when none has it, so callers check the result before use.
CUnit* FindGermanUnit(const char* name)
{
    for (const auto* node = LookupCountryTag("GER").GetCountry()->GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetName() == name)
            return node->value;
    }
    return nullptr;
}

// The sample world started as Germany: the outliner as it opens (armies,
// the Kiel fleet base, the Berlin air base), then with the theatre
// "Oberkommando West" and the Kiel base expanded.
TEST_F(GuiDisplayTest, TheOutlinerOfGermanyAndWithTheTheatreAndKielExpanded)
{
    std::optional<CLoadedWorld> world;
    // The world comes before the layout is read, since captions are looked up during reading.
    world.emplace();
    Make(800, 600, {"interface/core.gfx", "interface/fonts.gfx", "interface/outliner.gfx"});
    m_gui->ReadLayoutFile(CString("interface/outliner.gui"));
    m_gui->ForEachType();
    std::optional<CHeadlessGame> game;
    game.emplace();
    game->StartNewGame();
    game->SetUp(7);
    MakeGermanyThePlayer();
    {
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        COutLiner outliner(owner);
        ASSERT_TRUE(outliner.IsVisible());
        outliner.Refresh();
        for (int frame = 0; frame < 3; ++frame)
            Frame(10, 590);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "outliner_800x600.png", {12, 0.004}));

        CUnit* theatre = FindGermanUnit("Oberkommando West");
        ASSERT_NE(theatre, nullptr);
        // This flips a state rather than setting it: both entries must start collapsed, and a
        // second call would collapse them again.
        theatre->ToggleOutlinerExpanded();
        GetCurrentGameState().GetProvince(kKiel)->GetNavalBase()->ToggleOutlinerExpanded();
        outliner.Refresh();
        for (int frame = 0; frame < 3; ++frame)
            Frame(10, 590);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "outliner_expanded_800x600.png", {12, 0.004}));
    }
    // The block above has already destroyed the outliner and its owner, so no view still refers to
    // the widgets deleted here. The game and then the world go last, in reverse order of their
    // creation.
    m_gui->DeleteAll();
    game.reset();
    world.reset();
}

} // namespace
