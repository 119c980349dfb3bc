#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/common/colourmark.h"
#include "tests/source/script/conditioncases.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// The world tests/fixtures/script/province.txt describes.
class ProvinceTriggersTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        SetHolders(kHighcrag, kGer, kFra);
        Country(kGer).SetCapital(kWestmark);
        for (int id : {kWestmark, kNorthcape, kHighcrag, kRiverbend})
            Province(id).AddCore(Tag(kGer), false);
        for (int id : {kRiverbend, kMidfield})
            Province(id).AddCore(Tag(kFra), false);
    }

    static CEventScope Scope(const std::string& country, int province)
    {
        CEventScope scope(0);
        scope.SetCountry(LookupCountryTag(country.c_str()));
        scope.SetProvince(province);
        return scope;
    }
};

TEST_F(ProvinceTriggersTest, EveryFixtureCaseHoldsAsWritten)
{
    CConditionCases fixture;
    const std::string path = std::string(MORVANE_FIXTURES) + "/script/province.txt";
    fixture.Read(*OpenDataFile(path.c_str()));
    ASSERT_GT(fixture.cases.size(), 30u);
    for (const CConditionCase& entry : fixture.cases) {
        CEventScope scope = Scope(entry.scope, entry.province);
        EXPECT_EQ(entry.condition->IsTrue(scope), entry.holds) << "line " << entry.line;
    }
    // The two ids outside the province list.
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(" near line 11"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(" near line 12"), std::string::npos) << errors[1];
}

TEST_F(ProvinceTriggersTest, AnEmptyNeighbourIsAskedForByTheValue)
{
    for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kRiverbend, kMidfield, kSandreach}) {
        CEventScope scope = Scope("GER", id);
        EXPECT_NE(IsTrueIn("has_empty_adjacent_province = yes", scope),
                  IsTrueIn("has_empty_adjacent_province = no", scope))
            << id;
    }
    EXPECT_FALSE(IsTrueIn("has_empty_adjacent_province = no", Scope("GER", 0)));
    EXPECT_EQ(DescribeFirst("has_empty_adjacent_province = no", false),
              LocalText("HAVE_NO_EMPTY_ADJACENT_PROVINCE") + "\n");
}

TEST_F(ProvinceTriggersTest, IsCoreDescribesTheProvinceOrTheCountry)
{
    const std::string yellow = kColourNeutral;
    const std::string white = kColourEnd;
    EXPECT_EQ(DescribeFirst("is_core = 8", true),
              LocalText("HAVENT_CORE") + yellow + Province(kRiverbend).GetName().GetCharPtr() + white + "\n");
    CEventScope nowhere(0);
    EXPECT_EQ(ReadCondition("is_core = XYZ")->GetHead()->value->GetDescription(nowhere, false, 0), CString());
    EXPECT_EQ(DescribeFirst("controlled_by = owner", false),
              LocalText("CONTROLLED_BY") + yellow + LocalText("ITS_OWNER") + white + "\n");
}

TEST_F(ProvinceTriggersTest, OwnershipGoalsAimTheAIAtTheProvince)
{
    CAIStrategy& strategy = Country(kFra).GetStrategy();
    CEventScope france = Scope("FRA", 0);
    ReadCondition("owns = 2")->AddAIGoals(&strategy, france, false, 30);
    CEventScope northcape = Scope("GER", kNorthcape);
    ReadCondition("owned_by = FRA")->AddAIGoals(&strategy, northcape, false, 40);
    // Riverbend is France's: owned_by = FRA holds there, so no goal.
    CEventScope riverbend = Scope("GER", kRiverbend);
    ReadCondition("owned_by = FRA")->AddAIGoals(&strategy, riverbend, false, 50);
    // Both goals name Northcape (province 2): their weights add up.
    const CList<CProvinceValue*>& goals = strategy.GetConquerProvinces();
    ASSERT_EQ(goals.GetSize(), 1);
    EXPECT_EQ(goals.GetHeadData()->GetId(), kNorthcape);
    EXPECT_EQ(goals.GetHeadData()->GetValue(), 70);
}

} // namespace
