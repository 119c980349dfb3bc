/*
 * Checks the script conditions that ask about provinces: whether they hold, how they describe
 * themselves, what goals they give the AI and what they log for unknown names. SetUp builds the
 * world that the fixture's cases assume, so a change there can turn those cases wrong. The first
 * test runs the whole table of cases from the fixture, and the others build single conditions from
 * text. A scope pairs the acting country with a province, where 0 means that there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/common/colourmark.h"
#include "source/map/provincebuilding.h"
#include "tests/source/script/conditioncases.h"
#include "tests/source/script/scriptworld.h"
#include "tests/support/fixturepath.h"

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
        Country(kFra).SetCapital(kMidfield);
        Province(kWestmark).SetBuildingLevel(Building("fort"), CFixedPoint(1), false);
        // The fort keeps its entry in Westmark while this level goes to zero. It still counts as
        // built for has_building, which sets the AI no goal there.
        Province(kWestmark).GetProvinceBuilding(Building("fort"))->SetLevel(CFixedPoint());
        // SetUnrest depends on this modifier being in Northcape, as it changes the values of
        // "unrest" and not the province itself.
        Province(kNorthcape).AddTimedModifier("unrest", -1);
        Province(kRiverbend).SetNationalism(CFixedPoint(3));
    }

    // Northcape's revolt risk, from its timed modifier alone.
    void SetUnrest(const char* risk)
    {
        // Changes the static modifier itself, which other provinces with "unrest" would share.
        // Northcape takes up the new risk when its modifiers are recalculated.
        SetValues(*GetStaticModifierDataBase().GetModifier("unrest"), std::string("local_revolt_risk = ") + risk);
        Province(kNorthcape).RecalculateModifiers();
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
    const std::string path = std::string(FixturesDir()) + "/script/province.txt";
    fixture.Read(*OpenDataFile(path.c_str()));
    // Guards against a fixture that reads as empty or cut short, with which the loop would pass
    // without testing much.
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
    // For a real province exactly one of yes and no holds. With province 0 even "no" is false, so
    // "no" is more than the opposite of "yes".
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
    // Passing true asks for the negated wording, hence the text for a core that is missing.
    EXPECT_EQ(DescribeFirst("is_core = 8", true),
              LocalText("HAVENT_CORE") + yellow + Province(kRiverbend).GetName().GetCharPtr() + white + "\n");
    CEventScope nowhere(0);
    // XYZ is neither a province nor a known country, and the description is empty.
    EXPECT_EQ(ReadCondition("is_core = XYZ")->GetHead()->value->GetDescription(nowhere, false, 0), CString());
    EXPECT_EQ(DescribeFirst("controlled_by = owner", false),
              LocalText("CONTROLLED_BY") + yellow + LocalText("ITS_OWNER") + white + "\n");
}

TEST_F(ProvinceTriggersTest, OwnershipGoalsAimTheAIAtTheProvince)
{
    CAIStrategy& strategy = Country(kFra).GetStrategy();
    CEventScope france = Scope("FRA", 0);
    // The province comes from the value here, and from the scope in the owned_by conditions below.
    // That is why France's scope needs no province.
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
    // 30 from owns and 40 from owned_by make 70. The 50 for Riverbend would have made a second
    // entry in the list.
    EXPECT_EQ(goals.GetHeadData()->GetValue(), 70);
}

TEST_F(ProvinceTriggersTest, RevoltRiskMustBeHigherThanTheValue)
{
    const CEventScope northcape = Scope("GER", kNorthcape);
    SetUnrest("5");
    // The comparison is strict: a risk of 5 is not above 5, while 5.001 is.
    EXPECT_FALSE(IsTrueIn("revolt_risk = 5", northcape));
    SetUnrest("5.001");
    EXPECT_TRUE(IsTrueIn("revolt_risk = 5", northcape));
    EXPECT_FALSE(IsTrueIn("revolt_risk = 5", Scope("GER", 0)));
    // Below zero only the pure risk goes.
    SetUnrest("-3");
    // With a modifier of -3 the plain risk is held at 0, which is above -1. The pure risk stays at
    // -3, which is not.
    EXPECT_TRUE(IsTrueIn("revolt_risk = -1", northcape));
    EXPECT_FALSE(IsTrueIn("pure_revolt_risk = -1", northcape));
    EXPECT_EQ(DescribeFirst("nationalism = 4", true),
              LocalText("NATIONALISM_LOWER_THAN") + kColourNeutral + "4" + kColourEnd + "\n");
}

TEST_F(ProvinceTriggersTest, ContinentOfThisFollowsTheNamedCapital)
{
    // Germany acts from Riverbend in the south; its capital stays Westmark.
    Country(kGer).SetActingCapitalId(kRiverbend);
    EXPECT_TRUE(IsTrueIn("continent = this", Scope("GER", kNorthcape)));
    // Measured from Westmark, Northcape is on the same continent and Midfield is not, whatever the
    // acting capital is.
    EXPECT_FALSE(IsTrueIn("continent = this", Scope("GER", kMidfield)));
    CEventScope fromFrance = Scope("GER", kMidfield);
    fromFrance.SetFromCountry(Tag(kFra));
    // France's capital is Midfield, so the province is compared with itself.
    EXPECT_TRUE(IsTrueIn("continent = from", fromFrance));
}

TEST_F(ProvinceTriggersTest, UnknownNamesAreLoggedOnceAndNeverHold)
{
    // One condition to a line, so that the line number in the second error can be checked.
    auto condition = ReadCondition("has_province_modifier = calm\nhas_building = castle\ncontinent = North\n");
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Unknown modifier 'calm' referred to in has_province_modifier trigger."),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(" near line 2"), std::string::npos) << errors[1];
    for (int id : {kWestmark, kNorthcape, kRiverbend}) {
        CEventScope scope = Scope("GER", id);
        // The conditions are asked one by one, because the block as a whole could be false through
        // just one of them.
        for (auto* node = condition->GetHead(); node; node = node->next)
            EXPECT_FALSE(node->value->IsTrue(scope)) << node->value->GetClassName() << " in " << id;
    }
    // The line shows the name as written.
    CEventScope westmark = Scope("GER", kWestmark);
    const std::string line = condition->GetHead()->value->GetDescription(westmark, false, 0).GetCharPtr();
    EXPECT_EQ(line, LocalText("HAVE_THE_PROVINCE_MODIFIER") + kColourNeutral + "calm" + kColourEnd + "\n");
    // Still three: testing and describing the conditions added no lines to those logged before.
    EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(ProvinceTriggersTest, AMissingBuildingIsTheAIsGoal)
{
    CAIStrategy& strategy = Country(kGer).GetStrategy();
    CEventScope northcape = Scope("GER", kNorthcape);
    ReadCondition("has_building = fort")->AddAIGoals(&strategy, northcape, false, 25);
    ReadCondition("not = { has_building = fort }")->AddAIGoals(&strategy, northcape, false, 25);
    CEventScope westmark = Scope("GER", kWestmark);
    ReadCondition("has_building = fort")->AddAIGoals(&strategy, westmark, false, 25);
    const CList<CStringIntInt*>& goals = strategy.GetBuildingProvinces();
    // Northcape has no fort and is the one entry. Westmark has its fort and adds none, and the
    // negated condition brings no second entry either.
    ASSERT_EQ(goals.GetSize(), 1);
}

TEST_F(ProvinceTriggersTest, FogOfWarIsAskedOfTheProvincesOwner)
{
    Country(kGer).RemoveFogOfWarFor(Tag(kFra), 2);
    // Northcape belongs to Germany, whose fog was lifted for France. Midfield is France's own, so
    // the same question fails there.
    EXPECT_TRUE(IsTrueIn("remove_fow = yes", Scope("FRA", kNorthcape)));
    EXPECT_FALSE(IsTrueIn("remove_fow = yes", Scope("FRA", kMidfield)));
    EXPECT_FALSE(IsTrueIn("remove_fow = yes", Scope("GER", 0)));
}

} // namespace
