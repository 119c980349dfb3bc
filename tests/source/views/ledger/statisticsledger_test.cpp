/*
 * Checks the ledger as a book of 24 pages: turning pages, the tabs, an index past the end, the
 * placing of columns and window, and the national and province tables. Tests put the game state in
 * order first and open the page afterwards, then read the table's texts and the header rectangles.
 * One ledger object moves from page to page, while the sort of a page is kept in the game state
 * and is found there again on return.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/source/views/ledger/ledgerpagetest.h"
#include "tests/support/fixturepath.h"

namespace
{

class StatisticsLedgerTest : public LedgerPageTest
{
protected:
    // The number on screen is the page index plus one, so index 0 reads as 1.
    CString PageNumber() const
    {
        return m_ledger->GetWindow()->GetInstantTextBox("page_number")->GetText();
    }
};

TEST_F(StatisticsLedgerTest, PagesWrapAroundAndTabsOpenTheirSections)
{
    CStatisticsLedger& ledger = Open(0);
    // Going back from the first page leads to the last, index 23, and going forward from there to
    // 0 again.
    ledger.OnPreviousPage();
    EXPECT_EQ(ledger.GetPage(), 23);
    EXPECT_EQ(PageNumber(), CString("24"));
    ledger.OnNextPage();
    EXPECT_EQ(ledger.GetPage(), 0);
    EXPECT_EQ(PageNumber(), CString("1"));
    // Pairs a tab's handler with the page its section starts on, so one loop can press them all
    // through member pointers.
    struct Tab
    {
        void (CStatisticsLedger::*press)();
        int page;
    };
    for (const Tab& tab : {Tab{&CStatisticsLedger::OnEconomyTab, 6}, Tab{&CStatisticsLedger::OnMiscTab, 10},
                           Tab{&CStatisticsLedger::OnMilitaryTab, 11}, Tab{&CStatisticsLedger::OnOverviewTab, 0}}) {
        (ledger.*tab.press)();
        EXPECT_EQ(ledger.GetPage(), tab.page);
    }
    // The last tab pressed was the overview, so closing reports page 0 to the owner.
    ledger.OnClose();
    EXPECT_EQ(m_screen->owner.closedLedgerPages, std::vector<int>{0});
}

TEST_F(StatisticsLedgerTest, APageOutsideTheBookStaysEmpty)
{
    // Starts on a real page, so that the null table below shows the old one was dropped.
    CStatisticsLedger& ledger = Open(5);
    EXPECT_EQ(ledger.GetWindow()->GetInstantTextBox("header")->GetText(), CString("Sunk Ships"));
    // The count is 24, one more than the last index; the page number is still written, as 25.
    ledger.ShowPage(CStatisticsLedger::kPageCount);
    EXPECT_EQ(ledger.GetTable(), nullptr);
    EXPECT_EQ(ledger.GetTableWidget(), nullptr);
    EXPECT_EQ(PageNumber(), CString("25"));
}

TEST_F(StatisticsLedgerTest, ColumnsComeFromTheLayoutOrItsDefaults)
{
    CKovGui gui(m_screen->graphics.get());
    CList<CString> files;
    files.AddTail(CString(FixturePath("/gui/ledger_columns.gui").c_str()));
    gui.LoadLayouts(files);
    const std::vector<CLedgerRect> rects = BuildLedgerColumnRects(gui, CString("test"), 5);
    // Left and right edges of the five columns, which touch: a column starts where the one before
    // it ends.
    const int edges[][2] = {{0, 150}, {150, 250}, {250, 330}, {330, 410}, {410, 490}};
    ASSERT_EQ(rects.size(), 5u);
    for (std::size_t column = 0; column < rects.size(); ++column) {
        EXPECT_EQ(rects[column].left, edges[column][0]);
        EXPECT_EQ(rects[column].right, edges[column][1]);
        EXPECT_EQ(rects[column].bottom - rects[column].top, 30);
    }
    // Half the screen less the whole of the second pair: 640 - 400 = 240 and 512 - 300 = 212.
    const CPoint<int> origin = GetLedgerOrigin({1280, 1024}, {400, 300});
    EXPECT_EQ(origin.x, 240);
    EXPECT_EQ(origin.y, 212);
    // Half of an odd width is cut: 1279 / 2 = 639, and 639 - 400 = 239.
    EXPECT_EQ(GetLedgerOrigin({1279, 1024}, {400, 300}).x, 239);
}

TEST_F(StatisticsLedgerTest, TheNationalPageShowsEveryCountryWithLandAndItsPoints)
{
    CCountry* england = LookupCountryTag("ENG").GetCountry();
    // Adds the difference to 12.0, so the province points come out the same whatever the sample
    // game starts with.
    england->AddProvinceVictoryPoints(CFixedPoint::FromRawSaturated(12000) - england->GetProvinceVictoryPoints());
    // The expected total rests on the sample's 5.0 off-map points: 12.0 + 5.0 = 17.0. The assert
    // stops the test if that data changes.
    ASSERT_EQ(england->GetOffmapVictoryPoints().GetRaw(), 5000);
    CStatisticsLedger& ledger = Open(0);
    const std::vector<std::string> row = RowTexts(CString("ENG"));
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], england->GetLocalisedName().GetString());
    EXPECT_EQ(row[1], england->GetFaction()->GetName().GetString());
    EXPECT_EQ(row[2], "12.0");
    EXPECT_EQ(row[3], "5.0");
    EXPECT_EQ(row[4], "17.0");
    int landed = 0;
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        const CCountry* country = countries.GetCountry(index);
        const bool listed = ledger.GetTable()->GetRowsByKey().count(country->GetCountryTag().GetLetters()) == 1;
        // Tests both directions: a country with provinces has a row, and one without has none.
        EXPECT_EQ(listed, country->GetNumberOfOwnedProvinces() > 0) << country->GetCountryTag().GetLetters();
        landed += listed ? 1 : 0;
    }
    // Comparing the totals also catches rows whose key belongs to no country.
    EXPECT_EQ(static_cast<int>(ledger.GetTable()->GetRows().size()), landed);
    EXPECT_EQ(ledger.GetTable()->GetSortKey(), ledger.GetTable()->GetColumnKey(0));
}

TEST_F(StatisticsLedgerTest, TheProvincePageCountsEachProvinceForItsControllersFaction)
{
    CCurrentGameState& state = GetCurrentGameState();
    // Holds -1 until a province is found. The loop stops once there is one whose controller has no
    // valid faction and one whose controller has.
    int neutralId = -1;
    int factionId = -1;
    for (int id = 1; id < state.GetNumProvinces() && (neutralId < 0 || factionId < 0); ++id) {
        const CProvince* province = state.GetProvince(id);
        const CCountry* controller = province ? province->GetController().GetCountry() : nullptr;
        if (controller == nullptr)
            continue;
        // The reference picks which of the two ids to fill, and the check below keeps the first
        // province found for it.
        int& slot = controller->GetFaction()->IsValid() ? factionId : neutralId;
        if (slot < 0)
            slot = id;
    }
    ASSERT_GE(neutralId, 0);
    ASSERT_GE(factionId, 0);
    // Points are set before the page is opened, since provinces without any get no row.
    state.GetProvince(neutralId)->SetVictoryPoints(3);
    state.GetProvince(factionId)->SetVictoryPoints(4);
    CStatisticsLedger& ledger = Open(1);
    const CLedgerTable& table = *ledger.GetTable();
    ASSERT_EQ(table.GetColumns().size(), 7u);
    const CProvince& neutral = *state.GetProvince(neutralId);
    EXPECT_EQ(RowTexts(CString::FromInt(neutralId)),
              (std::vector<std::string>{neutral.GetName().GetString(), "3",
                                        neutral.GetController().GetName().GetString(), "3", "0", "0", "0"}));
    const std::vector<std::string> held = RowTexts(CString::FromInt(factionId));
    ASSERT_EQ(held.size(), 7u);
    EXPECT_EQ(held[1], "4");
    EXPECT_EQ(held[3], "0");
    // The sample decides which faction holds the province, so the test asks that exactly one of
    // the three faction columns has the 4.
    EXPECT_EQ((held[4] == "4") + (held[5] == "4") + (held[6] == "4"), 1);
    for (const auto& [key, row] : table.GetRowsByKey())
        EXPECT_GT(state.GetProvince(std::stoi(key.GetString()))->GetVictoryPoints(), 0);
    const std::vector<CLedgerRect>& headers = ledger.GetTableWidget()->GetHeaderRects();
    ASSERT_EQ(headers.size(), 7u);
    EXPECT_EQ(headers[0].left, 0);
    EXPECT_EQ(headers[0].right, 150);
    EXPECT_EQ(headers[6].left, 575);
    EXPECT_EQ(headers[6].right, 625);
}

TEST_F(StatisticsLedgerTest, ARefreshKeepsTheScrollAndTheSortAndPagesKeepTheirSort)
{
    CCurrentGameState& state = GetCurrentGameState();
    // Gives values from 1 to 7, never 0, so these provinces all qualify for a row and the table is
    // long enough to scroll.
    for (int id = 1; id < state.GetNumProvinces(); ++id)
        state.GetProvince(id)->SetVictoryPoints(1 + id % 7);
    CStatisticsLedger& ledger = Open(1);
    const CString value = ledger.GetTable()->GetColumnKey(1);
    ledger.GetTable()->Sort(value, false);
    // Value 10 makes row 10 the first one shown, which the refresh has to preserve.
    ledger.GetTableWidget()->GetScrollbar()->SetValue(10.0f, true);
    ledger.Refresh();
    EXPECT_EQ(ledger.GetTableWidget()->GetFirstRow(), 10);
    EXPECT_EQ(ledger.GetTable()->GetSortKey(), value);
    EXPECT_FALSE(ledger.GetTable()->IsAscending());

    ledger.OnPreviousPage();
    const CString faction = ledger.GetTable()->GetColumnKey(1);
    // Writes the sort for page 0 straight into the game state. Leaving the page and coming back
    // must then pick it up from there.
    state.SetLedgerSlot(0, faction, false);
    ledger.OnNextPage();
    ledger.OnPreviousPage();
    EXPECT_EQ(ledger.GetTable()->GetSortKey(), faction);
    EXPECT_FALSE(ledger.GetTable()->IsAscending());
}

} // namespace
