/*
 * Opens the espionage view on a loaded world, chooses a country row and raises its priority with
 * pointer clicks, then checks the view, the posted orders, a widget dump and the picture. Screen
 * positions are worked out from the nested widgets, since the clicks go through the same frames as
 * real input.
 */
#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/playercountry.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The sample world as Germany at 1024 x 768 with France the highest threat:
// the view opened, France's row clicked with the pointer and its priority
// raised by a click on the row's button.
TEST_F(GuiDisplayTest, EspionageViewWithARowChosenAndItsPriorityRaised)
{
    // An optional, so that the world can be ended by hand after the view and the widgets are gone.
    std::optional<CLoadedWorld> world;
    world.emplace();
    Make(1024, 768,
         {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/diplomacyview.gfx",
          "interface/espionageview.gfx"});
    m_gui->ReadLayoutFile(CString("interface/espionageview.gui"));
    m_gui->ForEachType();
    MakeGermanyThePlayer();
    GetPlayerCountryRecord()->GetRelation(LookupCountryTag("FRA"))->SetThreat(CFixedPoint(99));
    {
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        CEspionageView view(owner);
        view.SetSkin();
        view.Show();
        Frame(0, 0);
        Frame(0, 0);
        // The row is taken by its place, second in the list, and its country is read from it for
        // the later check.
        auto* row = dynamic_cast<CEspionageView::CCountrylistItem*>(view.GetCountryListbox()->GetRows().GetHead()->next->value);
        ASSERT_NE(row, nullptr);
        const CCountryTag chosen = row->GetCountry();
        // A row stands where its listbox places it inside the main window.
        const CPoint<int> window = view.GetMainWindow()->GetScreenPosition();
        const CPoint<int> at = {window.x + view.GetCountryListbox()->GetPosition().x + row->GetPosition().x,
                                window.y + view.GetCountryListbox()->GetPosition().y + row->GetPosition().y};
        // Adds a widget's own position and half its size to the row's screen position. With the
        // row at (10, 130), a 24 by 16 widget at (4, 6) has its centre at (26, 144).
        const auto centre = [at](const CGuiObject* widget) {
            return CPoint<int>{at.x + widget->GetPosition().x + widget->GetSize().x / 2,
                               at.y + widget->GetPosition().y + widget->GetSize().y / 2};
        };
        const CPoint<int> flag = centre(row->GetWindow()->GetButton("country_icon"));
        Frame(flag.x, flag.y);
        Frame(flag.x, flag.y);
        Frame(flag.x, flag.y, CInputEvent::KIND_PRESSED);
        Frame(flag.x, flag.y, CInputEvent::KIND_RELEASED);
        EXPECT_EQ(view.GetTarget().GetIndex(), chosen.GetIndex());
        const CPoint<int> priority = centre(row->GetPriorityButton());
        Frame(priority.x, priority.y);
        Frame(priority.x, priority.y);
        Frame(priority.x, priority.y, CInputEvent::KIND_PRESSED);
        Frame(priority.x, priority.y, CInputEvent::KIND_RELEASED);
        EXPECT_EQ(GetPriorityFrame(row->GetPriorityButton()), 2);
        // One order for both clicks together: choosing the row must post nothing, and raising the
        // priority exactly one.
        ASSERT_EQ(owner.posted.size(), 1u);
        for (int frame = 0; frame < 3; ++frame)
            Frame(1000, 740);
        // Refreshed before the check below, which expects the target window's button to show the
        // same frame as the row's.
        view.Refresh();
        EXPECT_EQ(GetPriorityFrame(view.GetTargetWindow()->GetButton("target_priority")), 2);
        ExpectDumpMatches(m_gui->DumpWindow(*view.GetMainWindow()).GetString(), "espionage_view_dump.txt");
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "espionage_view.png", {12, 0.004}));
    }
    // The block above has ended, so the view is destroyed before its widgets are deleted.
    m_gui->DeleteAll();
    world.reset();
}

} // namespace
