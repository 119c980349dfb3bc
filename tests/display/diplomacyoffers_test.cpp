#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/fixedwindow.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askoffers.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/app/guiidler.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The sample world as Germany at 1024 x 768 with the diplomacy view's and
// the offers' layouts.
class DiplomacyOffersDisplayTest : public GuiDisplayTest
{
protected:
    void Open()
    {
        m_world.emplace();
        Make(1024, 768, {"interface/core.gfx", "interface/fonts.gfx", "interface/diplomacyview.gfx",
                         "interface/diplomacyoffers.gfx"});
        m_gui->ReadLayoutFile(CString("interface/diplomacyview.gui"));
        m_gui->ReadLayoutFile(CString("interface/diplomacyoffers.gui"));
        m_gui->ForEachType();
        MakeGermanyThePlayer();
        m_owner.gui = m_gui.get();
    }

    void Close()
    {
        m_gui->DeleteAll();
        m_world.reset();
    }

    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }

    std::optional<CLoadedWorld> m_world;
    CRecordingViewOwner m_owner;
};

// Hungary's alliance offer as Germany's player sees it.
TEST_F(DiplomacyOffersDisplayTest, OfferAlliance)
{
    Open();
    {
        CGuiIdler idler(m_gui.get());
        CAllianceAction proposal(Tag("HUN"), Tag("GER"), GetCurrentGameState().GetDate());
        CAskAlliance dialog(idler, proposal);
        for (int frame = 0; frame < 3; ++frame)
            Frame(1000, 740);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "offer_alliance.png", {12, 0.004}));
    }
    Close();
}

// Austria selected while Germany influences it: the markers of the listed
// countries on the triangle and Austria's drift row.
TEST_F(DiplomacyOffersDisplayTest, AlignmentTriangle)
{
    Open();
    {
        auto* influence = new CInfluence();
        influence->Init(Tag("GER"), Tag("AUS"), GetCurrentGameState().GetDate());
        GetCurrentGameState().GetDiplomacy().AddRelation(influence);
        influence->Register();
        CDiplomacyView view(m_owner);
        view.SetSkin();
        view.Show();
        view.SelectCountry(Tag("AUS"));
        view.ShowAll();
        for (int frame = 0; frame < 3; ++frame)
            Frame(1000, 740);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "alignment_triangle.png", {12, 0.004}));
    }
    Close();
}

// Germany's decisions: the one open from the start above the one that waits
// for July, whose button is disabled.
TEST_F(DiplomacyOffersDisplayTest, DecisionsList)
{
    Open();
    {
        CDiplomacyView view(m_owner);
        view.SetSkin();
        view.Show();
        for (int frame = 0; frame < 3; ++frame)
            Frame(1000, 740);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "decisions_list.png", {12, 0.004}));
    }
    Close();
}

} // namespace
