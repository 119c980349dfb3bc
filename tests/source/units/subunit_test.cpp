/*
 * Tests sub-units: the bounds of their values, the definition each one builds from its type and
 * technology levels, pending damage, supplies, reinforcement, battle modifiers and saves. Infantry
 * takes the levels of rifles, helmets and boots in that order, and most expected numbers follow
 * from them. A changed level reaches the statistics through RebuildDefinition. The save tests
 * write a block, read it into a new object and compare the two, often both as text and in binary
 * form. Expected log lines name the path that ReadFromText returns and the line within the text.
 */
#include "source/units/subunit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/economy/technologystatus.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/units/subunitworld.h"
#include "source/combat/combatkinds.h"

namespace {

constexpr int kHistoricalModelMax = 1;
constexpr int kChanceToAvoidHitAtNoDef = 3;

// Takes thousandths, so Raw(4950) is 4.95.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

class SubUnitTest : public CSubUnitWorldTest
{
protected:
    void SetUp() override
    {
        CSubUnitWorldTest::SetUp();
        MakeCountries();
    }

    // Joins the entries in the order the sub-unit keeps them, so one comparison checks which
    // technologies it has, their order and their levels. Every entry leaves a space behind it, the
    // last one too.
    static std::string Levels(const CSubUnit& subUnit)
    {
        std::string text;
        for (const CSubUnit::CTechnologyEntry& entry : subUnit.GetTechnologyEntries())
            text += entry.technology->GetKey().GetString() + "=" + std::to_string(entry.level) + " ";
        return text;
    }
};

TEST_F(SubUnitTest, StrengthOrganisationAndExperienceStayInTheirBounds)
{
    const auto regiment = Infantry({1, 0, 0}); // max strength 3 + 2
    regiment->SetStrength(CFixedPoint(9));
    EXPECT_EQ(regiment->GetStrength(), CFixedPoint(5));
    // The highest strength follows the value after it was limited to 5, not the 9 that was asked
    // for. It stays at 5 when the strength falls to zero below.
    EXPECT_EQ(regiment->GetHighestStrength(), CFixedPoint(5));
    regiment->SetStrength(CFixedPoint(-1));
    EXPECT_EQ(regiment->GetStrength(), CFixedPoint());
    EXPECT_EQ(regiment->GetHighestStrength(), CFixedPoint(5));
    regiment->SetOrganisation(CFixedPoint(-3));
    EXPECT_EQ(regiment->GetOrganisation(), CFixedPoint());
    regiment->AddExperience(CFixedPoint(150));
    EXPECT_EQ(regiment->GetExperience(), CFixedPoint(100));
    // AddExperience was held to 100 above, but SetExperience takes even a negative value as it is.
    regiment->SetExperience(CFixedPoint(-2));
    EXPECT_EQ(regiment->GetExperience(), CFixedPoint(-2));

    CWing wing;
    EXPECT_EQ(wing.GetMaxStrength(false), Raw(1)); // an empty type still has 0.001
}

TEST_F(SubUnitTest, PendingDamageCountsAHundredthForRegimentsAndFullyForShips)
{
    const auto regiment = Infantry({1, 0, 0});
    regiment->SetStrength(CFixedPoint(5));
    // Strength loses 5 / 100 = 0.05, from 5 to 4.95, and organisation loses 100 / 100 = 1, from 30
    // to 29.
    regiment->AddCounters(CFixedPoint(5), CFixedPoint(100));
    EXPECT_FALSE(regiment->IsBelowStrengthThreshold());
    // The result is the damage as it was counted, 5, not the 0.05 taken from the strength.
    EXPECT_EQ(regiment->ApplyPendingDamage(), CFixedPoint(5));
    EXPECT_EQ(regiment->GetStrength(), Raw(4950));
    EXPECT_EQ(regiment->GetOrganisation(), CFixedPoint(29)); // read at 30 after the rebuild

    CShip ship;
    ship.SetDefinition(Type("destroyer"));
    ship.RebuildDefinition();
    ship.AddCounters(CFixedPoint(150), CFixedPoint());
    // Nothing has been applied yet, so the answer must already set the pending 150 against the
    // ship's strength of 100.
    EXPECT_TRUE(ship.IsBelowStrengthThreshold());
    EXPECT_EQ(ship.ApplyPendingDamage(), CFixedPoint(100)); // limited to the strength
    EXPECT_EQ(ship.GetStrength(), CFixedPoint());
    EXPECT_FALSE(ship.IsCombatReady());
}

TEST_F(SubUnitTest, RebuildAddsEachTechnologysIncrementTimesItsLevel)
{
    const auto regiment = Infantry({2, 1, 3});
    const CSubUnitDefinition& own = regiment->GetDefinition();
    EXPECT_EQ(own.GetStatistic(kStatSoftAttack), CFixedPoint(2));
    // Two levels of rifles add 2 each to the type's 3, which makes 7. In the same way three levels
    // of boots add 1 each to an organisation of 30, which makes 33.
    EXPECT_EQ(own.GetStatistic(kStatMaxStrength), CFixedPoint(7));
    EXPECT_EQ(own.GetStatistic(kStatDefensiveness), Raw(500));
    EXPECT_EQ(own.GetStatistic(kStatDefaultOrganisation), CFixedPoint(33));
    EXPECT_EQ(regiment->GetTechnologyLevelSum(), 6);
    // Strength and organisation come down to the new maxima.
    EXPECT_EQ(regiment->GetStrength(), CFixedPoint(7));
    EXPECT_EQ(regiment->GetOrganisation(), CFixedPoint(33));

    // Only the boots are armour's too.
    regiment->ChangeType(Type("armor_brigade"));
    EXPECT_EQ(Levels(*regiment), "boots=3 ");
    EXPECT_EQ(regiment->GetDefinition().GetStatistic(kStatToughness), CFixedPoint(3));
    // Changing back does not restore what was dropped: rifles and helmets return at level 0 rather
    // than 2 and 1, and only the boots, which armour kept, still have their level.
    regiment->ChangeType(Type("infantry_brigade"));
    EXPECT_EQ(Levels(*regiment), "rifles=0 helmets=0 boots=3 radios=0 ");
}

TEST_F(SubUnitTest, ASavedSubUnitRoundTripsByteForByte)
{
    auto regiment = Infantry({2, 1, 0});
    regiment->SetID(CID{CSubUnit::kIdType, 77});
    regiment->SetOwnerTag(LookupCountryTag("GER"));
    regiment->SetName("1st Rifles");
    regiment->SetBuilderTag(LookupCountryTag("FRA"));
    regiment->SetReserve(true);
    // Progress is written behind the level, so the line for the rifles becomes {2 0.250}.
    regiment->GetTechnologyEntries()[0].progress = Raw(250);
    regiment->AddExperience(Raw(12345));
    regiment->SetStrength(CFixedPoint(4));
    EXPECT_TRUE(Germany().IsNameUsed("1st Rifles"));
    const std::string text = WriteNamedBlock("regiment", *regiment);
    const std::string binaryText = WriteNamedBlock("regiment", *regiment, true);
    // The copies below read the same id, 77, so this regiment gives up its registration first.
    regiment->Unregister();
    for (const bool binary : {false, true}) {
        const std::string& written = binary ? binaryText : text;
        CRegiment read;
        read.SetOwnerTag(LookupCountryTag("GER"));
        ReadBlockBytes(read, written, binary);
        EXPECT_EQ(WriteNamedBlock("regiment", read, binary), written);
        EXPECT_EQ(read.GetTechnologyLevelSum(), 3);
        EXPECT_EQ(read.GetBuilderTag(), LookupCountryTag("FRA"));
    }
    EXPECT_NE(text.find("name=\"1st Rifles\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("rifles={2 0.250}\n"), std::string::npos) << text;
    EXPECT_NE(text.find("is_reserve=yes\n"), std::string::npos) << text;
    // Inside a unit's block the equipment lines stand with the other keys.
    struct CUnitBlock : CPersistent
    {
        // Borrowed from the test, so the block has to be written before the regiment is destroyed.
        CSubUnit* subUnit;
        // Writes the regiment one level deeper than before. Its equipment lines must then be
        // indented by four spaces, just like its type.
        void WriteFields(CTokenWriter& writer) override { writer.WriteObjectNamed("regiment", *subUnit); }
    } unit;
    unit.subUnit = regiment.get();
    const std::string nested = WriteNamedBlock("unit", unit);
    EXPECT_NE(nested.find("\n    type=\"infantry_brigade\"\n"), std::string::npos) << nested;
    EXPECT_NE(nested.find("\n    rifles={2 0.250}\n"), std::string::npos) << nested;
    // The copies that carried the same name went with the loop, so once this regiment is destroyed
    // the country can give the name out again.
    regiment.reset();
    EXPECT_FALSE(Germany().IsNameUsed("1st Rifles"));
}

TEST_F(SubUnitTest, AReadSubUnitWithoutAnIdTakesTheNextUnitId)
{
    CRegiment read;
    // The block has a type but no id, so reading has to hand one out. The second sub-unit must get
    // the following number, or the two would share an identity.
    ReadBlockBytes(read, "r = { type = infantry_brigade }");
    EXPECT_EQ(read.GetID().type, CSubUnit::kIdType);
    CRegiment next;
    ReadBlockBytes(next, "r = { type = infantry_brigade }");
    EXPECT_EQ(next.GetID().number, read.GetID().number + 1);
}

TEST_F(SubUnitTest, UnknownTypesAndHomesAreLoggedAndIgnored)
{
    CLogRecorder log;
    CRegiment read;
    const std::string path = ReadFromText(read, "type = tank home = 99999 rifles = { 3 0.000 }\n");
    EXPECT_EQ(read.GetDefinition().GetKey(), "");
    EXPECT_TRUE(read.GetTechnologyEntries().empty());
    EXPECT_EQ(read.GetHome(), nullptr);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{DataErrorLine("unknown sub-unit type 'tank'", path, 1),
                                        DataErrorLine("no province 99999 as home of a sub-unit", path, 1),
                                        DataErrorLine("technology 'rifles' of a sub-unit without a type", path, 1)}));
}

TEST_F(SubUnitTest, AHistoricalModelGivesItsLevelsTheCountrysFixedOnesAndFullStrength)
{
    CHistoricalModelList& models = Germany().GetSubUnitModels(Type("infantry_brigade").GetIndex());
    CHistoricalModel* model = models.AddModel();
    model->AddLevel(&Technology("rifles"), 2);
    model->AddLevel(&Technology("boots"), 1);
    Germany().GetTechnologyStatus().SetLevel(Technology("helmets"), 3);
    Germany().GetTechnologyStatus().SetLevel(Technology("boots"), 4);

    CRegiment read;
    read.SetOwnerTag(LookupCountryTag("GER"));
    // The model decides where it has a level: rifles 2, and boots 1 although the country has 4.
    // Helmets are not in the model and come from the country at 3. Strength becomes 3 + 2 x 2 = 7
    // and organisation 30 + 1 = 31, in place of the 1 and 2 in the block, and the highest strength
    // of 3 is dropped.
    ReadBlockBytes(read, "r = { type = infantry_brigade strength = 1 organisation = 2 highest = 3 historical_model = 0 }");
    EXPECT_EQ(Levels(read), "rifles=2 helmets=3 boots=1 radios=0 ");
    EXPECT_EQ(read.GetStrength(), CFixedPoint(7));
    EXPECT_EQ(read.GetOrganisation(), CFixedPoint(31));
    EXPECT_EQ(read.GetHighestStrength(), CFixedPoint());
    // The key is used up in reading. If it were written again, each later load would fill the
    // sub-unit up to full strength once more.
    EXPECT_EQ(WriteNamedBlock("r", read).find("historical_model"), std::string::npos);
}

// The hourly regain reads the type's organisation and morale as the
// sub-unit keeps them beside its own, through every change of its type.
TEST_F(SubUnitTest, TheRegainReadsTheTypeAsItStandsAfterEveryChange)
{
    CRegiment regiment;
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes act on one regiment and build on each other, so their order matters. Boots at
    // level 2 survive the change to armour and back, which gives the final maximum of 30 + 2 = 32.
    const std::vector<Change> changes = {
        {"a new sub-unit", [] {}},
        {"a type is set", [&] { regiment.SetDefinition(Type("infantry_brigade")); }},
        {"a technology rises",
         [&] {
             for (CSubUnit::CTechnologyEntry& entry : regiment.GetTechnologyEntries())
                 entry.level = entry.technology == &Technology("boots") ? 2 : 0;
             regiment.RebuildDefinition();
         }},
        {"the type changes", [&] { regiment.ChangeType(Type("armor_brigade")); }},
        {"the type changes back", [&] { regiment.ChangeType(Type("infantry_brigade")); }},
    };
    for (const Change& change : changes) {
        change.apply();
        const CSubUnitDefinition& type = regiment.GetDefinition();
        const CFixedPoint most = type.GetStatistic(kStatDefaultOrganisation);
        EXPECT_EQ(regiment.GetMaxOrganisation(false), most) << change.name;
        // Starting from zero, the organisation afterwards is exactly one regain: a fifth of the
        // type's morale, limited to the type's organisation.
        regiment.SetOrganisation(CFixedPoint());
        regiment.RegainOrganisation(CFixedPoint(1), CFixedPoint());
        EXPECT_EQ(regiment.GetOrganisation(), std::min(type.GetStatistic(kStatDefaultMorale) * Raw(200), most))
            << change.name;
    }
    EXPECT_EQ(regiment.GetMaxOrganisation(false), CFixedPoint(32));
}

TEST_F(SubUnitTest, AReserveIsCutInPeaceOrWhenWarIsIgnored)
{
    // The types have to be registered before GetModifierDefinition is asked for one of them.
    RegisterModifierTypes();
    Germany().GetGlobalModifier().AddValue(CModifierEntry(Raw(-500), GetModifierDefinition(kModifierReservesPenaltySize)));
    auto regiment = Infantry({0, 0, 0});
    regiment->SetOwnerTag(LookupCountryTag("GER"));
    EXPECT_EQ(regiment->GetMaxStrength(false), CFixedPoint(3));
    regiment->SetReserve(true);
    // The penalty is -0.5, so 3 x (1 - 0.5) = 1.5.
    EXPECT_EQ(regiment->GetMaxStrength(false), Raw(1500));
    EXPECT_EQ(regiment->GetMaxStrength(true), Raw(1500));
    // Without a unit the reserve leaves the organisation alone.
    EXPECT_EQ(regiment->GetMaxOrganisation(false), CFixedPoint(30));
    CArmy army(4);
    regiment->SetUnit(&army);
    // In an army the same penalty reaches the organisation as well: 30 x 0.5 = 15.
    EXPECT_EQ(regiment->GetMaxOrganisation(false), CFixedPoint(15));
}

TEST_F(SubUnitTest, SuppliesFollowLevelsStrengthAndRedeployment)
{
    SetMilitaryDefines({{96, 2000}, {97, 5000}});
    auto regiment = Infantry({1, 1, 0}); // max strength 5, supply 1.000
    regiment->SetStrength(Raw(2500));
    // (2 x 0.010 + 1.000) x 2.5 / 5
    EXPECT_EQ(regiment->GetSupplyConsumption(true), Raw(510));
    EXPECT_EQ(regiment->GetFuelConsumption(true), Raw(260));
    CArmy army(4);
    army.SetOrder(CreateOrderByType(&army, kKeywordStrategicRedeployment, nullptr));
    regiment->SetUnit(&army);
    // Strategic redeployment doubles the consumption of supplies, from 0.510 to 1.020, and stops
    // that of fuel altogether.
    EXPECT_EQ(regiment->GetSupplyConsumption(true), Raw(1020));
    EXPECT_EQ(regiment->GetFuelConsumption(true), CFixedPoint());
    regiment->SetOrganisation(CFixedPoint(10));
    regiment->RegainOrganisation(CFixedPoint(10), army.GetHeadquartersOrganisation()); // + 0.5 x 10 x 0.2 - 5
    // The gain of 1 and the loss of 5 come in the same call, so 10 + 1 - 5 = 6: an army on
    // redeployment loses organisation on balance.
    EXPECT_EQ(regiment->GetOrganisation(), CFixedPoint(6));
}

TEST_F(SubUnitTest, BattleModifiersMultiplyTheFactorsUntilCleared)
{
    const auto regiment = Infantry({0, 0, 0});
    // Despite its name, this call clears the battle modifiers and sets both factors back to 1, as
    // the second call below shows.
    regiment->ResetTechnologyList();
    regiment->AddBattleModifier(1, Raw(500), Raw(-200));
    regiment->AddBattleModifier(2, Raw(500), CFixedPoint());
    // Factors multiply and do not add up: 1.5 x 1.5 = 2.25, where a sum would give 2. In defence
    // 0.8 x 1 leaves 0.8.
    EXPECT_EQ(regiment->GetAttackFactor(), Raw(2250));
    EXPECT_EQ(regiment->GetDefenceFactor(), Raw(800));
    regiment->ResetTechnologyList();
    EXPECT_TRUE(regiment->GetBattleModifiers().empty());
    EXPECT_EQ(regiment->GetAttackFactor(), CFixedPoint(1));
}

// The last hour's factors stand until the next hour, so a save keeps the
// modifiers that made them; a sub-unit that never fought stands at 1.
TEST_F(SubUnitTest, TheLastHoursBattleModifiersComeBackFromASave)
{
    const auto regiment = Infantry({0, 0, 0});
    EXPECT_EQ(regiment->GetAttackFactor(), CFixedPoint(1));
    EXPECT_EQ(regiment->GetDefenceFactor(), CFixedPoint(1));
    regiment->AddBattleModifier(1, Raw(500), Raw(-200));
    // The product 1.5 x 0.667 = 1.0005 does not fit into thousandths, so the sub-unit that is read
    // only reaches the same factor if it multiplies and rounds in the same way.
    regiment->AddBattleModifier(23, Raw(-333), Raw(250));
    for (const bool binary : {false, true}) {
        CRegiment read;
        ReadBlockBytes(read, WriteNamedBlock("regiment", *regiment, binary), binary);
        EXPECT_EQ(read.GetAttackFactor(), regiment->GetAttackFactor());
        EXPECT_EQ(read.GetDefenceFactor(), regiment->GetDefenceFactor());
        ASSERT_EQ(read.GetBattleModifiers().size(), 2u);
        EXPECT_EQ(read.GetBattleModifiers()[1].kind, 23);
    }
}

// A ship whose fleet sailed out of a battle in the hour it was hit keeps
// that damage for its next battle, and a save keeps it too; damage that
// would heal is refused.
TEST_F(SubUnitTest, DamageLeftPendingComesBackFromASave)
{
    CShip ship;
    ship.SetDefinition(Type("destroyer"));
    ship.RebuildDefinition();
    ship.SetName("Dardo");
    ship.AddCounters(Raw(250), Raw(200));
    const std::string text = WriteNamedBlock("ship", ship);
    EXPECT_NE(text.find("pending_strength=0.250\n"), std::string::npos) << text;
    for (const bool binary : {false, true}) {
        CShip read;
        ReadBlockBytes(read, WriteNamedBlock("ship", ship, binary), binary);
        // Taken after reading but before the damage is applied, so the difference below is the
        // loaded damage alone. A ship takes it in full, 0.25 and 0.2, and not a hundredth of it.
        const CFixedPoint strength = read.GetStrength();
        const CFixedPoint organisation = read.GetOrganisation();
        read.ApplyPendingDamage();
        EXPECT_EQ(read.GetStrength(), strength - Raw(250));
        EXPECT_EQ(read.GetOrganisation(), organisation - Raw(200));
    }

    CLogRecorder log;
    CShip read;
    const std::string path = ReadFromText(read, "name = \"Dardo\" pending_strength = -1.000\n"
                                                "pending_organisation = -2.000\n");
    // The refused values must not linger either: with nothing pending, the keys are left out of
    // the block.
    EXPECT_EQ(WriteNamedBlock("ship", read).find("pending_"), std::string::npos);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{DataErrorLine("a negative pending_strength of sub-unit Dardo", path, 1),
                                        DataErrorLine("a negative pending_organisation of sub-unit Dardo", path, 2)}));
}

TEST_F(SubUnitTest, BattleModifiersOfKindsNoBattleAppliesAreLoggedAndIgnored)
{
    CLogRecorder log;
    CRegiment read;
    // Kind 26 is the highest that is taken, with 27 and -1 just outside the range. Only its attack
    // of 1 counts, which gives a factor of 1 + 1 = 2; the defence stays at 1 because the modifier
    // of kind -1 was dropped.
    const std::string path = ReadFromText(read, "name = \"1st\" modifier = { type = 27 attack = 1.000 }\n"
                                                "modifier = { type = -1 defence = 1.000 }\n"
                                                "modifier = { type = 26 attack = 1.000 }\n");
    ASSERT_EQ(read.GetBattleModifiers().size(), 1u);
    EXPECT_EQ(read.GetAttackFactor(), CFixedPoint(2));
    EXPECT_EQ(read.GetDefenceFactor(), CFixedPoint(1));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{DataErrorLine("battle modifier kind 27 of 1st", path, 1),
                                        DataErrorLine("battle modifier kind -1 of 1st", path, 2)}));
}

TEST_F(SubUnitTest, HitRollsDrawOnceAgainstTheChanceAtNoDefence)
{
    // The define is in thousandths, so this is a chance of 100, which no draw reaches, and the 0
    // set further down is the other extreme. At both ends the result does not depend on the random
    // numbers.
    SetMilitaryDefines({{kChanceToAvoidHitAtNoDef, 100000}});
    const auto regiment = Infantry({0, 0, 0});
    for (int roll = 0; roll < 20; ++roll)
        EXPECT_FALSE(regiment->FailsToAvoidHit(CFixedPoint())); // at most 99: a draw of 99 still fails
    SetMilitaryDefines({{kChanceToAvoidHitAtNoDef, 0}});
    EXPECT_TRUE(regiment->FailsToAvoidHit(CFixedPoint()));
}

TEST_F(SubUnitTest, ReinforcementNeedsAUnitThatCanTakeIt)
{
    auto regiment = Infantry({0, 0, 0});
    regiment->SetOwnerTag(LookupCountryTag("GER"));
    regiment->SetStrength(Raw(1500));
    // Half of the strength is missing, but a regiment outside any unit still asks for nothing. In
    // the army it does, except while the army is in a battle.
    EXPECT_FALSE(regiment->NeedsReinforcement());
    CArmy army(4);
    regiment->SetUnit(&army);
    EXPECT_TRUE(regiment->NeedsReinforcement());
    CLandCombat battle;
    army.AddCombat(&battle);
    EXPECT_FALSE(regiment->NeedsReinforcement());
    army.RemoveCombat(&battle);
    Germany().SetManpower(CFixedPoint(10));
    army.SetSupplies(CFixedPoint(1));
    // 0.5 missing x 2 IC x (1 x 1 x 1 x 0.03)
    EXPECT_EQ(regiment->GetReinforcementCost(), Raw(30));
    // With reinforcement switched off the cost is zero, although the strength is still missing.
    army.ToggleReinforce();
    EXPECT_EQ(regiment->GetReinforcementCost(), CFixedPoint());

    CShip ship;
    ship.SetDefinition(Type("destroyer"));
    ship.RebuildDefinition();
    ship.SetStrength(CFixedPoint(50));
    CNavy fleet;
    ship.SetUnit(&fleet);
    EXPECT_FALSE(ship.NeedsReinforcement()); // at sea
}

TEST_F(SubUnitTest, AShipWritesAndReadsTheAirGroupsItCarries)
{
    CShip ship;
    // The owner is set before reading because the air groups inside the block take it from the
    // ship; their own blocks name none.
    ship.SetOwnerTag(LookupCountryTag("GER"));
    ReadBlockBytes(ship, "s = { type = destroyer air = { name = \"Wing\" } air = { name = \"Two\" } }");
    ASSERT_EQ(ship.GetCarrierBase().GetUnits().GetSize(), 2);
    CUnit* air = ship.GetCarrierBase().GetUnits().GetHeadData();
    EXPECT_TRUE(air->IsAir());
    EXPECT_TRUE(air->IsBasedOnCarrier());
    EXPECT_EQ(air->GetOwner(), LookupCountryTag("GER"));
    const std::string written = WriteNamedBlock("s", ship);
    // Each air group stands as a block directly inside the ship's own, opening with its id. The
    // groups are written in the order in which they were read.
    const size_t first = written.find("\nair={\n    id={");
    ASSERT_NE(first, std::string::npos) << written;
    EXPECT_LT(written.find("name=\"Wing\""), written.find("name=\"Two\"")) << written;
}

TEST_F(SubUnitTest, AShipGoneLeavesItsAirGroupsWithoutABase)
{
    auto ship = std::make_unique<CShip>();
    CAir air;
    air.SetBase(&ship->GetCarrierBase());
    // The base is part of the ship and goes with it, so the ship has to clear the group's pointer,
    // which would otherwise point into freed memory.
    ship.reset();
    EXPECT_EQ(air.GetBase(), nullptr);
}

} // namespace
