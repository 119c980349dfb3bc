/*
 * Works the diplomacy view through its rows and buttons and compares the resulting screen with
 * stored pictures and widget dumps. SetUp loads the world and layouts, makes an idler current and
 * opens the view, so each test starts from an open view. Clicks travel through GUI frames, while
 * list rows are chosen by calling their handlers directly.
 */
#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/countrylistitem.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The screen that takes the view's popups.
class CPopupIdler : public CKovIdler
{
public:
    // The GUI is borrowed, not owned; it has to outlive the idler, which TearDown sees to.
    explicit CPopupIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }

private:
    CKovGui* m_gui;
};

// The sample world as Germany at 1024 x 768 with the diplomacy view open;
// every step is a click on the widget's middle.
class DiplomacyPanelDisplayTest : public GuiDisplayTest
{
protected:
    void SetUp() override
    {
        m_world.emplace();
        Make(1024, 768, {"interface/core.gfx", "interface/fonts.gfx", "interface/diplomacyview.gfx"});
        m_gui->ReadLayoutFile(CString("interface/diplomacyview.gui"));
        m_gui->ForEachType();
        MakeGermanyThePlayer();
        m_owner.gui = m_gui.get();
        m_idler.emplace(m_gui.get());
        // The current idler is set through a plain pointer into the optional, before the view is
        // built.
        SetCurrentIdler(&*m_idler);
        m_view.emplace(m_owner);
        m_view->SetSkin();
        m_view->Show();
        Frame(0, 0);
    }
    void TearDown() override
    {
        m_idler.reset();
        SetCurrentIdler(nullptr);
        // The view goes before DeleteAll, while the widgets it refers to still exist, and the
        // world goes last.
        m_view.reset();
        m_gui->DeleteAll();
        m_world.reset();
    }

    // windowAt is the screen position of the window that holds the widget, since a widget's own
    // position counts from there. With the window at (100, 50), a 40 by 16 widget at (20, 10) is
    // clicked at (140, 68).
    void Click(const CGuiObject& widget, CPoint<int> windowAt)
    {
        const int x = windowAt.x + widget.GetPosition().x + widget.GetSize().x / 2;
        const int y = windowAt.y + widget.GetPosition().y + widget.GetSize().y / 2;
        // The pointer rests on the widget for two frames before the press, and press and release
        // each get a frame of their own.
        Frame(x, y);
        Frame(x, y);
        Frame(x, y, CInputEvent::KIND_PRESSED);
        Frame(x, y, CInputEvent::KIND_RELEASED);
    }
    CFixedWindow& Info() const
    {
        return *dynamic_cast<CFixedWindow*>(m_view->GetMainWindow()->FindChild("country_info"));
    }
    void ClickPolandsRow()
    {
        // Calls the row's handler without using the pointer, so the row's place on the screen does
        // not matter. If no row is Poland's, nothing is clicked and the selection stays as it was.
        for (const auto* node = m_view->GetCountryListbox()->GetRows().GetHead(); node; node = node->next) {
            auto* row = dynamic_cast<CCountrylistItem*>(node->value);
            if (row->GetCountry().GetString() == CString("POL"))
                row->OnClick();
        }
        Frame(0, 0);
    }

    // Optionals let SetUp and TearDown set the order of building and destroying, instead of the
    // order of declaration.
    std::optional<CLoadedWorld> m_world;
    CRecordingViewOwner m_owner;
    std::optional<CPopupIdler> m_idler;
    std::optional<CDiplomacyView> m_view;
};

TEST_F(DiplomacyPanelDisplayTest, PolandsRowThenTheToggleThenTheNationSort)
{
    ClickPolandsRow();
    ASSERT_EQ(m_view->GetSelectedCountry().GetString(), CString("POL"));
    Click(*Info().GetButton("toggle_diploview_button"), Info().GetScreenPosition());
    auto& relations = *dynamic_cast<CFixedWindow*>(Info().FindChild("relation_list_window"));
    ASSERT_TRUE(relations.IsVisible());
    Click(*relations.GetButton("sortby_nation_button"), relations.GetScreenPosition());
    // Moves the pointer from the sort button to a fixed spot before the picture is taken.
    for (int frame = 0; frame < 3; ++frame)
        Frame(1000, 740);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "diplomacy_panel.png", {12, 0.004}));
    ExpectDumpMatches(m_gui->DumpObjects().GetString(), "diplomacy_panel_dump.txt");
}

TEST_F(DiplomacyPanelDisplayTest, PolandsPactOfferOpensTheProposalDialog)
{
    ClickPolandsRow();
    for (const auto* node = m_view->GetActionListbox()->GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<CDiplomaticActionItem*>(node->value);
        if (row->GetAction().GetTypeToken() == kKeywordNap)
            row->OnSelect();
    }
    // Choosing the action must have given the idler exactly one thing to update, the dialog.
    ASSERT_EQ(m_idler->GetUpdateableCount(), 1);
    for (int frame = 0; frame < 3; ++frame) {
        // The dialog hangs on the idler, so the idler is updated before each GUI frame.
        m_idler->Update(0.0f);
        Frame(1000, 740);
    }
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "proposal_dialog.png", {12, 0.004}));
    ExpectDumpMatches(m_gui->DumpObjects().GetString(), "proposal_dialog_dump.txt");
}

} // namespace
