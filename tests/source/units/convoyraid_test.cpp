/*
 * Checks what a raid does to a convoy, its owner and the raider, with Albania raiding Italian
 * convoys in one sea zone of the sample game. A test puts a convoy into the zone, builds a raider
 * of one ship or wing beside it and calls RaidConvoys, whose answer tells whether there was a
 * fight. Italy's convoy impact is noted beforehand and compared afterwards, as both a convoy left
 * alone and a ship sunk change it. Tests with several cases clear the zone between them, so that a
 * raider meets one convoy only.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"

namespace {

constexpr int kSouthernAdriatic = 396;
// Certain to see: every draw modulo 50 is below it.
constexpr float kCertainDetection = 50;

class ConvoyRaidTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
        // The sample's own convoys are taken out, so that a raid can find only those of the test.
        Sea().ClearConvoys();
    }

    void TearDown() override
    {
        // The zone holds plain pointers to convoys that m_convoys owns, so it is emptied before
        // they are destroyed.
        Sea().ClearConvoys();
        m_convoys.clear();
        CSampleGameTest::TearDown();
    }

    static CProvince& Sea() { return *GetCurrentGameState().GetProvince(kSouthernAdriatic); }
    static CCountry& Italy() { return *LookupCountryTag("ITA").GetCountry(); }
    static CFixedPoint ItalianImpact() { return Italy().GetStrategicWarfare().GetConvoyImpact(); }
    static CFixedPoint Damage() { return MilitaryDefine(kMilitaryStratConvoyDamage); }

    // An Italian convoy through the sea zone on a route of the length.
    CConvoy& Convoy(int escorts, int transports, int routeLength)
    {
        auto convoy = std::make_unique<CConvoy>(LookupCountryTag("ITA"));
        std::string path = "path = {";
        // The route repeats the one zone until it has the length asked for, which spares the test
        // a real way across the sea.
        for (int index = 0; index < routeLength; ++index)
            path += " " + std::to_string(kSouthernAdriatic);
        // The first brace closes the path and the second the convoy.
        ReadFromText(*convoy, path + " } }");
        convoy->SetEscorts(escorts);
        convoy->SetTransports(transports);
        Sea().AddConvoy(convoy.get());
        // Only the owning pointer moves; the convoy stays where it is, so the pointer given to the
        // zone remains good.
        m_convoys.push_back(std::move(convoy));
        return *m_convoys.back();
    }

    // An Albanian fleet, or air group, in the sea zone of one ship or wing
    // of the attack and detection given, in range of the convoy's ships, at
    // full strength 100 and organisation 100.
    static CUnit& Raider(bool fleet, float attack, float detection)
    {
        // A fleet raids with its convoy attack, an air group with its sea attack.
        return Raider(fleet, {{fleet ? kStatConvoyAttack : kStatSeaAttack, attack}}, detection);
    }

    // A fleet that fires: ships without sea attack hold their fire, and one
    // placed as well as can be picks a target every hour in its reach.
    static CUnit& FiringRaider(float convoyAttack, float reach = 10)
    {
        return Raider(true,
                      {{kStatConvoyAttack, convoyAttack},
                       {kStatSeaAttack, 1},
                       {kStatPositioning, 1},
                       {kStatDistance, reach}},
                      kCertainDetection);
    }

    static CUnit& Raider(bool fleet, CStatisticValues attack, float detection)
    {
        CUnit* unit = fleet ? static_cast<CUnit*>(new CNavy()) : new CAir();
        unit->SetOwner(LookupCountryTag("ALB"));
        CSubUnitDefinition type = MakeSubUnitType({{kStatSurfaceDetection, detection},
                                                   {kStatDistance, 10},
                                                   {kStatMaxStrength, 100},
                                                   {kStatDefaultOrganisation, 100}},
                                                  fleet ? "raider_ship" : "raider_wing");
        // The values given come last, so a reach among them replaces the default distance of 10.
        for (const auto& [statistic, value] : attack)
            type.SetStatistic(statistic, CFixedPoint(value));
        CSubUnit& subUnit = AddSubUnitOf(*unit, type);
        subUnit.SetStrength(CFixedPoint(100));
        subUnit.SetOrganisation(CFixedPoint(100));
        // The raider takes two ids, one for the unit and one for its ship or wing, so a test that
        // counts ids has to note the counter after building it.
        unit->SetID(NewUnitId());
        subUnit.SetID(NewUnitId());
        unit->SetLocation(&Sea());
        LookupCountryTag("ALB").GetCountry()->AddUnit(unit);
        EXPECT_EQ(subUnit.GetDefinition().GetStatistic(kStatSurfaceDetection), CFixedPoint(detection));
        EXPECT_TRUE(unit->GetOwnerCountry()->IsEnemy(LookupCountryTag("ITA"))) << "the sample's war";
        return *unit;
    }

    CHeadlessGame m_game;
    std::vector<std::unique_ptr<CConvoy>> m_convoys;
};

TEST_F(ConvoyRaidTest, ABlindRaiderNeverFindsAConvoy)
{
    Convoy(0, 4, 20);
    CUnit& raider = Raider(true, 100, 0.9f);
    const CFixedPoint impact = ItalianImpact();
    // Finding a convoy hangs on a random draw, so a single miss would prove little.
    for (int raid = 0; raid < 20; ++raid)
        EXPECT_FALSE(raider.RaidConvoys());
    EXPECT_EQ(ItalianImpact(), impact);
}

TEST_F(ConvoyRaidTest, AConvoyStrongerThanTheRaiderIsNotFoughtButCostsItsOwner)
{
    const struct
    {
        bool fleet;
        float attack;
        bool fights;
    } cases[] = {
        {true, 0.7f, false},
        {true, 0.75f, true},
        {false, 0.2f, true},
        {false, 0.14f, false},
    };
    // Three escorts give a cover of 0.75. A fleet with exactly that attack fights and one with 0.7
    // does not, while for a wing 0.2 is already enough and 0.14 is not.
    for (const auto& entry : cases) {
        CConvoy& convoy = Convoy(3, 4, 20);
        ASSERT_EQ(convoy.GetEscortCover(), CFixedPoint(0.75f));
        CUnit& raider = Raider(entry.fleet, entry.attack, kCertainDetection);
        const CFixedPoint impact = ItalianImpact();
        EXPECT_EQ(raider.RaidConvoys(), entry.fights) << entry.fleet << " " << entry.attack;
        if (!entry.fights) {
            EXPECT_EQ(ItalianImpact(), impact - Damage());
        }
        // Only the zone is emptied; the convoy itself lives on in m_convoys until the test is torn
        // down.
        Sea().ClearConvoys();
    }
}

TEST_F(ConvoyRaidTest, TheMadeUpFleetTakesAShareOfTheConvoyAndLeavesNoShipBehind)
{
    Convoy(3, 4, 20);
    CUnit& raider = Raider(true, 1, kCertainDetection);
    const int firstId = GetNextId(kUnitIds);
    const int sunk = GetCurrentGameState().GetSunkShips().GetSize();
    const int units = Italy().GetUnits().GetSize();
    ASSERT_TRUE(raider.RaidConvoys());
    // The fleet and its two ships take one id each, which makes 3.
    EXPECT_EQ(GetNextId(kUnitIds) - firstId, 3) << "a fleet of one destroyer and one transport ship";
    EXPECT_EQ(GetCurrentGameState().GetSunkShips().GetSize(), sunk);
    EXPECT_EQ(Italy().GetUnits().GetSize(), units);
    EXPECT_EQ(Sea().GetLastConvoyAttack(), GetCurrentGameState().GetDate());
    EXPECT_FALSE(raider.IsInCombat());
}

TEST_F(ConvoyRaidTest, LessThanAWholeShipLostChargesNothing)
{
    CConvoy& convoy = Convoy(0, 10, 5);
    // The convoy has no escorts, so even this attack leads to a fight, but the damage stays below
    // one whole ship and neither convoy nor owner is charged.
    CUnit& raider = Raider(true, 0.001f, kCertainDetection);
    const CFixedPoint impact = ItalianImpact();
    const int sunk = GetCurrentGameState().GetSunkShips().GetSize();
    ASSERT_TRUE(raider.RaidConvoys());
    EXPECT_EQ(convoy.GetTransports(), 10);
    EXPECT_EQ(ItalianImpact(), impact);
    EXPECT_EQ(GetCurrentGameState().GetSunkShips().GetSize(), sunk);
}

TEST_F(ConvoyRaidTest, AShipSunkIsChargedToTheConvoyAndItsOwnerHalfWithEscorts)
{
    const struct
    {
        int escorts;
        int divisor;
    } cases[] = {{0, 1}, {2, 2}};
    for (const auto& entry : cases) {
        CConvoy& convoy = Convoy(entry.escorts, 3, 5);
        // The attack is set far beyond the strength of any ship here, so that the raid is sure to
        // sink something.
        CUnit& raider = FiringRaider(5000);
        const CFixedPoint impact = ItalianImpact();
        const int sunk = GetCurrentGameState().GetSunkShips().GetSize();
        ASSERT_TRUE(raider.RaidConvoys());
        // Escorts and transports are added up because the loss may fall on either.
        EXPECT_LT(convoy.GetTransports() + convoy.GetEscorts(), 3 + entry.escorts) << entry.escorts;
        EXPECT_EQ(convoy.GetLastAttack(), GetCurrentGameState().GetDate());
        // Without escorts the owner is charged the full damage define; with two escorts it is
        // divided by 2.
        EXPECT_EQ(ItalianImpact(), impact + Damage() / CFixedPoint(entry.divisor)) << entry.escorts;
        EXPECT_EQ(GetCurrentGameState().GetSunkShips().GetSize(), sunk) << "the made-up ships are not the game's";
        Sea().ClearConvoys();
    }
}

// The raid opens with every ship at distance 1, so a ship reaches the other
// side's from a reach of 2 on; the sample's submarines do.
TEST_F(ConvoyRaidTest, ARaiderSinksShipsOnlyWithAReachOfTwoAsTheSampleSubmarineHas)
{
    // The reach is read from the loaded database and not written down here, so the test fails if
    // the sample's submarine drops below a reach of 2.
    const float submarine = GetSubUnitDataBase().GetSubUnit("submarine")->GetStatistic(kStatDistance).Get();
    const struct
    {
        float reach;
        bool sinks;
    } cases[] = {{1.0f, false}, {submarine, true}};
    for (const auto& entry : cases) {
        CConvoy& convoy = Convoy(0, 3, 5);
        // The raid is fought in both cases; the reach decides only whether ships are lost in it.
        ASSERT_TRUE(FiringRaider(5000, entry.reach).RaidConvoys());
        EXPECT_EQ(convoy.GetTransports() < 3, entry.sinks) << entry.reach;
        Sea().ClearConvoys();
    }
}

} // namespace
