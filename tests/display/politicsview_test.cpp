/*
 * Drives the politics view through real pointer input and compares its object dump and its picture
 * with references. A click on the top bar reaches the owner's panel selection, which shows the
 * view; a click in the view posts a command, which the owner executes at once. Each test therefore
 * calls Open first, acts, and ends with Close.
 */
#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/economy/governmentposition.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/views/ministeritem.h"
#include "source/views/politicsview.h"
#include "source/views/topbar.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The top bar's politics button opens the view, as the idler does; the
// posted commands run at once, as the next tick would run them.
class CPoliticsOwner : public CRecordingViewOwner
{
public:
    // The selection is recorded whatever the index is; the view is skinned and shown just for its
    // own area, and not before Open has set the pointer.
    void SelectPanel(int index) override
    {
        CRecordingViewOwner::SelectPanel(index);
        if (index == CPoliticsView::kArea && view != nullptr) {
            view->SetSkin();
            view->Show();
        }
    }
    void PostViewCommand(CCommand* command) override
    {
        // Executing comes before the handover to the recorder, so the game state has already
        // changed when the posting call returns and a test can check it without running a tick.
        command->Execute();
        CRecordingViewOwner::PostViewCommand(command);
    }
    CPoliticsView* view = nullptr;
};

// The sample world as Germany at 1024 x 768 with the politics view opened
// by a click on the top bar's button.
class PoliticsDisplayTest : public GuiDisplayTest
{
protected:
    void Open()
    {
        m_world.emplace();
        Make(1024, 768,
             {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/diplomacyview.gfx",
              "interface/politicsview.gfx"});
        m_gui->ReadLayoutFile(CString("interface/topbar.gui"));
        m_gui->ReadLayoutFile(CString("interface/politicsview.gui"));
        m_gui->ForEachType();
        MakeGermanyThePlayer();
        // The owner needs its gui before the view and the bar are built from it, and its view
        // pointer before the click below, or the selection would be recorded without showing
        // anything.
        m_owner.gui = m_gui.get();
        m_view.emplace(m_owner);
        m_owner.view = &*m_view;
        m_bar.emplace(m_owner);
        m_bar->Show();
        m_bar->SetSkin();
        m_bar->Update();
        Frame(0, 0);
        Click(m_bar->GetWindow(), "topbarbutton_politics");
        ASSERT_TRUE(m_view->IsVisible());
    }
    void Close()
    {
        // Bar and view go before the widgets they use are deleted, and the world goes last.
        m_bar.reset();
        m_view.reset();
        m_gui->DeleteAll();
        m_world.reset();
    }
    // Pressed and released over the middle of the window's widget.
    void Click(const CFixedWindow* window, const char* name)
    {
        ASSERT_NE(window, nullptr);
        const CGuiObject* widget = window->FindChild(name);
        ASSERT_NE(widget, nullptr) << name;
        // The widget's position is relative to its window, so the window's screen corner is added.
        // With a corner at x 100, a widget at 20 and a width of 30, the click lands at 100 + 20 +
        // 15 = 135.
        const CPoint<int> corner = window->GetScreenPosition();
        const int x = corner.x + widget->GetPosition().x + widget->GetSize().x / 2;
        const int y = corner.y + widget->GetPosition().y + widget->GetSize().y / 2;
        // The pointer arrives in a frame of its own before the press, and the view is refreshed
        // after the release so that it shows what the click changed.
        Frame(x, y);
        Frame(x, y, CInputEvent::KIND_PRESSED);
        Frame(x, y, CInputEvent::KIND_RELEASED);
        m_view->Refresh();
    }
    // Follows the links from the head, so place 0 is the first row. The place must be below the
    // number of rows, and the list must hold minister rows, because neither the walk nor the cast
    // checks.
    const CMinisterItem& CabinetRow(const char* list, int place) const
    {
        const auto* row = m_view->GetMainWindow()->GetListbox(list)->GetRows().GetHead();
        for (int skipped = 0; skipped < place; ++skipped)
            row = row->next;
        return *static_cast<const CMinisterItem*>(row->value);
    }
    void ExpectPicture(const char* name)
    {
        // The pointer rests near the lower right corner of the 1024 x 768 screen, away from the
        // widget clicked last, so that hovering there does not alter the picture.
        for (int frame = 0; frame < 3; ++frame)
            Frame(1010, 750);
        ExpectDumpMatches(m_gui->DumpObjects().GetString(), std::string(name) + "_dump.txt");
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + name + ".png", {12, 0.004}));
    }

    // Members are destroyed in reverse order, so the world declared first outlives the owner, the
    // view and the bar.
    std::optional<CLoadedWorld> m_world;
    CPoliticsOwner m_owner;
    std::optional<CPoliticsView> m_view;
    std::optional<CTopBar> m_bar;
};

TEST_F(PoliticsDisplayTest, ThePoliticsViewOfGermany)
{
    Open();
    ExpectPicture("politics");
    Close();
}

// The foreign minister's replace button lists the candidates; selecting
// Konrad Albrecht appoints him.
TEST_F(PoliticsDisplayTest, ReplacingTheForeignMinister)
{
    Open();
    const CMinisterItem& foreign = CabinetRow("minister_list2", 0);
    ASSERT_EQ(foreign.GetGovernmentPosition()->GetKey(), "foreign_minister");
    Click(foreign.GetWindow(), "replace_minister");
    const auto& selection =
        dynamic_cast<CFixedWindow&>(m_view->GetMainWindow()->GetWindow("minister_select_win")->GetWidget());
    ASSERT_TRUE(selection.IsVisible());
    // The second row is taken, the one after the head; the check below stops the test if the list
    // has a single row.
    const auto* candidate = selection.GetListbox("minister_list_select_new")->GetRows().GetHead()->next;
    ASSERT_NE(candidate, nullptr);
    // Both kinds of row name their button alike, but the click searches just the window it is
    // given.
    Click(candidate->value->GetWindow(), "replace_minister");
    const CCountry& germany = *GetCurrentGameState().GetPlayerCountry().GetCountry();
    EXPECT_EQ(germany.GetMinister(*foreign.GetGovernmentPosition()), FindMinister(907));
    ExpectPicture("politics_ministers");
    Close();
}

} // namespace
