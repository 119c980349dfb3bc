/*
 * Builds small unit hierarchies by hand, opens the ledger pages 11, 12 and 13 on them and compares
 * cells, row counts and header positions. Each test adds its units first, then calls Open, then
 * reads the cells of one sub-unit through Row, so a unit has to be complete before its page opens.
 * Wording that depends on the language is looked up by key, which keeps the expectations free of
 * any one translation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/map/province.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unitbase.h"
#include "tests/source/views/ledger/ledgerunitpages.h"

namespace
{

std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(key)).GetString();
}

class UnitListPagesTest : public CLedgerUnitPagesTest
{
protected:
    // Shared by the sub-units of these tests: its two values come back as "100.0" and "60.0" in
    // cells 2 and 3 unless a sub-unit's own strength is set.
    const CSubUnitDefinition m_type = MakeSubUnitType({{kStatMaxStrength, 100.0f}, {kStatDefaultOrganisation, 60.0f}});
};

TEST_F(UnitListPagesTest, BrigadesShowTheirChainOfCommandFromTheirUnitsParentUp)
{
    CUnit& theatre = AddUnit(new CArmy(0), "Theatre T");
    CUnit& group = AddUnit(new CArmy(1), "Group G", &theatre);
    CUnit& army = AddUnit(new CArmy(2), "Army A", &group);
    CUnit& corps = AddUnit(new CArmy(3), "Corps C", &army);
    // The division hangs directly under the army, beside the corps, so its corps cell must show
    // the none text while army, group and theatre are still filled.
    CUnit& division = AddUnit(new CArmy(4), "Division D", &army);
    CUnit& alone = AddUnit(new CArmy(4), "Lone Division");
    division.SetLocation(GetCurrentGameState().GetProvince(1));
    CSubUnit& brigade = AddSubUnit(division, m_type, "First");
    // Raw values count thousandths: 98765 is 98.765, which the cell rounds to "98.8".
    brigade.SetStrength(CFixedPoint::FromRawSaturated(98765));
    CSubUnit& twin = AddSubUnit(division, m_type, "First");
    CSubUnit& corpsOwn = AddSubUnit(corps, m_type, "Corps Guard");
    CSubUnit& lone = AddSubUnit(alone, m_type, "Lone");
    // A fleet without ships; it must not add to the four rows counted below.
    AddUnit(new CNavy(), "Fleet F");

    CStatisticsLedger& ledger = Open(11);
    EXPECT_EQ(ledger.GetWindow()->GetInstantTextBox("header")->GetText(), CString(Text("LEDGER_BRIGADE_TITLE").c_str()));
    const std::string none = Text("LEDGER_NONE");
    const std::string noOrders = Text("NO_ORDERS");
    const std::string province = GetCurrentGameState().GetProvince(1)->GetName().GetString();
    const std::string type = m_type.GetShortName().GetString();
    EXPECT_EQ(Row(brigade), (std::vector<std::string>{"First", type, "98.8", "60.0", province, "Division D", none,
                                                      "Army A", "Group G", "Theatre T", noOrders}));
    // Equal names are two rows, keyed by identity.
    ASSERT_EQ(Row(twin).size(), 11u);
    EXPECT_EQ(Row(twin)[2], "100.0");
    // The corps is this sub-unit's own unit, so it stands in the unit cell and is not repeated in
    // the corps cell, because the chain starts at the parent. The corps was given no location,
    // hence the empty cell 4.
    EXPECT_EQ(Row(corpsOwn), (std::vector<std::string>{"Corps Guard", type, "100.0", "60.0", "", "Corps C", none,
                                                       "Army A", "Group G", "Theatre T", noOrders}));
    const std::vector<std::string> loneRow = Row(lone);
    ASSERT_EQ(loneRow.size(), 11u);
    // Compares from cell 5, the unit's name, onward: a division without a parent has the none text
    // in its four command cells.
    EXPECT_EQ(std::vector<std::string>(loneRow.begin() + 5, loneRow.end()),
              (std::vector<std::string>{"Lone Division", none, none, none, none, noOrders}));
    const CLedgerTable& table = *ledger.GetTable();
    EXPECT_EQ(table.GetRows().size(), 4u);
    EXPECT_EQ(table.GetTitle(), CString("Overview_Military"));
    EXPECT_EQ(table.GetSortKey(), table.GetColumnKey(0));
    const std::vector<CLedgerRect>& headers = ledger.GetTableWidget()->GetHeaderRects();
    ASSERT_EQ(headers.size(), 11u);
    // Neighbouring columns do not touch: column 5 ends at 500 and column 6 starts at 525.
    EXPECT_EQ(headers[5].right, 500);
    EXPECT_EQ(headers[6].left, 525);
    EXPECT_EQ(headers[10].right, 975);
}

TEST_F(UnitListPagesTest, ShipsAndWingsShowTheirUnitAndBase)
{
    CUnit& fleet = AddUnit(new CNavy(), "Fleet F");
    CSubUnit& ship = AddSubUnit(fleet, m_type, "Ship");
    CUnit& group = AddUnit(new CAir(), "Group W");
    CSubUnit& wing = AddSubUnit(group, m_type, "Wing");
    group.SetBase(GetCurrentGameState().GetProvince(1)->GetAirBase());
    // With the wing above, this makes three sub-units of three kinds, of which page 12 may list
    // just the ship.
    AddSubUnit(AddUnit(new CArmy(4), "Division"), m_type, "Brigade");

    CStatisticsLedger& ledger = Open(12);
    ASSERT_EQ(ledger.GetTable()->GetRows().size(), 1u);
    const std::vector<std::string> shipRow = Row(ship);
    ASSERT_EQ(shipRow.size(), 8u);
    EXPECT_EQ(shipRow[5], "Fleet F");
    EXPECT_EQ(shipRow[6], Text("LEDGER_NONE")) << "an unset base";
    EXPECT_EQ(ledger.GetTableWidget()->GetHeaderRects()[7].right, 850);

    Open(13);
    // The base is cleared after the page has opened, yet the row must still name province 1: the
    // cells hold what was true at opening.
    group.SetBase(nullptr);
    EXPECT_EQ(Row(wing), (std::vector<std::string>{"Wing", m_type.GetShortName().GetString(), "100.0", "60.0", "",
                                                   "Group W", GetCurrentGameState().GetProvince(1)->GetName().GetString(),
                                                   Text("NO_ORDERS")}));
    EXPECT_EQ(m_ledger->GetTableWidget()->GetHeaderRects()[6].left, 525);
}

TEST_F(UnitListPagesTest, AListWithoutItsKindHasItsHeadersAlone)
{
    // A unit without sub-units gives no row, so even the ship page stays empty while its table
    // widget still exists.
    AddUnit(new CNavy(), "Empty Fleet");
    for (int page : {11, 12, 13}) {
        CStatisticsLedger& ledger = Open(page);
        EXPECT_TRUE(ledger.GetTable()->GetRows().empty()) << page;
        EXPECT_NE(ledger.GetTableWidget(), nullptr) << page;
    }
}

} // namespace
