/*
 * Checks the two ledger pages that list provinces: one with outputs, manpower and leadership, the
 * other with building levels. The fixture swaps control of one German and one Polish province, so
 * that a page going by anything but the current controller would fail. Tests then change the
 * occupied province, open a page and read its row by province id. A page is opened again after a
 * later change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "tests/source/views/ledger/ledgerpagetest.h"

namespace
{

constexpr int kTerritoryPage = 6;
constexpr int kBuildingPage = 7;

// Germany holds a Polish province and Poland one of Germany's.
class TerritoryPagesTest : public LedgerPageTest
{
protected:
    void SetUp() override
    {
        LedgerPageTest::SetUp();
        // Both ids are read before control changes hands; after the first swap Germany's list
        // could begin with the Polish province.
        m_occupied = FirstProvinceOf("POL");
        m_lost = FirstProvinceOf("GER");
        const CKovDate& date = GetCurrentGameState().GetDate();
        Province(m_occupied).SetController(LookupCountryTag("GER"), date, false, false);
        Province(m_lost).SetController(LookupCountryTag("POL"), date, false, false);
    }

    // Takes the head of the country's list of controlled provinces, so the country must hold at
    // least one.
    static int FirstProvinceOf(const char* tag)
    {
        return LookupCountryTag(tag).GetCountry()->GetControlledProvinces().GetHeadData();
    }
    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }
    // Raw numbers are thousandths: 12500 stands for 12.5.
    static CFixedPoint Raw(int raw) { return CFixedPoint::FromRawSaturated(raw); }

    int m_occupied = 0;
    int m_lost = 0;
};

TEST_F(TerritoryPagesTest, BothPagesListTheProvincesThePlayerHolds)
{
    for (int page : {kTerritoryPage, kBuildingPage}) {
        Open(page);
        EXPECT_EQ(RowTexts(CString::FromInt(m_occupied)).front(), Province(m_occupied).GetName().GetString());
        // RowTexts gives an empty vector for a key without a row, which is how absence is tested.
        EXPECT_TRUE(RowTexts(CString::FromInt(m_lost)).empty());
        // Equal totals rule out extra rows beyond the provinces under German control.
        EXPECT_EQ(static_cast<int>(Table().GetRows().size()),
                  LookupCountryTag("GER").GetCountry()->GetControlledProvinces().GetSize());
    }
}

TEST_F(TerritoryPagesTest, TheTerritoryPageShowsTheStoredOutputsManpowerAndLeadership)
{
    CProvince& province = Province(m_occupied);
    CGoodsPool& output = province.GetCurrentProducing();
    output.Set(kGoodsEnergy, Raw(1000));
    output.Set(kGoodsMetal, Raw(2000));
    // A negative output must show as an empty cell, not as a number or 0.0.
    output.Set(kGoodsRareMaterials, Raw(-200));
    output.Set(kGoodsCrudeOil, Raw(4000));
    province.SetManpower(Raw(12500), false);
    province.SetLeadership(Raw(2000), false);
    Open(kTerritoryPage);
    EXPECT_EQ(RowTexts(CString::FromInt(m_occupied)),
              (std::vector<std::string>{province.GetName().GetString(), "1.0", "2.0", "", "4.0", "12.5", "2.0"}));
    EXPECT_EQ(HeaderEdges(), (std::vector<std::pair<int, int>>{{0, 180}, {180, 255}, {255, 320}, {320, 405},
                                                               {405, 480}, {480, 555}, {555, 720}}));
    EXPECT_EQ(Table().GetTitle(), CString("Overview_Economics"));
}

TEST_F(TerritoryPagesTest, TheBuildingPageShowsEachTypesCurrentLevelUnderItsIcon)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    const CBuilding& industry = *buildings.GetBuildingByName(CString("industry"));
    CProvince& province = Province(m_occupied);
    // Clears the real building types first, so that industry is the one with a level and the
    // neighbouring column reads 0.0.
    for (int index = 0; index < buildings.GetBuildingCount(); ++index) {
        if (buildings.GetBuilding(index)->IsReal())
            province.SetBuildingLevel(buildings.GetBuilding(index), CFixedPoint(), false);
    }
    province.SetBuildingLevel(&industry, CFixedPoint(2), false);
    Open(kBuildingPage);
    std::vector<std::string> expected = {GetLedgerText("LEDGER_PROVINCE").GetString()};
    // Columns follow the database's order and skip types that aren't real, so a column number
    // can't be taken from the type's index.
    for (int index = 0; index < buildings.GetBuildingCount(); ++index) {
        if (buildings.GetBuilding(index)->IsReal())
            expected.push_back((buildings.GetBuilding(index)->GetKey() + "_icon").GetString());
    }
    // Stops the test on a mismatch, because the position found in the expected list is used below
    // as an index into the row.
    ASSERT_EQ(Headings(), expected);
    const std::size_t industryColumn = std::find(expected.begin(), expected.end(), "industry_icon") - expected.begin();
    EXPECT_EQ(RowTexts(CString::FromInt(m_occupied))[industryColumn], "2.0");
    // Looks at a column other than industry: the first building column, or the second if industry
    // is the first.
    EXPECT_EQ(RowTexts(CString::FromInt(m_occupied))[1 + (industryColumn == 1 ? 1 : 0)], "0.0");

    // The page shows the current level, not the built one: 2.0 less 0.5 damage is 1.5. It is
    // opened again to read the new value.
    province.GetProvinceBuilding(&industry)->Damage(CFixedPoint(0.5f));
    Open(kBuildingPage);
    EXPECT_EQ(RowTexts(CString::FromInt(m_occupied))[industryColumn], "1.5");
    const std::vector<std::pair<int, int>> edges = HeaderEdges();
    EXPECT_EQ(edges.front(), std::make_pair(0, 150));
    // Building columns are 50 wide after a province column of 150: column 1 runs from 150 to 200,
    // column 2 from 200 to 250.
    for (std::size_t column = 1; column < edges.size(); ++column)
        EXPECT_EQ(edges[column], std::make_pair(100 + 50 * static_cast<int>(column), 150 + 50 * static_cast<int>(column)));
}

} // namespace
