/*
 * Builds a naval and an air battle between Germany and France in a loaded world, opens the combat
 * window on each and compares the drawn frame with a stored picture. The two cases share one GUI
 * and one world, so each view is closed before the next battle is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "source/combat/combat.h"
#include "source/combat/combatkinds.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/combatview.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBerlin = 89;

// Two sides of two units each, the given types in every unit.
std::unique_ptr<CCombat> MakeFixtureBattle(int kind, int province, const char* type)
{
    auto battle = MakeCombat(kind);
    battle->CreateCombatants();
    battle->SetProvince(GetCurrentGameState().GetProvince(province));
    for (int unit = 0; unit < 2; ++unit) {
        // Any kind other than naval takes the air branch. Attackers get two entries of the type
        // per unit and defenders one, so after two rounds Germany has four destroyers in two
        // navies and France two in two.
        if (kind == kCombatNaval) {
            battle->AddAttackerUnit(AddSampleUnit<CNavy>("GER", province, {type, type}));
            battle->AddDefenderUnit(&AddSampleUnit<CNavy>("FRA", province, {type}));
        } else {
            battle->AddAttackerUnit(AddSampleUnit<CAir>("GER", province, {type, type}));
            battle->AddDefenderUnit(&AddSampleUnit<CAir>("FRA", province, {type}));
        }
    }
    return battle;
}

// The combat window of a fixture naval battle and of a fixture air battle,
// seen by Germany, each against its reference.
TEST_F(GuiDisplayTest, TheNavalAndAirCombatWindowsShowTheirSides)
{
    std::optional<CLoadedWorld> world;
    world.emplace();
    Make(1024, 768, {"interface/core.gfx", "interface/fonts.gfx", "interface/combatview.gfx"});
    m_gui->ReadLayoutFile(CString("interface/combatview.gui"));
    m_gui->ForEachType();
    MakeGermanyThePlayer();
    const struct
    {
        int kind;
        int province;
        const char* type;
        const char* reference;
    } cases[] = {
        {kCombatNaval, FirstSea(), "destroyer", "combatview_naval_1024x768.png"},
        {kCombatAir, kBerlin, "interceptor", "combatview_air_1024x768.png"},
    };
    for (const auto& entry : cases) {
        const std::unique_ptr<CCombat> battle = MakeFixtureBattle(entry.kind, entry.province, entry.type);
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        {
            // The inner block destroys the view before the owner and the battle it refers to.
            CCombatView view(*battle, owner);
            EXPECT_TRUE(view.Refresh());
            for (int frame = 0; frame < 3; ++frame)
                Frame(10, 760);
            EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + entry.reference, {12, 0.004})) << entry.reference;
        }
        // These frames run with the view gone but its battle still alive, before the next case
        // starts.
        for (int frame = 0; frame < 2; ++frame)
            Frame(10, 760);
    }
    // The GUI's contents are deleted while the world is still loaded.
    m_gui->DeleteAll();
    world.reset();
}

} // namespace
