#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/views/combatview.h"
#include "source/views/outliner.h"
#include "source/views/outlinermembers.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBrno = 219;

// The sample game with Hungary's war on Czechoslovakia declared on the
// first day, before the Czechoslovak AI sends its Brno division to the
// German border, saved while the battle there is fought and loaded, played
// by Czechoslovakia on this machine.
void LoadTheSavedBrnoBattle(CHeadlessGame& game, const CTempDirectory& folder)
{
    game.StartNewGame();
    game.SetUp(1936);
    CDeclareWarAction action(LookupCountryTag("HUN"), LookupCountryTag("CZE"), game.GetState().GetDate());
    game.GetGameSession().PostCommand(action.CreateCommand().release());
    ASSERT_TRUE(game.RunUntil(CKovDate(1936, 1, 1, 12)));
    const CString path((folder / "brno.brel").c_str());
    WriteSaveGame(game.GetState(), path);
    ASSERT_TRUE(game.GetState().LoadSaveFile(path));
    game.Launch();
    MakeThePlayer("CZE");
}

// The window with the outliner's and the combat window's layouts.
class BrnoBattleTest : public GuiDisplayTest
{
protected:
    void MakeTheScreen()
    {
        Make(1024, 768,
             {"interface/core.gfx", "interface/fonts.gfx", "interface/outliner.gfx", "interface/combatview.gfx"});
        m_gui->ReadLayoutFile(CString("interface/outliner.gui"));
        m_gui->ReadLayoutFile(CString("interface/combatview.gui"));
        m_gui->ForEachType();
    }
};

// The headless game hands an ending battle to the outliner and the combat
// window as the in-game idler does, noting whether the outliner still held
// a row of the watched battle then and after.
class CBattleEndingGame : public CHeadlessGame
{
public:
    void OnBattleDeleting(CCombat* battle) override
    {
        if (outliner == nullptr || battle == nullptr)
            return;
        const bool isWatched = battle == watched;
        rowsBefore += isWatched ? CountRows(*battle) : 0;
        outliner->OnBattleDeleting(battle);
        rowsAfter += isWatched ? CountRows(*battle) : 0;
        if (view != nullptr && view->CloseIfShowing(*battle))
            view.reset();
        deleted += isWatched ? 1 : 0;
    }

    int CountRows(const CCombat& battle) const
    {
        const std::vector<COutLinerMember*>& rows = outliner->GetCategory(COutLiner::kLandBattleCategory).rows;
        return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                              [&](const COutLinerMember* row) { return row->GetKey() == &battle; }));
    }

    COutLiner* outliner = nullptr;
    std::unique_ptr<CCombatView> view;
    const CCombat* watched = nullptr;
    int deleted = 0;
    int rowsBefore = 0;
    int rowsAfter = 0;
};

// Czechoslovakia's player sees the Brno battle in the outliner once the
// land battles are checked, then in the combat window with it selected.
TEST_F(BrnoBattleTest, CzechoslovakiaSeesTheBrnoBattleInTheOutlinerAndTheCombatWindow)
{
    const CTempDirectory folder;
    std::optional<CLoadedWorld> world;
    world.emplace();
    MakeTheScreen();
    std::optional<CHeadlessGame> game;
    game.emplace();
    LoadTheSavedBrnoBattle(*game, folder);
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

// Shown in every frame until it ends, the Brno battle leaves the outliner's
// rows and closes the combat window before it is deleted, and neither
// touches it after.
TEST_F(BrnoBattleTest, TheEndingBrnoBattleLeavesTheOutlinerAndTheCombatWindowBeforeItGoes)
{
    const CTempDirectory folder;
    std::optional<CLoadedWorld> world;
    world.emplace();
    MakeTheScreen();
    std::optional<CBattleEndingGame> game;
    game.emplace();
    LoadTheSavedBrnoBattle(*game, folder);
    const CList<CCombat*>& battles = GetCurrentGameState().GetProvince(kBrno)->GetCombats();
    ASSERT_EQ(battles.GetSize(), 1);
    {
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        COutLiner outliner(owner);
        outliner.GetWindow()->GetCheckBox("outliner_view_landcombat")->SetChecked();
        outliner.Refresh();
        outliner.Refresh();
        game->outliner = &outliner;
        game->view = std::make_unique<CCombatView>(*battles.GetHeadData(), owner);
        const CCombat* brno = battles.GetHeadData();
        game->watched = brno;
        const CKovDate last(1936, 4, 1);
        while (game->deleted == 0 && game->GetState().GetDate() < last) {
            game->RunFrame();
            outliner.Refresh();
            if (game->view != nullptr)
                game->view->Refresh();
        }
        EXPECT_EQ(game->deleted, 1) << "the battle went on past " << last.ToString().GetString();
        EXPECT_EQ(game->rowsBefore, 1);
        EXPECT_EQ(game->rowsAfter, 0);
        EXPECT_EQ(game->view, nullptr);
        for (const COutLinerMember* row : outliner.GetCategory(COutLiner::kLandBattleCategory).rows)
            EXPECT_NE(row->GetKey(), brno);
        game->outliner = nullptr;
        outliner.SetCategoryEnabled(COutLiner::kLandBattleCategory, false);
    }
    m_gui->DeleteAll();
    game.reset();
    world.reset();
}

} // namespace
