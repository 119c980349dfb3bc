/*
 * Drives the table widget of the ledger directly, with a small two-column table, a scripted
 * pointer and an owner that records clicked rows. Fill builds the table, Make lays the widget over
 * it and Press sends one click through the gui, so a test calls them in that order. The widget
 * points to the fixture's table and owner, which must outlive it. The tests cover drawing,
 * scrolling, sorting, row clicks, heading icons and release.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/game/gamestate.h"
#include "source/views/ledger/graphicaltableledger.h"
#include "source/views/ledger/statisticsledgerowner.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/ledger/ledgerscreen.h"

namespace
{

class CRecordingLedger : public TStatisticsLedger
{
public:
    void OnRowClicked(CTableLedgerItem cell) override { clicked.push_back(cell.GetRowKey()); }
    void RaiseControls() override { ++raised; }
    CString GetText() const override { return CString(); }
    int GetPage() const override { return page; }

    // The sorting test looks up the remembered sort in the game state under this number, so the
    // two must change together.
    int page = 3;
    int raised = 0;
    std::vector<CString> clicked;
};

class GraphicalTableLedgerTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        ASSERT_TRUE(m_screen->typesRead);
    }
    void TearDown() override
    {
        // The screen deletes the gui's widgets here, while the table and owner they point to still
        // exist as members.
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    // Rows "r00" .. with descending values, as many as asked.
    void Fill(int rows)
    {
        m_table = CLedgerTable::CLedgerTableFromColumns({CString("Name"), CString("Value")});
        m_table->SetTitle(CString("Overview_Statistics"));
        for (int row = 0; row < rows; ++row) {
            // The padding to two digits makes name order equal row order up to 99 rows; without it
            // "r10" would sort before "r2".
            const CString key = CString(row < 10 ? "r0" : "r") + CString::FromInt(row);
            m_table->AddRow(key, {CTableLedgerItem(key, CString(), false, false, CString()),
                                  CTableLedgerItem(100 - row, CString(), false)},
                            true);
        }
        m_table->Sort(CString("Name"), true);
    }

    CGraphicalTableLedger* Make(int areaHeight)
    {
        // The rectangles are relative to the point 240, 212: the first row's top of 35 lands at
        // 212 + 35 = 247, and the Value column covers 390 to 490.
        return new CGraphicalTableLedger(m_table.get(), m_screen->gui.get(), {{0, 0, 150, 30}, {150, 0, 250, 30}},
                                         {{0, 35, 150, 65}, {150, 35, 250, 65}}, 400, areaHeight, 240, 212, &m_owner);
    }

    // A left press at the point, in one dispatch.
    void Press(int x, int y)
    {
        // The pointer is moved first, since both the event and the dispatch are given it.
        m_pointer.m_x = x;
        m_pointer.m_y = y;
        m_events.AddTail(CInputEvent(&m_pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
        m_screen->gui->HandleInput(&m_pointer, nullptr, m_events);
        // Emptied so that the next press does not deliver this one again.
        m_events.RemoveAll();
    }

    std::optional<CLedgerScreen> m_screen;
    std::unique_ptr<CLedgerTable> m_table;
    CRecordingLedger m_owner;
    CScriptedPointer m_pointer;
    CInputEventList m_events;
};

TEST(LedgerPointInRect, IsStrictlyInside)
{
    const CLedgerRect rect{0, 0, 10, 10};
    EXPECT_FALSE(PointInRect(10, 5, rect, 0, 0));
    EXPECT_FALSE(PointInRect(0, 5, rect, 0, 0));
    EXPECT_TRUE(PointInRect(5, 5, rect, 0, 0));
    // The offset is added to the rectangle: 15, 25 less 10, 20 is 5, 5, which lies inside.
    EXPECT_TRUE(PointInRect(15, 25, rect, 10, 20));
    EXPECT_FALSE(PointInRect(5, 5, rect, 10, 20));
}

TEST_F(GraphicalTableLedgerTest, ShowsTheRowsThatFitAndScrollsByRows)
{
    Fill(20);
    CGraphicalTableLedger* widget = Make(300);
    // A height of 300 divided by rows of 30 gives 10, not counting the space the headings take.
    EXPECT_EQ(widget->GetVisibleRows(), 10);
    EXPECT_EQ(widget->GetContentHeight(), 20 * 30 + 30);
    const CScrollbar* scrollbar = widget->GetScrollbar();
    ASSERT_NE(scrollbar, nullptr);
    EXPECT_TRUE(scrollbar->IsVisible());
    EXPECT_EQ(scrollbar->GetRange().min, 0);
    // A row is 1000 units of the range, so 20 rows less the 10 visible give 10000.
    EXPECT_EQ(scrollbar->GetRange().max, 10000);
    EXPECT_EQ(scrollbar->GetRange().step, 1000);
    // The row crossing the bottom edge is drawn too.
    ASSERT_EQ(widget->GetRowHits().size(), 9u);
    // Rows start at 35 and the ninth spans 275 to 305, across the bottom edge at 300, so nine rows
    // of two cells are drawn.
    EXPECT_EQ(widget->GetCellTexts().size(), 18u);
    const CLedgerRect& first = widget->GetRowHits().front().first;
    EXPECT_EQ(first.left, 240);
    EXPECT_EQ(first.top, 247);
    EXPECT_EQ(first.right, 390);
    EXPECT_EQ(first.bottom, 277);

    widget->GetScrollbar()->SetValue(4.0f, true);
    EXPECT_TRUE(widget->GetRowHits().empty());
    // Moving the scrollbar clears the row hits, and Update builds them again from the new first
    // row.
    widget->Update(nullptr);
    ASSERT_EQ(widget->GetRowHits().size(), 9u);
    EXPECT_EQ(widget->GetRowHits().front().second.GetRowKey(), CString("r04"));
    EXPECT_NE(widget->Dump().Find(CString("row \"r04\" \"r04\" \"96\""), 0), -1);
}

TEST_F(GraphicalTableLedgerTest, AShortTableHidesItsScrollbar)
{
    Fill(5);
    CGraphicalTableLedger* widget = Make(300);
    EXPECT_FALSE(widget->GetScrollbar()->IsVisible());
    // The range keeps one step of 1000 even though five rows need no scrolling.
    EXPECT_EQ(widget->GetScrollbar()->GetRange().max, 1000);
    EXPECT_EQ(widget->GetRowHits().size(), 5u);
}

TEST_F(GraphicalTableLedgerTest, HeadingPressesSortEachWayAndAreRemembered)
{
    Fill(20);
    CGraphicalTableLedger* widget = Make(300);
    widget->Show();
    Press(440, 222);
    EXPECT_FALSE(m_table->IsAscending());
    EXPECT_EQ(m_table->GetSortKey(), CString("Value"));
    // The game state keeps the sort column under the owner's page, and the slot's flag tells the
    // direction: unset for descending, set for ascending.
    EXPECT_EQ(GetCurrentGameState().GetLedgerKey(3), CString("Value"));
    EXPECT_FALSE(GetCurrentGameState().IsLedgerSlotSet(3));
    Press(440, 222);
    EXPECT_TRUE(m_table->IsAscending());
    EXPECT_TRUE(GetCurrentGameState().IsLedgerSlotSet(3));
    // Values fall from 100 for r00 to 81 for r19, so ascending by value puts the last row first.
    EXPECT_EQ(widget->GetRowHits().front().second.GetRowKey(), CString("r19"));
    // A heading's edge is no hit.
    Press(390, 222);
    // 390 is 240 + 150, the edge both headings share. PointInRect excludes edges, so the order
    // stays as the second press left it.
    EXPECT_TRUE(m_table->IsAscending());
}

TEST_F(GraphicalTableLedgerTest, RowPressesReachTheOwnerLeftOfTheLastColumn)
{
    Fill(3);
    CGraphicalTableLedger* widget = Make(300);
    widget->Show();
    // Less the offset this is 60, 48, in the first row's name cell. The next press, at 160, 48,
    // falls in the last column and is not reported.
    Press(300, 260);
    Press(400, 260);
    ASSERT_EQ(m_owner.clicked.size(), 1u);
    EXPECT_EQ(m_owner.clicked[0], CString("r00"));
}

TEST_F(GraphicalTableLedgerTest, HeadingIconsTakeTheTablesTitle)
{
    m_table = std::make_unique<CLedgerTable>(
        std::vector<CLedgerCell>{CLedgerCell(CString("Name")), CLedgerCell(CString(), CString("ledger_sort_str"))});
    m_table->SetTitle(CString("Overview_Military"));
    m_table->Sort(CString("Name"), true);
    CGraphicalTableLedger* widget = Make(300);
    ASSERT_EQ(widget->GetHeaderIcons().size(), 1u);
    // A widget of a type reports the type's name, whatever name it was given.
    EXPECT_EQ(widget->GetHeaderIcons()[0]->GetName(), CString("ledger_sort_str"));
    EXPECT_TRUE(widget->GetHeaderIcons()[0]->IsVisible());
    // The column with an icon and no caption still gets a text widget.
    EXPECT_EQ(widget->GetHeaderTexts().size(), 2u);
}

TEST_F(GraphicalTableLedgerTest, ReleasingTheWidgetReleasesItsChildren)
{
    Fill(20);
    CGraphicalTableLedger* widget = Make(300);
    const int before = CGuiObject::GetLiveCount();
    widget->Release();
    // Dispatches no events, but gives the gui a turn after the release before the live objects are
    // counted.
    m_screen->gui->HandleInput(&m_pointer, nullptr, m_events);
    // The texts, the scrollbar with its parts, and the widget.
    EXPECT_LT(CGuiObject::GetLiveCount(), before - 20);
}

} // namespace
