#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/game/gamestate.h"
#include "source/views/countryview.h"
#include "source/views/datewidget.h"
#include "source/views/gotobox.h"
#include "source/views/topbar.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

class CProductionView : public CCountryView
{
public:
    using CCountryView::CCountryView;
    void Refresh() override {}
};

// The sample world started as Germany: the skinned top bar over the
// production view's frame, a date widget and the go-to box after "be".
TEST_F(GuiDisplayTest, TheSkinnedTopBarTheProductionFrameADateWidgetAndTheGotoBox)
{
    // The world first: the layouts' captions are looked up as they are read.
    std::optional<CLoadedWorld> world;
    world.emplace();
    Make(640, 480, {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx"});
    m_gui->ReadLayoutFile(CString("interface/topbar.gui"));
    m_gui->ForEachType();
    MakeGermanyThePlayer();
    {
        CRecordingViewOwner owner;
        owner.gui = m_gui.get();
        CProductionView production(owner, CString("country_production"), CString("topcolor_production"), 1);
        production.SetSkin();
        production.Show();
        CTopBar bar(owner);
        bar.Show();
        bar.SetSkin();
        bar.Update();
        CFixedWindow* dates = m_gui->CreateWindow("datewidget");
        ASSERT_NE(dates, nullptr);
        CDateWidget widget(dates);
        widget.SetDate(CKovDate(1936, 1, 1, 12));
        dates->Show();
        CGotoBox box(owner);
        box.Show();
        box.GetWindow()->GetEditBox("goto_edit")->SetText(CString("be"));
        for (int frame = 0; frame < 3; ++frame)
            Frame(600, 470);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "topbar_640x480.png", {12, 0.004}));
    }
    m_gui->DeleteAll();
    world.reset();
}

} // namespace
