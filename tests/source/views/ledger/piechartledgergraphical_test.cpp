/*
 * Checks a ledger pie from construction to Release: heading, legend texts, colour swatches, the
 * window for empty data, and what Show and Hide switch. The fixture sets up a screen, loads the
 * layouts into a GUI built on it, and passes both to the pie together with an owner that counts
 * calls. The tests then read the pie's widgets and scene objects back through its getters.
 * Tear-down runs against the order of set-up, so the GUI goes while the screen it was built on
 * still exists.
 */
#include "source/views/ledger/piechartledgergraphical.h"

#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/graphics/linestrip.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/tableledgeritem.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "source/views/ledger/statisticsledgerowner.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/ledger/ledgerscreen.h"
#include "tests/support/fixturepath.h"

namespace
{

// Takes the place of the owning ledger and counts RaiseControls, which is how a test sees that the
// pie called back to its owner.
class CRaisingLedger : public TStatisticsLedger
{
public:
    void OnRowClicked(CTableLedgerItem) override {}
    void RaiseControls() override { ++raised; }
    CString GetText() const override { return CString(); }
    int GetPage() const override { return 20; }

    int raised = 0;
};

// The pies' types of the fixture, without offsets, on the ledger's screen of
// 1280 x 1024.
class PieChartLedgerGraphicalTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        m_gui.emplace(m_screen->graphics.get());
        CList<CString> files;
        files.AddTail(CString("interface/core.gui"));
        files.AddTail(CString(FixturePath("/gui/ledger_pies.gui").c_str()));
        m_gui->LoadLayouts(files);
    }
    void TearDown() override
    {
        // Widgets go first, while the GUI and the graphics are still there; the screen must
        // outlast the GUI, which was given its graphics pointer.
        m_gui->DeleteAll();
        m_gui.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    CPieChartLedgerGraphical* Make(const CPieChartLedgerItems& slices)
    {
        return new CPieChartLedgerGraphical(slices, &*m_gui, m_screen->graphics.get(), 100, 80, 300, 200, &m_owner);
    }

    // The screen point a text was placed at, its top left corner.
    static CPoint<int> PointOf(const CInstantTextBox& text)
    {
        // Takes half of the 1280 x 1024 screen off the stored position and adds the text's height
        // to y. A text whose corner is at (230, 30) is therefore stored at x 870 and at y 542 less
        // its height.
        const CPoint<int> stored = text.GetQuad()->GetStoredPosition();
        return {stored.x - 640, stored.y - 512 + text.GetQuad()->GetSize().y};
    }

    std::optional<CLedgerScreen> m_screen;
    std::optional<CKovGui> m_gui;
    CRaisingLedger m_owner;
    const CPieChartLedgerItems m_twoSlices = {{CColor(1, 0, 0, 1), CString("Land - 1"), 60},
                                              {CColor(0, 0, 1, 1), CString("Naval - 1"), 40}};
};

TEST_F(PieChartLedgerGraphicalTest, SlicesMakeALegendStackedByTheTextsHeightWithHiddenSwatches)
{
    CPieChartLedgerGraphical* pie = Make(m_twoSlices);
    pie->SetTitle(CString("Units"));
    ASSERT_NE(pie->GetHeading(), nullptr);
    EXPECT_EQ(pie->GetHeading()->GetText(), CString("Units"));
    EXPECT_EQ(PointOf(*pie->GetHeading()), (CPoint<int>{230, 30}));
    EXPECT_TRUE(pie->GetHeading()->IsVisible());
    ASSERT_EQ(pie->GetLegendTexts().size(), 2u);
    EXPECT_EQ(pie->GetLegendTexts()[0]->GetText(), CString("Land - 1"));
    EXPECT_EQ(PointOf(*pie->GetLegendTexts()[0]), (CPoint<int>{230, 60}));
    // One row lies 20 below the other: 60, then 80.
    EXPECT_EQ(PointOf(*pie->GetLegendTexts()[1]), (CPoint<int>{230, 80}));
    ASSERT_EQ(pie->GetSwatches().size(), 2u);
    const CLineStrip& swatch = *pie->GetSwatches()[0];
    ASSERT_EQ(swatch.GetPointCount(), 2);
    // A swatch is a short horizontal line, 5 long and 10 wide, which makes it look like a block.
    // It starts 20 left of its text and runs 8 below the text's top: 60 + 8 = 68 for the first
    // row, 80 + 8 = 88 for the second.
    EXPECT_EQ(swatch.GetPoint(0).x, 210.0f);
    EXPECT_EQ(swatch.GetPoint(0).y, 68.0f);
    EXPECT_EQ(swatch.GetPoint(1).x, 215.0f);
    EXPECT_EQ(swatch.GetPoint(1).y, 68.0f);
    EXPECT_EQ(pie->GetSwatches()[1]->GetPoint(0).y, 88.0f);
    EXPECT_EQ(swatch.GetLineWidth(), 10.0f);
    EXPECT_EQ(swatch.GetColor().ToARGB(), CColor(1, 0, 0, 1).ToARGB());
    EXPECT_FALSE(swatch.IsShown());
    EXPECT_EQ(pie->GetNoDataWindow(), nullptr);
    ASSERT_EQ(pie->GetPie()->GetSegments().size(), 2u);
    EXPECT_EQ(pie->GetPie()->GetSegments()[1].share, 40);
    EXPECT_EQ(pie->GetPie()->GetRadius(), 100);

    pie->Show();
    EXPECT_TRUE(swatch.IsShown());
    EXPECT_TRUE(pie->GetPie()->IsShown());
    // The count runs from construction, so 1 also means that neither the constructor nor SetTitle
    // raised the controls.
    EXPECT_EQ(m_owner.raised, 1);
    pie->Hide();
    EXPECT_FALSE(swatch.IsShown());
    EXPECT_FALSE(pie->GetLegendTexts()[0]->IsVisible());
    EXPECT_TRUE(pie->GetHeading()->IsVisible()) << "Hide keeps the heading";
}

TEST_F(PieChartLedgerGraphicalTest, NoSlicesShowTheNoDataWindowInPlaceOfTheLegend)
{
    CPieChartLedgerGraphical* pie = Make({});
    EXPECT_TRUE(pie->GetLegendTexts().empty());
    EXPECT_TRUE(pie->GetSwatches().empty());
    EXPECT_TRUE(pie->GetPie()->GetSegments().empty());
    ASSERT_NE(pie->GetNoDataWindow(), nullptr);
    EXPECT_EQ(pie->GetNoDataWindow()->GetPosition(), (CPoint<int>{300, 200}));
    pie->Show();
    EXPECT_TRUE(pie->GetNoDataWindow()->IsVisible());
    pie->Hide();
    EXPECT_FALSE(pie->GetNoDataWindow()->IsVisible());
}

TEST_F(PieChartLedgerGraphicalTest, KillDisposesOfTheSceneObjectsAtOnceAndTheWidgetsLater)
{
    // Both counts are taken before a pie exists, so equality at the end means that the two pies
    // gave back all they created.
    const int objects = CGraphicalObject::GetLiveCount();
    const int widgets = CGuiObject::GetLiveCount();
    CPieChartLedgerGraphical* pie = Make(m_twoSlices);
    // The empty pie is released as well, to bring its no-data window into the widget count.
    Make({})->Release();
    pie->Release();
    // The pointer is still read after Release, but not after HandleInput below, where the delayed
    // disposal is expected to be done.
    EXPECT_EQ(pie->GetPie(), nullptr);
    EXPECT_TRUE(pie->GetSwatches().empty());
    EXPECT_TRUE(pie->GetLegendTexts().empty());
    CScriptedPointer pointer;
    CInputEventList events;
    m_gui->HandleInput(&pointer, nullptr, events);
    EXPECT_EQ(CGuiObject::GetLiveCount(), widgets);
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), objects);
}

} // namespace
