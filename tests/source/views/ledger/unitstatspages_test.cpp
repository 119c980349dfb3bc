/*
 * Checks the ledger's statistics pages 14, 15 and 16 and its commander pages 17, 18 and 19. The
 * fixture puts leaders and sub-units into the player's country, Open builds a page from them, and
 * Row returns the cells belonging to one object, so two objects of the same name can be told
 * apart. Cells are checked for their values, and headers for their icons and pixel edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/units/historicalmodellist.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/units/trait.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/views/ledger/ledgerunitpages.h"

namespace
{

std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(key)).GetString();
}

class UnitStatsPagesTest : public CLedgerUnitPagesTest
{
protected:
    // Creates a leader of skill 3, which is why the commander rows below show "3", and registers
    // him with the player. A leader added with active set to false is known to the country but not
    // entered among its active leaders, which lets a test prove that the page leaves him out.
    CLeader& AddLeader(int type, int rank, const char* name, bool active = true)
    {
        auto* leader = new CLeader();
        leader->SetType(type);
        leader->SetRank(rank);
        leader->SetName(CString(name));
        leader->SetSkill(3);
        leader->AssignNewId();
        Player().AddLeader(leader);
        if (active)
            Player().AddActiveLeader(leader);
        return *leader;
    }

    // The key must exist in the sub-unit database, because the result is dereferenced without a
    // check.
    const CSubUnitDefinition& SampleType(const char* key) const { return *GetSubUnitDataBase().FindByKey(key); }

    // Kept in the fixture because AddTrait takes their addresses, which must stay valid for the
    // whole test body.
    CTrait m_traits[3] = {{CString("trait_one"), 0}, {CString("trait_two"), 1}, {CString("trait_three"), 2}};
};

TEST_F(UnitStatsPagesTest, BrigadeStatisticsComeFromTheSubUnitsOwnType)
{
    // The values are chosen to show the rounding to one decimal: 1.234 must appear as "1.2", and a
    // value left out here as "0.0".
    const CSubUnitDefinition type = MakeSubUnitType({{kStatMaxStrength, 100.0f},
                                                     {kStatCombatWidth, 2.0f},
                                                     {kStatSoftAttack, 3.5f},
                                                     {kStatHardAttack, 1.234f},
                                                     {kStatMaximumSpeed, 4.0f}});
    CUnit& division = AddUnit(new CArmy(4), "Division");
    CSubUnit& brigade = AddSubUnit(division, type, "Same");
    CSubUnit& twin = AddSubUnit(division, type, "Same");
    CStatisticsLedger& ledger = Open(14);
    ASSERT_EQ(ledger.GetTable()->GetRows().size(), 2u) << "two sub-units of one name are two rows";
    const std::vector<std::string> row = Row(brigade);
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[0], "Same");
    EXPECT_EQ(row[1], type.GetShortName().GetString());
    // Cells 3 to 6, in order strength, combat width, soft attack and hard attack; the end iterator
    // at 7 is exclusive.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 3, row.begin() + 7),
              (std::vector<std::string>{"100.0", "2.0", "3.5", "1.2"}));
    EXPECT_EQ(row[7], "0.0");
    EXPECT_EQ(row[15], "4.0");
    EXPECT_EQ(Row(twin).size(), 16u);
    const CLedgerTable& table = *ledger.GetTable();
    // Statistic columns are headed by an icon in place of a title, so the title has to be empty.
    EXPECT_EQ(table.GetColumns()[3].icon, CString("ledger_sort_str"));
    EXPECT_TRUE(table.GetColumns()[3].title.IsEmpty());
    EXPECT_EQ(table.GetColumns()[15].icon, CString("ledger_sort_speed"));
    const CLedgerRect& last = ledger.GetTableWidget()->GetHeaderRects().back();
    EXPECT_EQ(last.left, 875);
    EXPECT_EQ(last.right, 925);
}

TEST_F(UnitStatsPagesTest, ModelsComeFromTheBuildersListOrTheTypesName)
{
    const CSubUnitDefinition& infantry = SampleType("infantry_brigade");
    // Empties the player's model list for this type, so that a sub-unit without a foreign builder
    // has no model name to take and falls back to the name of its type.
    Player().GetSubUnitModels(infantry.GetIndex()).Clear();
    CUnit& division = AddUnit(new CArmy(4), "Division");
    CSubUnit& own = AddSubUnit(division, infantry, "Own");
    CSubUnit& foreign = AddSubUnit(division, infantry, "Foreign");
    // Both sub-units stand in the same division of the player; the builder tag alone sends the
    // model lookup to Italy's list.
    foreign.SetBuilderTag(LookupCountryTag("ITA"));
    // Without a model in Italy's list the foreign sub-unit would fall back to the type's name too,
    // and the comparison below would not show whose list was used.
    ASSERT_GT(LookupCountryTag("ITA").GetCountry()->GetSubUnitModels(infantry.GetIndex()).GetCount(), 0);
    Open(14);
    ASSERT_EQ(Row(own).size(), 16u);
    EXPECT_EQ(Row(own)[2], infantry.GetName().GetString());
    ASSERT_EQ(Row(foreign).size(), 16u);
    // Rules out that two empty texts pass as equal in the next check.
    EXPECT_FALSE(GetSubUnitModelName(foreign).IsEmpty());
    EXPECT_EQ(Row(foreign)[2], GetSubUnitModelName(foreign).GetString());
}

TEST_F(UnitStatsPagesTest, ShipAndPlanePagesHaveTheirColumns)
{
    struct Case
    {
        int page;
        std::size_t columns;
        // Left and right pixel edges that some header must have. They are searched among the
        // headers without regard to the column index, so they fix positions but not which column
        // holds them.
        std::vector<std::pair<int, int>> edges;
        const char* lastIcon;
    };
    const Case cases[] = {
        {15, 19, {{0, 130}, {287, 327}, {779, 819}, {820, 862}, {863, 905}, {906, 948}}, "ledger_sort_trans"},
        {16, 17, {{0, 150}, {287, 327}, {820, 860}}, "ledger_sort_range"},
    };
    for (const Case& c : cases) {
        CStatisticsLedger& ledger = Open(c.page);
        const std::vector<CLedgerRect>& headers = ledger.GetTableWidget()->GetHeaderRects();
        ASSERT_EQ(headers.size(), c.columns) << c.page;
        for (const auto& [left, right] : c.edges) {
            bool found = false;
            for (const CLedgerRect& header : headers)
                found = found || (header.left == left && header.right == right);
            EXPECT_TRUE(found) << c.page << ": " << left << "-" << right;
        }
        EXPECT_EQ(ledger.GetTable()->GetColumns().back().icon, CString(c.lastIcon));
    }
    // The loop ended with page 16, so the fixture's ledger now shows that page.
    EXPECT_EQ(m_ledger->GetTable()->GetColumns()[11].icon, CString("sort_strat_a"));
}

// Two land leaders share the name "Twin" and must still get a row each. The retired one, the
// admiral and the marshal must stay off page 17, which leaves two rows.
TEST_F(UnitStatsPagesTest, CommandersShowRankSkillExperienceCommandAndTwoTraits)
{
    CLeader& general = AddLeader(CLeader::kLand, 0, "Twin");
    CLeader& twin = AddLeader(CLeader::kLand, 2, "Twin");
    AddLeader(CLeader::kLand, 1, "Retired", false);
    CLeader& admiral = AddLeader(CLeader::kSea, 3, "Admiral");
    CLeader& marshal = AddLeader(CLeader::kAir, 4, "Marshal");
    ReadFromText(general, "experience = 12.5\n");
    // The general gets three traits, but his row has room for the first two; the twin with a
    // single trait leaves the last cell empty.
    for (const CTrait& trait : m_traits)
        general.AddTrait(&trait);
    twin.AddTrait(&m_traits[1]);
    CUnit& division = AddUnit(new CArmy(4), "Division D");
    twin.SetUnit(&division);

    CStatisticsLedger& ledger = Open(17);
    EXPECT_EQ(ledger.GetTable()->GetRows().size(), 2u) << "only active land leaders, one row each";
    // Rank 0 reads as the INACTIVE text. A missing unit is not the cause: the admiral has none
    // either and still shows his rank on page 18.
    EXPECT_EQ(Row(general), (std::vector<std::string>{"Twin", Text("INACTIVE"), "3", "12.5", Text("LEDGER_NONE"),
                                                      m_traits[0].GetName().GetString(),
                                                      m_traits[1].GetName().GetString()}));
    EXPECT_EQ(Row(twin), (std::vector<std::string>{"Twin", Text("LAND_RANK2"), "3", "0.0", "Division D",
                                                   m_traits[1].GetName().GetString(), ""}));
    EXPECT_EQ(ledger.GetTableWidget()->GetHeaderRects()[6].left, 660);
    Open(18);
    EXPECT_EQ(Row(admiral)[1], Text("SEA_RANK3"));
    Open(19);
    EXPECT_EQ(Row(marshal)[1], Text("AIR_RANK4"));
    EXPECT_EQ(m_ledger->GetTable()->GetRows().size(), 1u);
    // Takes the leader off the division again before the fixture is torn down.
    twin.SetUnit(nullptr);
}

} // namespace
