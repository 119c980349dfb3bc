/*
 * Checks the army, navy and air pages of the ledger: which countries get a row, which sub-unit
 * types get a column and are counted, and where the columns stand. Cells are found by country tag
 * and heading text, so the tests do not rely on a type's column number. The counting test reads
 * all three pages, adds units, reads them again and compares the differences, which keeps it
 * independent of the forces the sample world already has.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/ledger/ledgerpagetest.h"
#include "tests/source/views/sampleunits.h"

namespace
{

constexpr int kArmiesPage = 2;
constexpr int kNaviesPage = 3;
constexpr int kAirPage = 4;

class ForceTotalPagesTest : public LedgerPageTest
{
protected:
    // Collected into a set, so the comparison ignores the order in which the rows are sorted.
    std::set<std::string> RowKeys() const
    {
        std::set<std::string> keys;
        for (const auto& [key, row] : Table().GetRowsByKey())
            keys.insert(key.GetString());
        return keys;
    }

    // The count under the heading in the country's row.
    std::string CountOf(const char* tag, const std::string& heading) const
    {
        // Headings and cells run in the same column order, so a heading's index is also its cell's
        // index. A missing row comes back empty and ends the loop at once.
        const std::vector<std::string> headings = Headings();
        const std::vector<std::string> row = RowTexts(CString(tag));
        for (std::size_t column = 0; column < headings.size() && column < row.size(); ++column) {
            if (headings[column] == heading)
                return row[column];
        }
        // Not a number on purpose of use: std::stoi throws on it, so a missing column cannot pass
        // as a count of zero.
        return "none";
    }

    static std::string ShortName(const char* key)
    {
        return GetSubUnitDataBase().FindByKey(CString(key))->GetShortName().GetString();
    }
    static std::string Total() { return GetLedgerText("LEDGER_TOTAL").GetString(); }
};

// Makes the database's type one that the unit files would not let be built;
// sub-units take their type's flags from the database.
void MakeNotBuildable(const char* key)
{
    // The type is found by key and then fetched by its index from the list, whose GetAt gives a
    // definition that can be written to.
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    CSubUnitDefinition& type = *database.GetSubUnitList().GetAt(database.FindByKey(CString(key))->GetIndex());
    MakeTextReader("is_buildable = no")->ReadObject(&type);
}

TEST_F(ForceTotalPagesTest, TheForcesOfThePlayerItsFactionAndItsAllies)
{
    struct Case
    {
        const char* player;
        std::set<std::string> rows;
    };
    // Germany and Italy share the axis and no alliance; Poland is in no
    // faction but allied with France and Romania.
    for (const Case& c : {Case{"GER", {"GER", "ITA"}}, Case{"POL", {"POL", "FRA", "ROM"}}}) {
        // The player is switched before Open, since each Open constructs a new ledger.
        GetCurrentGameState().SetPlayerCountry(LookupCountryTag(c.player));
        for (int page : {kArmiesPage, kNaviesPage, kAirPage}) {
            Open(page);
            EXPECT_EQ(RowKeys(), c.rows) << c.player << " page " << page;
        }
    }
}

TEST_F(ForceTotalPagesTest, EachPageCountsOnlyBuildableTypesOfItsBranchInUnitsOfItsKind)
{
    struct Before
    {
        std::string infantry, armyTotal, destroyer, navyTotal, airTotal;
    };
    // Opens each page anew, so the same closure serves before and after the units are added. It
    // also checks both times that the foreign types have no column.
    const auto read = [this]() {
        Before counts;
        Open(kArmiesPage);
        counts.infantry = CountOf("GER", ShortName("infantry_brigade"));
        counts.armyTotal = CountOf("GER", Total());
        EXPECT_EQ(CountOf("GER", ShortName("hq_brigade")), "none");
        Open(kNaviesPage);
        counts.destroyer = CountOf("GER", ShortName("destroyer"));
        counts.navyTotal = CountOf("GER", Total());
        EXPECT_EQ(CountOf("GER", ShortName("interceptor")), "none");
        Open(kAirPage);
        counts.airTotal = CountOf("GER", Total());
        return counts;
    };
    // Has to precede the first read, which already expects hq_brigade to have no column.
    MakeNotBuildable("hq_brigade");
    const Before before = read();
    // Of these three sub-units two count: infantry and the army total each rise by 2, and the
    // headquarters adds nothing.
    AddSampleUnit<CArmy>("GER", 1, {"infantry_brigade", "hq_brigade", "infantry_brigade"});
    CNavy& navy = AddSampleUnit<CNavy>("GER", 396, {"destroyer"});
    // An interceptor placed in a navy counts on neither page: the navy total rises by 1 for the
    // destroyer, and the air total stays as it was.
    AddSubUnitOf(navy, *GetSubUnitDataBase().FindByKey(CString("interceptor")));
    const Before after = read();
    const auto plus = [](const std::string& count, int more) { return std::to_string(std::stoi(count) + more); };
    EXPECT_EQ(after.infantry, plus(before.infantry, 2));
    EXPECT_EQ(after.armyTotal, plus(before.armyTotal, 2));
    EXPECT_EQ(after.destroyer, plus(before.destroyer, 1));
    EXPECT_EQ(after.navyTotal, plus(before.navyTotal, 1));
    EXPECT_EQ(after.airTotal, before.airTotal);
}

TEST_F(ForceTotalPagesTest, TypeColumnsFollowTheCountryColumnAStepApart)
{
    struct Case
    {
        int page;
        std::vector<std::pair<int, int>> first;
        int step;
        int width;
    };
    for (const Case& c : {Case{kArmiesPage, {{0, 128}, {158, 188}, {188, 218}, {218, 248}}, 30, 30},
                          Case{kNaviesPage, {{0, 128}, {193, 253}, {258, 318}, {323, 383}}, 65, 60},
                          Case{kAirPage, {{0, 128}, {193, 253}, {258, 318}, {323, 383}}, 65, 60}}) {
        Open(c.page);
        const std::vector<std::pair<int, int>> edges = HeaderEdges();
        // Guards the copy of the first four edges below, which would run past the end of a shorter
        // vector.
        ASSERT_GE(edges.size(), c.first.size()) << c.page;
        const std::vector<std::pair<int, int>> first(edges.begin(), edges.begin() + 4);
        EXPECT_EQ(first, c.first) << c.page;
        const int last = static_cast<int>(edges.size()) - 1;
        // Column n starts at 128 + n * step. For navies column 1 spans 128 + 65 = 193 to 253, and
        // the total in the last column follows the same rule.
        const std::pair<int, int> total = {128 + last * c.step, 128 + last * c.step + c.width};
        EXPECT_EQ(edges.back(), total) << c.page;
        EXPECT_EQ(Headings().back(), Total());
        EXPECT_EQ(Table().GetSortKey(), Table().GetColumnKey(0));
    }
}

} // namespace
