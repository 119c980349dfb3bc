/*
 * Checks the ledger pages that show four pies instead of a table, from page 20 on. Tests add units
 * with sub-units of made-up types, open a page and compare the slices' shares, labels and colours.
 * Pie 0 counts sub-units, pie 1 adds up supply and pie 2 fuel, while pie 3 has no slices as long
 * as all are at full strength. Page 20 compares land, air and naval forces; page 21 splits the
 * land forces by type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/common/localisedtext.h"
#include "source/units/subunitdefinition.h"
#include "morvanelib/graphics/piechart.h"
#include "source/app/kovgui.h"
#include "source/views/ledger/piechartledgergraphical.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/views/ledger/ledgerunitpages.h"

namespace
{

// Expected texts go through the game's own lookup, so the checks don't depend on the wording of
// the localisation.
std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(key)).GetString();
}

std::string Label(const std::string& name, const char* number, const char* unitKey)
{
    return name + " - " + number + " " + Text(unitKey);
}

class PieChartPagesTest : public CLedgerUnitPagesTest
{
protected:
    // A type of the index with the supply and fuel it uses at full strength.
    static CSubUnitDefinition Type(int index, float supply, float fuel = 0.0f)
    {
        // The index goes into both the key and the type's place in the order, so types with
        // different indices stay apart and sort by index.
        CSubUnitDefinition type(CString("pie_type_") + CString::FromInt(index), index);
        type.SetStatistic(kStatMaxStrength, CFixedPoint(100));
        type.SetStatistic(kStatSupplyConsumption, CFixedPoint(supply));
        type.SetStatistic(kStatFuelConsumption, CFixedPoint(fuel));
        return type;
    }

    // Needs a pie page to be open: on a table page GetSlices returns null, which is dereferenced
    // here.
    std::vector<int> Shares(int pie) const
    {
        std::vector<int> shares;
        for (const CPieChartLedgerItem& slice : *m_ledger->GetSlices(pie))
            shares.push_back(slice.GetPercentage());
        return shares;
    }

    std::vector<std::string> Labels(int pie) const
    {
        std::vector<std::string> labels;
        for (const CPieChartLedgerItem& slice : *m_ledger->GetSlices(pie))
            labels.push_back(slice.GetLabel().GetString());
        return labels;
    }

    std::uint32_t Colour(int pie, int slice) const
    {
        // Uses at(), so a slice index past the end throws instead of reading beyond the vector.
        return m_ledger->GetSlices(pie)->at(slice).GetColor().ToARGB();
    }
};

const std::uint32_t kWhite = CColor(1, 1, 1, 1).ToARGB();
const std::uint32_t kRed = CColor(1, 0, 0, 1).ToARGB();

TEST_F(PieChartPagesTest, AllForcesCompareLandAirAndNaval)
{
    AddSubUnit(AddUnit(new CArmy(4), "Division"), Type(1, 1.5f), "Brigade");
    AddSubUnit(AddUnit(new CAir(), "Air Group"), Type(2, 0.5f), "Wing");
    AddSubUnit(AddUnit(new CNavy(), "Fleet"), Type(3, 0.0f), "Ship");
    CStatisticsLedger& ledger = Open(20);
    EXPECT_EQ(ledger.GetWindow()->GetInstantTextBox("header")->GetText(), CString(Text("LEDGER_PIE_ALL").c_str()));
    EXPECT_EQ(ledger.GetTable(), nullptr);
    // One sub-unit of each kind is a third, 33.3, cut to 33; the shares may therefore add up to
    // less than 100.
    EXPECT_EQ(Shares(0), (std::vector<int>{33, 33, 33}));
    EXPECT_EQ(Colour(0, 0), kRed);
    EXPECT_EQ(Colour(0, 1), CColor(0, 1, 0, 1).ToARGB());
    EXPECT_EQ(Colour(0, 2), CColor(0, 0, 1, 1).ToARGB());
    EXPECT_EQ(Labels(0)[0], Label(Text("LEDGER_LAND"), "1", "LEDGER_BRIGADE_TITLE"));
    EXPECT_EQ(Labels(0)[2], Label(Text("LEDGER_NAVAL"), "1", "LEDGER_SHIP_TITLE"));
    // Supply is 1.5 + 0.5 + 0 = 2, giving 75, 25 and 0. The naval slice stays although its share
    // is nothing.
    EXPECT_EQ(Shares(1), (std::vector<int>{75, 25, 0}));
    EXPECT_EQ(Labels(1)[2], Label(Text("LEDGER_NAVAL"), "0", "LE_SUPPLIES"));
    // A total of zero yields shares of 0 with the three slices kept, unlike pie 3 below, which has
    // no slices and so gets the no-data window.
    EXPECT_EQ(Shares(2), (std::vector<int>{0, 0, 0})) << "no fuel at all";
    EXPECT_TRUE(ledger.GetSlices(3)->empty()) << "all at full strength";
    ASSERT_NE(ledger.GetPie(3), nullptr);
    EXPECT_NE(ledger.GetPie(3)->GetNoDataWindow(), nullptr);
    EXPECT_EQ(ledger.GetPie(0)->GetNoDataWindow(), nullptr);
    EXPECT_EQ(ledger.GetPie(1)->GetTitle(), CString(Text("LEDGER_SUPPLY_CONSUMPTION").c_str()));
    EXPECT_TRUE(ledger.GetPie(2)->IsVisible());
    EXPECT_FALSE(ledger.GetWindow()->GetIcon("ledger_overlay")->IsVisible());

    // Page 19 is a table page, where both the slices and the pies read as null.
    ledger.OnPreviousPage();
    EXPECT_EQ(ledger.GetSlices(0), nullptr) << "a table page";
    EXPECT_EQ(ledger.GetPie(0), nullptr);
}

TEST_F(PieChartPagesTest, KindPagesGiveEachPresentTypeASliceInPaletteOrder)
{
    CUnit& division = AddUnit(new CArmy(4), "Division");
    // Declared first but with the higher index, so its slice comes second; this tells the
    // database's order from the order of adding.
    const CSubUnitDefinition first = Type(4, 6.35f);
    const CSubUnitDefinition second = Type(2, 2.5f, 1.0f);
    AddSubUnit(division, first, "A");
    AddSubUnit(division, first, "B");
    AddSubUnit(AddUnit(new CArmy(4), "Other Division"), second, "C");
    // The wing must leave no trace on page 21: the shares below are of three brigades, one of
    // index 2 and two of index 4, giving 33 and 66.
    AddSubUnit(AddUnit(new CAir(), "Air Group"), Type(5, 1.0f), "Wing");
    Open(21);
    // Types in the database's order: index 2 first.
    EXPECT_EQ(Shares(0), (std::vector<int>{33, 66}));
    EXPECT_EQ(Colour(0, 0), kWhite);
    EXPECT_EQ(Colour(0, 1), kRed);
    EXPECT_EQ(Labels(0)[1], Label(first.GetName().GetString(), "2", "LEDGER_BRIGADE_TITLE"));
    // Labels round where shares are cut: 2.5 is written as 3, and 2 x 6.35 = 12.7 as 13.
    EXPECT_EQ(Labels(1), (std::vector<std::string>{Label(second.GetName().GetString(), "3", "LE_SUPPLIES"),
                                                   Label(first.GetName().GetString(), "13", "LE_SUPPLIES")}));
    EXPECT_EQ(Shares(2), (std::vector<int>{100, 0})) << "a type without fuel keeps its slice";
    EXPECT_TRUE(m_ledger->GetSlices(3)->empty());
}

TEST_F(PieChartPagesTest, PastTheSixteenthPresentTypeThePaletteStartsAgain)
{
    CUnit& division = AddUnit(new CArmy(4), "Division");
    for (int index = 1; index <= 17; ++index)
        AddSubUnit(division, Type(index, 0.0f), "Brigade");
    Open(21);
    ASSERT_EQ(m_ledger->GetSlices(0)->size(), 17u);
    // Slice 16 is the seventeenth and takes palette entry 16 - 16 = 0, white again; slice 15 still
    // has the last colour of its own.
    EXPECT_EQ(Colour(0, 16), kWhite);
    EXPECT_EQ(Colour(0, 15), CColor(1, 0, 0.2f, 1).ToARGB());
    EXPECT_EQ(Shares(1), std::vector<int>(17, 0)) << "no supply at all";
}

TEST_F(PieChartPagesTest, AKindWithoutSubUnitsShowsFourEmptyPies)
{
    // With a land brigade as the sole sub-unit, page 23 finds none of its kind.
    AddSubUnit(AddUnit(new CArmy(4), "Division"), Type(1, 1.0f), "Brigade");
    CStatisticsLedger& ledger = Open(23);
    for (int pie = 0; pie < CStatisticsLedger::kPieCount; ++pie) {
        EXPECT_TRUE(ledger.GetSlices(pie)->empty()) << pie;
        EXPECT_NE(ledger.GetPie(pie)->GetNoDataWindow(), nullptr) << pie;
    }
}

TEST_F(PieChartPagesTest, MissingPiePositionsAreLoggedAndReadAsTheOrigin)
{
    // This GUI is loaded without a layout file for the pies, so their positions can't be found. It
    // replaces the owner's GUI for this test alone.
    CKovGui gui(m_screen->graphics.get());
    CList<CString> files;
    for (const char* file : {"interface/core.gui", "interface/topbar.gui", "interface/ledger.gui"})
        files.AddTail(CString(file));
    gui.LoadLayouts(files);
    m_screen->owner.gui = &gui;
    {
        // The recorder has to exist before the ledger is constructed, because the errors are
        // logged while page 22 is being built.
        CLogRecorder log;
        m_ledger.emplace(m_screen->owner, 22, CString("topcolor_statistics"));
        int lines = 0;
        // The comparison adds 1 for a line that names pie_UL, so the sum is the number of such
        // lines.
        for (const std::string& line : log.GetLines(LOG_ERROR))
            lines += line.find("pie_UL") != std::string::npos;
        EXPECT_EQ(lines, 1);
        const CPieChartLedgerGraphical* first = m_ledger->GetPie(0);
        EXPECT_TRUE(first != nullptr && first->GetPie()->GetRadius() == 0);
    }
    // The ledger has to go before the local GUI that holds its widgets. The owner's pointer is
    // then put back, or it would be left pointing at a GUI that ends with this test.
    m_ledger.reset();
    gui.DeleteAll();
    m_screen->owner.gui = m_screen->gui.get();
}

} // namespace
