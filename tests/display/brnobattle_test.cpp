#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/views/combatview.h"
#include "source/views/outliner.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBrno = 219;

// The sample game as the driver plays it with Hungary's war on
// Czechoslovakia declared on 1936.2.1, saved on the next day and loaded.
void LoadTheSavedBrnoBattle(CHeadlessGame& game, const CTempDirectory& folder)
{
    game.StartNewGame();
    game.SetUp(1936);
    ASSERT_TRUE(game.RunUntil(CKovDate(1936, 2, 1)));
    CDeclareWarAction action(LookupCountryTag("HUN"), LookupCountryTag("CZE"), game.GetState().GetDate());
    game.GetGameSession().PostCommand(action.CreateCommand().release());
    ASSERT_TRUE(game.RunUntil(CKovDate(1936, 2, 2)));
    const CString path((folder / "brno.brel").c_str());
    WriteSaveGame(game.GetState(), path);
    ASSERT_TRUE(game.GetState().LoadSaveFile(path));
    game.Launch();
}

// Czechoslovakia's player sees the Brno battle in the outliner once the
// land battles are checked, then in the combat window with it selected.
TEST_F(GuiDisplayTest, CzechoslovakiaSeesTheBrnoBattleInTheOutlinerAndTheCombatWindow)
{
    const CTempDirectory folder;
    std::optional<CLoadedWorld> world;
    world.emplace();
    Make(1024, 768,
         {"interface/core.gfx", "interface/fonts.gfx", "interface/outliner.gfx", "interface/combatview.gfx"});
    m_gui->ReadLayoutFile(CString("interface/outliner.gui"));
    m_gui->ReadLayoutFile(CString("interface/combatview.gui"));
    m_gui->ForEachType();
    std::optional<CHeadlessGame> game;
    game.emplace();
    LoadTheSavedBrnoBattle(*game, folder);
    MakeThePlayer("CZE");
    const CList<CCombat*>& battles = GetCurrentGameState().GetProvince(kBrno)->GetCombats();
    ASSERT_EQ(battles.GetSize(), 1);
    {
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        COutLiner outliner(owner);
        ASSERT_TRUE(outliner.IsVisible());
        outliner.GetWindow()->GetCheckBox("outliner_view_landcombat")->SetChecked();
        outliner.Refresh();
        outliner.Refresh();
        ASSERT_EQ(outliner.GetCategory(COutLiner::kLandBattleCategory).rows.size(), 1u);
        for (int frame = 0; frame < 3; ++frame)
            Frame(10, 760);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "outliner_brno_1024x768.png", {12, 0.004}));

        CCombatView view(*battles.GetHeadData(), owner);
        EXPECT_TRUE(view.Refresh());
        for (int frame = 0; frame < 3; ++frame)
            Frame(10, 760);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "combatview_brno_1024x768.png", {12, 0.004}));
        outliner.SetCategoryEnabled(COutLiner::kLandBattleCategory, false);
    }
    m_gui->DeleteAll();
    game.reset();
    world.reset();
}

} // namespace
