#include <gtest/gtest.h>

#include <vector>

#include "source/economy/distributionsetting.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/units/subunitworld.h"
#include "tests/source/units/unitworld.h"

namespace
{

constexpr int kReinforcementSlider = 3;

// Thousandths.
const auto Raw = CFixedPoint::FromRawSaturated;

// Germany's reinforcement slider and units of sub-units of maximum strength
// 100, build time 100 days, 10 IC and 1000 manpower, with ample manpower.
class ReinforcementTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        Germany().SetManpower(CFixedPoint(10000));
    }

    static CCountry& Germany() { return Country(kGer); }
    static CDistributionSetting& Slider() { return *Germany().GetProductionDistributionAt(kReinforcementSlider); }
    static CDistributeReinforcement& Reinforcement()
    {
        return static_cast<CDistributeReinforcement&>(Slider());
    }
    static CFixedPoint ICSpent() { return Germany().GetLedger(kLedgerUsage).Get(kGoodsMetal); }
    static void SetModifier(int type, CFixedPoint value)
    {
        Germany().GetGlobalModifier().AddValue(CModifierEntry(value, GetModifierDefinition(type)));
    }

    // A unit of Germany's, given to the country, with sub-units at the
    // strength and full supplies.
    template <typename TUnit>
    TUnit& AddUnit(int subUnits, CFixedPoint strength)
    {
        auto* unit = new TUnit();
        Germany().AddUnit(unit);
        for (int count = 0; count < subUnits; ++count)
            AddSubUnitOf(*unit, m_type).SetStrength(strength);
        unit->SetSupplies(CFixedPoint(1));
        return *unit;
    }

    // One day with a budget of percentage x amount / 100.
    static void Spend(CFixedPoint percentage, CFixedPoint amount)
    {
        Slider().SetPercentage(percentage);
        Slider().DailyUpdate(amount, false);
    }

    static void ClearUnits() { Germany().GetUnits().DeleteAll(); }
    static CSubUnit& First(const CUnit& unit) { return *unit.GetSubUnitList().GetHeadData(); }

    const CSubUnitDefinition m_type = MakeSubUnitType({{kStatMaxStrength, 100},
                                                      {kStatBuildTime, 100},
                                                      {kStatBuildCostIC, 10},
                                                      {kStatBuildCostManpower, 1000}});
};

// t = 50 days, 20 men a day, 0.4 missing: a full-speed day regains 2 points
// for 4 IC; a budget of 1 IC pays a quarter of it.
TEST_F(ReinforcementTest, ABrigadeRegainsAFullSpeedDayOrWhatTheBudgetPaysFor)
{
    SetModifier(kModifierUnitStartExperience, CFixedPoint(10));
    const struct
    {
        CFixedPoint percentage;
        CFixedPoint amount;
        CFixedPoint strength;
        CFixedPoint ic;
        CFixedPoint manpower;
        CFixedPoint experience;
    } cases[] = {
        {CFixedPoint(100), CFixedPoint(1000), CFixedPoint(62), CFixedPoint(4), CFixedPoint(20), Raw(48720)},
        {CFixedPoint(1), CFixedPoint(100), Raw(60500), CFixedPoint(1), CFixedPoint(5), Raw(49680)},
    };
    for (const auto& expected : cases) {
        ClearUnits();
        Germany().SetManpower(CFixedPoint(10000));
        const CFixedPoint spentBefore = ICSpent();
        CArmy& army = AddUnit<CArmy>(1, CFixedPoint(60));
        First(army).SetExperience(CFixedPoint(50));
        Spend(expected.percentage, expected.amount);
        EXPECT_EQ(First(army).GetStrength(), expected.strength);
        EXPECT_EQ(ICSpent() - spentBefore, expected.ic);
        EXPECT_EQ(Germany().GetManpower(), CFixedPoint(10000) - expected.manpower);
        EXPECT_EQ(Reinforcement().GetManpowerUsedToday(), expected.manpower);
        EXPECT_EQ(First(army).GetExperience(), expected.experience);
        // Not refilled today: the full-speed day and the missing men are needed.
        EXPECT_EQ(Reinforcement().GetNeeded(), CFixedPoint(4));
        EXPECT_EQ(Reinforcement().GetManpowerNeed(), CFixedPoint(400));
    }
}

// 1 point missing of the 2 a day could give: half a day's fraction refills
// it, and nothing is left needed.
TEST_F(ReinforcementTest, ASubUnitRefilledTodayPaysOnlyForWhatItLacked)
{
    CArmy& army = AddUnit<CArmy>(1, CFixedPoint(99));
    Spend(CFixedPoint(100), CFixedPoint(1000));
    EXPECT_EQ(First(army).GetStrength(), CFixedPoint(100));
    EXPECT_EQ(ICSpent(), Raw(50)); // 10 x 0.01 missing x 0.5
    EXPECT_EQ(Reinforcement().GetManpowerUsedToday(), CFixedPoint(10));
    EXPECT_EQ(Reinforcement().GetNeeded(), CFixedPoint());
    EXPECT_EQ(Reinforcement().GetManpowerNeed(), CFixedPoint());
}

// 20 men a day at full speed: 10 men give half speed, none stop the refill.
TEST_F(ReinforcementTest, AShortManpowerPoolSlowsTheRefillAndAnEmptyOneStopsIt)
{
    const struct
    {
        CFixedPoint manpower;
        CFixedPoint strength;
        CFixedPoint need;
    } cases[] = {
        {CFixedPoint(10), CFixedPoint(61), CFixedPoint(2)},
        {CFixedPoint(), CFixedPoint(60), CFixedPoint()},
    };
    for (const auto& expected : cases) {
        ClearUnits();
        Germany().SetManpower(expected.manpower);
        CArmy& army = AddUnit<CArmy>(1, CFixedPoint(60));
        Spend(CFixedPoint(100), CFixedPoint(1000));
        EXPECT_EQ(First(army).GetStrength(), expected.strength);
        EXPECT_EQ(Germany().GetManpower(), CFixedPoint());
        EXPECT_EQ(Reinforcement().GetNeeded(), expected.need);
    }
}

// 0.002 men a day against a pool of 8589.935: the quotient, 4294967.5,
// lies beyond the 32-bit range and must not wrap to a share of 0.204.
TEST_F(ReinforcementTest, APoolFarAboveTheDaysMenPaysAFullDay)
{
    const CSubUnitDefinition type = MakeSubUnitType({{kStatMaxStrength, 100},
                                                    {kStatBuildTime, 100},
                                                    {kStatBuildCostIC, 10},
                                                    {kStatBuildCostManpower, 0.1f}});
    auto* army = new CArmy();
    Germany().AddUnit(army);
    army->SetSupplies(CFixedPoint(1));
    CSubUnit& regiment = AddSubUnitOf(*army, type);
    regiment.SetStrength(CFixedPoint(60));
    Germany().SetManpower(Raw(8589935));
    Spend(CFixedPoint(100), CFixedPoint(1000));
    EXPECT_EQ(regiment.GetStrength(), CFixedPoint(62));
}

TEST_F(ReinforcementTest, PrimingAndUnitsThatMayNotReinforceChangeNothing)
{
    CArmy& army = AddUnit<CArmy>(1, CFixedPoint(60));
    CArmy& held = AddUnit<CArmy>(2, CFixedPoint(10));
    held.ToggleReinforce();
    Slider().SetPercentage(CFixedPoint(100));
    Slider().DailyUpdate(CFixedPoint(), true);
    EXPECT_EQ(First(army).GetStrength(), CFixedPoint(60));
    EXPECT_EQ(ICSpent(), CFixedPoint());
    EXPECT_EQ(Germany().GetManpower(), CFixedPoint(10000));
    // Only the unit that may reinforce needs anything.
    EXPECT_EQ(Reinforcement().GetNeeded(), CFixedPoint(4));
    EXPECT_EQ(Reinforcement().GetManpowerNeed(), CFixedPoint(400));
    Spend(CFixedPoint(100), CFixedPoint(1000));
    EXPECT_EQ(First(held).GetStrength(), CFixedPoint(10));
}

// Six sub-units at a base of room 3 refill at half speed; with room 1 at
// the least speed, a quarter.
TEST_F(ReinforcementTest, FleetsAndAirGroupsRefillByTheRoomOfTheirBase)
{
    const struct
    {
        bool fleet;
        CFixedPoint level;
        CFixedPoint strength;
    } cases[] = {
        {true, Raw(750), Raw(61000)},
        {true, Raw(250), Raw(60500)},
        {false, CFixedPoint(3), Raw(61000)},
        {false, CFixedPoint(1), Raw(60500)},
    };
    for (const auto& expected : cases) {
        ClearUnits();
        CProvince& port = Province(kIsle);
        CUnit& unit = expected.fleet ? static_cast<CUnit&>(AddUnit<CNavy>(6, CFixedPoint(60)))
                                     : static_cast<CUnit&>(AddUnit<CAir>(6, CFixedPoint(60)));
        port.SetBuildingLevel(Building(expected.fleet ? "naval_base" : "air_base"), expected.level, false);
        unit.SetLocation(&port);
        unit.SetBase(expected.fleet ? static_cast<CUnitBase*>(port.GetNavalBase()) : port.GetAirBase());
        Spend(CFixedPoint(100), CFixedPoint(1000));
        for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
            EXPECT_EQ(node->value->GetStrength(), expected.strength) << expected.fleet;
        unit.SetBase(nullptr);
        unit.SetLocation(nullptr);
    }
}

TEST_F(ReinforcementTest, PrioritizedUnitsComeFirstTheLatestFirst)
{
    CArmy& a = AddUnit<CArmy>(1, CFixedPoint(60));
    CArmy& b = AddUnit<CArmy>(1, CFixedPoint(60));
    CArmy& c = AddUnit<CArmy>(1, CFixedPoint(60));
    CArmy& held = AddUnit<CArmy>(1, CFixedPoint(60));
    CArmy& d = AddUnit<CArmy>(1, CFixedPoint(60));
    a.SetPrioritized(true);
    b.SetPrioritized(true);
    held.ToggleReinforce();
    const std::vector<CUnit*> expected = {&b, &a, &c, &d};
    EXPECT_EQ(GetSpendingOrder(Germany(), &CUnit::CanReinforce), expected);
    // The budget of one full day and a half serves B, then half of A.
    Spend(CFixedPoint(6), CFixedPoint(100));
    EXPECT_EQ(First(b).GetStrength(), CFixedPoint(62));
    EXPECT_EQ(First(a).GetStrength(), CFixedPoint(61));
    EXPECT_EQ(First(c).GetStrength(), CFixedPoint(60));
}

// 100 IC at 20 % each: production needs nothing, reinforcement 4 of its 20
// and upgrade nothing; 16 + 20 + 20 are left.
TEST_F(ReinforcementTest, TheAvailableICIsWhatTheSlidersLeaveAboveTheirNeeds)
{
    Germany().SetIndustry(100, 100);
    AddUnit<CArmy>(1, CFixedPoint(60));
    Slider().SetPercentage(CFixedPoint(20));
    Slider().DailyUpdate(CFixedPoint(), true);
    EXPECT_EQ(Germany().GetAvailableIC(), 56);
}

} // namespace

namespace
{

constexpr int kUpgradeSlider = 4;

// Germany's upgrade slider and infantry regiments of four technologies
// (rifles, the unchangeable helmets, boots, radios) of build cost 2 IC and
// 100 days, the country's bonuses set so that both stand: a step one level
// behind costs 2 / 4 x 0.5 = 0.25 IC and advances 4 / 100 = 0.040 a day.
class UpgradeTest : public CSubUnitWorldTest
{
protected:
    void SetUp() override
    {
        CSubUnitWorldTest::SetUp();
        MakeCountries();
        SetCostFactors(Raw(500), CFixedPoint());
    }

    static CDistributionSetting& Slider() { return *Germany().GetProductionDistributionAt(kUpgradeSlider); }
    static CDistributeUpgrade& Upgrade() { return static_cast<CDistributeUpgrade&>(Slider()); }

    // The industrial efficiency and recruitment time that set the build
    // cost and time factors (the practical experience of 0 takes 0.5 off).
    static void SetCostFactors(CFixedPoint efficiency, CFixedPoint recruitmentTime)
    {
        CModifier& modifier = Germany().GetGlobalModifier();
        modifier.Clear();
        modifier.AddValue(CModifierEntry(efficiency, GetModifierDefinition(kModifierIndustrialEfficiency)));
        modifier.AddValue(CModifierEntry(recruitmentTime, GetModifierDefinition(kModifierUnitRecruitmentTime)));
    }

    // An army of Germany's with regiments at level 0 in every technology.
    static CArmy& AddArmy(int regiments)
    {
        auto* army = new CArmy();
        Germany().AddUnit(army);
        for (int count = 0; count < regiments; ++count)
            army->AddSubUnit(Infantry({}).release());
        return *army;
    }

    static void Spend(CFixedPoint percentage, CFixedPoint amount)
    {
        Slider().SetPercentage(percentage);
        Slider().DailyUpdate(amount, false);
    }

    static CSubUnit& SubUnit(const CUnit& unit, int index)
    {
        const auto* node = unit.GetSubUnitList().GetHead();
        for (; index > 0; --index)
            node = node->next;
        return *node->value;
    }
    static CSubUnit::CTechnologyEntry& Entry(CSubUnit& subUnit, const char* technology)
    {
        return *subUnit.FindEntry(Technology(technology));
    }
    static void SetLevel(const char* technology, int level)
    {
        Germany().GetTechnologyStatus().SetLevel(Technology(technology), level);
    }
};

TEST_F(UpgradeTest, AStepCostsLessTheMoreLevelsItLagsAndAdvancesByTheBuildTime)
{
    const struct
    {
        int level;
        CFixedPoint need;
    } cases[] = {{1, Raw(250)}, {2, Raw(125)}, {0, CFixedPoint()}};
    for (const auto& expected : cases) {
        Germany().GetUnits().DeleteAll();
        CArmy& army = AddArmy(1);
        SetLevel("rifles", expected.level);
        Spend(CFixedPoint(100), CFixedPoint(100));
        const bool lags = expected.level > 0;
        EXPECT_EQ(Entry(SubUnit(army, 0), "rifles").progress, lags ? Raw(40) : CFixedPoint());
        EXPECT_EQ(Upgrade().GetNeeded(), expected.need);
        EXPECT_EQ(Upgrade().GetSubUnitsToUpgrade(), CFixedPoint(lags ? 1 : 0));
    }
    // Upgrades take no resources.
    EXPECT_EQ(Germany().GetLedger(kLedgerUsage).Get(kGoodsMetal), CFixedPoint());
}

// The army's combined statistics follow at once: a loaded game builds them
// from the saved levels.
TEST_F(UpgradeTest, AFinishedStepRaisesTheLevelAndRebuildsTheSubUnitAndItsArmy)
{
    CArmy& army = AddArmy(1);
    CSubUnit& regiment = SubUnit(army, 0);
    regiment.SetOwnerTag(LookupCountryTag("GER"));
    regiment.SetBuilderTag(LookupCountryTag("FRA"));
    SetLevel("rifles", 2);
    Entry(regiment, "rifles").progress = Raw(980);
    Spend(CFixedPoint(100), CFixedPoint(100));
    EXPECT_EQ(Entry(regiment, "rifles").level, 1);
    EXPECT_EQ(Entry(regiment, "rifles").progress, CFixedPoint());
    EXPECT_EQ(regiment.GetBuilderTag(), LookupCountryTag("GER"));
    EXPECT_EQ(regiment.GetMaxStrength(false), CFixedPoint(5)); // 3 + 2 of the rifles' level
    EXPECT_EQ(army.GetStatistics().GetStatistic(kStatMaxStrength), CFixedPoint(5));
    EXPECT_EQ(Upgrade().GetNeeded(), Raw(125)); // still two levels behind when the day began
}

// Helmets cannot change: they are raised a level a day for nothing, even
// in the priming pass.
TEST_F(UpgradeTest, AnUnchangeableTechnologyIsRaisedALevelADayFreeOfCharge)
{
    CArmy& army = AddArmy(1);
    SetLevel("helmets", 2);
    Slider().SetPercentage(CFixedPoint(100));
    Slider().DailyUpdate(CFixedPoint(), true);
    EXPECT_EQ(Entry(SubUnit(army, 0), "helmets").level, 1);
    EXPECT_EQ(SubUnit(army, 0).GetDefinition().GetStatistic(kStatDefensiveness), Raw(500));
    Spend(CFixedPoint(100), CFixedPoint(100));
    EXPECT_EQ(Entry(SubUnit(army, 0), "helmets").level, 2);
    EXPECT_EQ(Upgrade().GetNeeded(), CFixedPoint());
    EXPECT_EQ(Upgrade().GetSubUnitsToUpgrade(), CFixedPoint(1));
}

// The budget runs out along the order; the step it pays in part advances
// by twice the IC left times the full rate.
TEST_F(UpgradeTest, TheLastICAdvancesAPartlyPaidStepByTwiceItself)
{
    SetCostFactors(Raw(-2500), CFixedPoint(-3)); // a step of 1.0 IC, 100 days
    CArmy& army = AddArmy(2);
    CArmy& later = AddArmy(1);
    SetLevel("rifles", 1);
    Spend(Raw(1300), CFixedPoint(100)); // 1.3 IC
    EXPECT_EQ(Entry(SubUnit(army, 0), "rifles").progress, Raw(40));
    EXPECT_EQ(Entry(SubUnit(army, 1), "rifles").progress, Raw(24)); // 0.040 x 0.6
    EXPECT_EQ(Entry(SubUnit(later, 0), "rifles").progress, CFixedPoint());
    EXPECT_EQ(Upgrade().GetNeeded(), CFixedPoint(3));
    EXPECT_EQ(Upgrade().GetSubUnitsToUpgrade(), CFixedPoint(3));
}

TEST_F(UpgradeTest, UnitsThatMayNotUpgradeAreLeftOut)
{
    CArmy& army = AddArmy(1);
    army.SetCanUpgrade(false);
    SetLevel("rifles", 1);
    Spend(CFixedPoint(100), CFixedPoint(100));
    EXPECT_EQ(Entry(SubUnit(army, 0), "rifles").progress, CFixedPoint());
    EXPECT_EQ(Upgrade().GetNeeded(), CFixedPoint());
    EXPECT_EQ(Upgrade().GetSubUnitsToUpgrade(), CFixedPoint());
}

} // namespace
