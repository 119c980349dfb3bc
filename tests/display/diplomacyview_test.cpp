#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/topbar.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The top bar's diplomacy button opens the view, as the idler does.
class CDiplomacyOwner : public CRecordingViewOwner
{
public:
    void SelectPanel(int index) override
    {
        CRecordingViewOwner::SelectPanel(index);
        if (index == CDiplomacyView::kArea && view != nullptr) {
            view->SetSkin();
            view->Show();
        }
    }
    CDiplomacyView* view = nullptr;
};

// The sample world as Germany at 1024 x 768: the view opened as the top
// bar's button opens it, then the threat sort, then the axis symbol, which
// lists the axis, each called as its button calls it.
TEST_F(GuiDisplayTest, DiplomacyViewSortedByThreatThenListingTheAxis)
{
    std::optional<CLoadedWorld> world;
    world.emplace();
    Make(1024, 768, {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/diplomacyview.gfx"});
    m_gui->ReadLayoutFile(CString("interface/topbar.gui"));
    m_gui->ReadLayoutFile(CString("interface/diplomacyview.gui"));
    m_gui->ForEachType();
    MakeGermanyThePlayer();
    {
        CDiplomacyOwner owner;
        owner.gui = m_gui.get();
        CDiplomacyView view(owner);
        owner.view = &view;
        CTopBar bar(owner);
        bar.Show();
        bar.SetSkin();
        bar.Update();
        owner.SelectPanel(CDiplomacyView::kArea);
        Frame(0, 0);
        view.OnSortByThreat();
        view.ShowFaction(FindFactionOfKey(CString("axis")));
        ASSERT_TRUE(view.IsVisible());
        EXPECT_TRUE(view.GetSortDirection());
        const CList<CCountryTag>& listed = view.GetListedCountries();
        ASSERT_FALSE(listed.IsEmpty());
        EXPECT_EQ(listed.GetHeadData().GetCountry()->GetFaction()->GetTag(), CString("axis"));
        for (int frame = 0; frame < 3; ++frame)
            Frame(1000, 740);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "diplomacy_view.png", {12, 0.004}));
    }
    m_gui->DeleteAll();
    world.reset();
}

} // namespace
