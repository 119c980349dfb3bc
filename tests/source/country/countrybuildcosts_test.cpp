/*
 * Checks what a country pays in industry, manpower and time for units, buildings and convoys, and
 * where bonuses stop counting. SetUp defines one unit and one building with round base values that
 * share a practical category. The tests then vary that category's experience, the national
 * modifier or a technology value on Germany and compare the results.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/units/subunitdefinition.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/economy/technologyworld.h"

namespace
{

class CountryBuildCostsTest : public CTechnologyCountryTest
{
protected:
    void SetUp() override
    {
        CTechnologyCountryTest::SetUp();
        SetUpCountry("flat = { }\n");
        ReadObjectFromText(m_infantry, "t = { build_cost_ic = 10 build_cost_manpower = 2 build_time = 100 "
                                       "on_completion = infantry_practical }");
        ReadFromText(m_factory, "cost = 10 time = 100 max_level = 10 on_completion = infantry_practical");
        // Has to follow the read, which supplies the category name that is resolved here.
        m_factory.ResolveCompletionCategory();
    }

    static const CTechnologyCategory& Infantry() { return *GetTechnologyDataBase().GetCategoryByName("infantry_practical"); }
    // Clearing first makes each call replace the modifier of the call before. The text starts
    // inside the block, so only the closing brace is added.
    static void SetModifier(const std::string& values)
    {
        Germany().GetGlobalModifier().Clear();
        ReadFromText(Germany().GetGlobalModifier(), values + " }");
    }
    // Abilities can only be added to, so the difference is added: going from 3 to 5 adds 2, and a
    // lower target adds a negative amount.
    static void SetExperience(double experience)
    {
        Germany().AddAbility(Infantry(), CFixedPoint(experience) - Germany().GetAbility(Infantry()));
    }

    CSubUnitDefinition m_infantry;
    CBuilding m_factory{"factory", 0};
};

TEST_F(CountryBuildCostsTest, PracticalExperienceAboveFiveLowersCostsAndBelowItRaisesThem)
{
    const struct
    {
        double experience;
        double reduction;
        double costIc;
        // Below five, each missing point costs a tenth: 3 gives -0.2, so 10 becomes 12 and 100
        // becomes 120. Above five the gain flattens: one point gives 0.05, but four points give
        // only 0.1.
        int time;
    } cases[] = {{3, -0.2, 12, 120}, {5, 0, 10, 100}, {6, 0.05, 9.5, 95}, {9, 0.1, 9, 90}, {0, -0.5, 15, 150}};
    for (const auto& c : cases) {
        SetExperience(c.experience);
        EXPECT_EQ(Germany().GetCostReduction(&Infantry()), CFixedPoint(c.reduction)) << c.experience;
        EXPECT_EQ(Germany().GetBuildCostIC(m_infantry, 0, false), CFixedPoint(c.costIc)) << c.experience;
        EXPECT_EQ(Germany().GetBuildTime(m_infantry, 0), c.time) << c.experience;
        EXPECT_EQ(Germany().GetBuildCost(m_factory), CFixedPoint(10 * (1 - c.reduction))) << c.experience;
    }
    SetExperience(5);
    EXPECT_EQ(Germany().GetBuildCostIC(m_infantry, 10, false), CFixedPoint(11)) << "1% a level";
    EXPECT_EQ(Germany().GetBuildTime(m_infantry, 10), 110);
}

TEST_F(CountryBuildCostsTest, NoBonusTakesAUnitBelowFivePercentOrABuildingBelowOnePercent)
{
    // Bonuses this large would push costs below zero, so the limits decide the results. The unit
    // keeps 5% of its base, 0.5 of 10 and 5 of 100, and the building keeps 1%, 0.1 of 10 and 1 of
    // 100.
    SetModifier("industrial_efficiency = 5 unit_recruitment_time = -5");
    EXPECT_EQ(Germany().GetCostReduction(&Infantry()), CFixedPoint(0.99));
    EXPECT_EQ(Germany().GetBuildCostIC(m_infantry, 0, false), CFixedPoint(0.5));
    EXPECT_EQ(Germany().GetBuildTime(m_infantry, 0), 5);
    EXPECT_EQ(Germany().GetBuildCost(m_factory), CFixedPoint(0.1));
    EXPECT_EQ(Germany().GetBuildingTime(m_factory), 1);
}

TEST_F(CountryBuildCostsTest, AReserveCostsMoreManpowerOnlyWithAPositivePenalty)
{
    EXPECT_EQ(Germany().GetBuildCostMP(m_infantry, true), CFixedPoint(2));
    // The penalty is a share of the base: 2 * 1.5 gives 3 for a reserve, and a negative one lowers
    // it to 2 * 0.5 = 1. A unit that is no reserve stays at 2.
    SetModifier("reserves_penalty_size = 0.5");
    EXPECT_EQ(Germany().GetBuildCostMP(m_infantry, true), CFixedPoint(3));
    EXPECT_EQ(Germany().GetBuildCostMP(m_infantry, false), CFixedPoint(2));
    SetModifier("reserves_penalty_size = -0.5");
    EXPECT_EQ(Germany().GetBuildCostMP(m_infantry, true), CFixedPoint(1));
}

TEST_F(CountryBuildCostsTest, ShipsCostAtLeastAHundredthWhateverTheirTechnology)
{
    // The value is set directly in the technology status, low enough for the lower limit of 0.01
    // to apply.
    Germany().GetTechnologyStatus().SetValue(kTechConvoyBuildCost, CFixedPoint(-1));
    EXPECT_EQ(Germany().GetConvoyBuildCost(), CFixedPoint(0.01));
}

} // namespace
