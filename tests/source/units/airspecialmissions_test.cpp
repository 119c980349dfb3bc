/*
 * Checks the air missions that carry, drop or move something: supply flights, nuclear strikes,
 * rebasing, and reserves that send wings to join a weakened group. Stocks, holders and losses are
 * put in place first and the order is given afterwards, because an order may take what it needs,
 * such as a weapon, as soon as it is made. The hourly or daily update is then called by hand and
 * the result read from provinces, countries and units. Flights are not played out; a test puts the
 * group into the target province itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aisubscriber.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/economy/goodspool.h"
#include "source/game/idcounters.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/airreserveorders.h"
#include "source/units/airspecialorders.h"
#include "source/units/airstrikeorders.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/units/airorderworld.h"

namespace {

CString Text(const char* key)
{
    return GetLocalisedText(CSourceLocation("test", 0), key);
}

// The air groups the AI hears of as new.
class CNewAirGroups : public CAISubscriber
{
public:
    // Subscribing on construction means that the object hears only of groups announced after it
    // was made.
    CNewAirGroups() { Subscribe(kAIEventNewAir, false); }

    // The pointers are only noted for comparison; the groups are not owned here.
    void OnNewAir(CUnit* unit) override { groups.push_back(unit); }

    std::vector<CUnit*> groups;
};

class AirSpecialMissionTest : public CAirOrderWorldTest
{
protected:
    // Planes of the group's kind that carry two of each goods.
    const CSubUnitDefinition m_transport = MakeSubUnitType(
        {{kStatTransportCapability, 2}, {kStatRange, 5000}, {kStatDefaultOrganisation, 50}}, "transport_plane");
};

TEST_F(AirSpecialMissionTest, ASupplyFlightCarriesWhatTheBaseHoldsAndDrawsTheWholeNeed)
{
    // The group starts with no wings, so the one transport added is all it can carry with: two of
    // each goods.
    CAir& group = Group(kGer, kWestmark, 0);
    AddSubUnitOf(group, m_transport);
    // Highcrag needs 5, the plane can carry 2 and the base holds 1. So 1 is loaded and the pool of
    // the base falls to 0, yet the base is charged with the full load of 2 as drawn, which tells
    // the supply system of the shortfall.
    Province(kHighcrag).GetDrawn().Set(kGoodsSupplies, CFixedPoint(5));
    Province(kWestmark).GetPool().Set(kGoodsSupplies, CFixedPoint(1));
    auto& mission = Mission<CTransportSuppliesOrder>(group, kKeywordTransportSuppliesMission, kHighcrag, {kHighcrag});
    EXPECT_TRUE(mission.CanExecute());
    EXPECT_EQ(mission.GetCurrentTarget(), &Province(kHighcrag));
    mission.HourlyUpdate();
    EXPECT_EQ(mission.GetCarriedSupplies(), CFixedPoint(1));
    EXPECT_EQ(mission.GetCarriedFuel(), CFixedPoint());
    EXPECT_EQ(Province(kWestmark).GetDrawn().Get(kGoodsSupplies), CFixedPoint(2));
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsSupplies), CFixedPoint());
    // Stands in for the flight: the next update finds the group at its target and unloads there.
    group.EnterProvince(false);
    group.SetLocation(&Province(kHighcrag));
    mission.HourlyUpdate();
    EXPECT_EQ(Province(kHighcrag).GetPool().Get(kGoodsSupplies), CFixedPoint(1)) << "delivered";
    EXPECT_EQ(mission.GetCarriedSupplies(), CFixedPoint());
}

TEST_F(AirSpecialMissionTest, ANuclearStrikeLoadsOnlyAWholeWeaponAndReturnsAnUndroppedOne)
{
    SetHolders(kMidfield, kFra, kFra);
    CAir& bomber = Group(kGer, kWestmark, 1, "bomber");
    // Just short of one weapon: nothing is taken, the stock keeps its fraction, and the first
    // update ends the mission.
    Country(kGer).SetNukes(CFixedPoint(0.999));
    auto& empty = Mission<CNukeMission>(bomber, kKeywordNukeMission, kMidfield, {});
    EXPECT_FALSE(empty.HasNuke());
    EXPECT_EQ(Country(kGer).GetNukes(), CFixedPoint(0.999));
    EXPECT_FALSE(empty.HourlyUpdate());

    Country(kGer).SetNukes(CFixedPoint(1.5));
    // The weapon leaves the stock when the mission is made, 1.5 - 1 = 0.5, and not when it is
    // dropped.
    auto& loaded = Mission<CNukeMission>(bomber, kKeywordNukeMission, kMidfield, {});
    EXPECT_TRUE(loaded.HasNuke());
    EXPECT_EQ(Country(kGer).GetNukes(), CFixedPoint(0.5));
    // Another order displaces the loaded mission, which hands its weapon back: 0.5 + 1 = 1.5.
    bomber.SetOrder(CreateOrderByType(&bomber, kKeywordNone, nullptr));
    EXPECT_EQ(Country(kGer).GetNukes(), CFixedPoint(1.5)) << "back in the stock";
}

TEST_F(AirSpecialMissionTest, ADetonationWrecksTheProvinceAndItsUnitsButSparesTheBomber)
{
    SetHolders(kMidfield, kFra, kFra);
    // The stock has to be filled before the mission is made, or it would carry no weapon.
    Country(kGer).SetNukes(CFixedPoint(1));
    CAir& bomber = Group(kGer, kWestmark, 1, "bomber");
    CAir& parked = Group(kFra, kMidfield);
    RegisterUnitIdentity(parked);
    Province(kMidfield).GetPool().Set(kGoodsSupplies, CFixedPoint(40));
    auto& strike = Mission<CNukeMission>(bomber, kKeywordNukeMission, kMidfield, {});
    bomber.EnterProvince(false);
    bomber.SetLocation(&Province(kMidfield));
    // A single update at the target drops the weapon and ends the mission. The bomber stands in
    // the same province as the parked group and still keeps its full strength of 100.
    EXPECT_FALSE(strike.HourlyUpdate());
    EXPECT_FALSE(strike.HasNuke());
    EXPECT_LT(parked.GetStrength(), CFixedPoint(34)) << "at least two thirds lost";
    EXPECT_EQ(bomber.GetStrength(), CFixedPoint(100));
    EXPECT_EQ(Province(kMidfield).GetPool().Get(kGoodsSupplies), CFixedPoint());
    EXPECT_EQ(Country(kGer).GetNukes(), CFixedPoint()) << "dropped, not returned";
}

// The unity lost is the define times the impact: a cored province's
// industry counts, doubled at the acting capital; elsewhere the impact is 1.
TEST_F(AirSpecialMissionTest, TheImpactOfADetonationGrowsWithACoredCapitalsIndustryOnly)
{
    ReadFromText(*GetDefines(),
                 DefinesGroupText("country", CDefines::kCountryCount, {{kCountryNukeUnityImpact, "2"}}) + "}");
    // With the define at 2, unity falls from 100 by twice the impact: 100 - 2 x 12 = 76, 100 - 2 x
    // 6 = 88 and 100 - 2 x 1 = 98. In the last case the capital brings no doubling, because the
    // core is missing.
    const struct
    {
        bool core;
        bool capital;
        CFixedPoint unity;
    } cases[] = {
        {true, true, CFixedPoint(76)},  // a = (1 + 5) x 2 = 12
        {true, false, CFixedPoint(88)}, // a = 6
        {false, true, CFixedPoint(98)}, // a = 1
    };
    for (const auto& c : cases) {
        // The cases share one world, so holder, capital, manpower, unity and stock are set anew
        // for each; the detonation before has changed some of them.
        SetHolders(kMidfield, kFra, kFra);
        if (c.core)
            Province(kMidfield).AddCore(Tag(kFra), false);
        Country(kFra).SetActingCapitalId(c.capital ? kMidfield : kSandreach);
        Province(kMidfield).SetManpower(CFixedPoint(10), false);
        // The industry is read from the modifier totals, which have to be brought up to date
        // first. The assertion pins it at 5, the number on which the expected unities rest.
        Province(kMidfield).RecalculateModifiers();
        ASSERT_EQ(Province(kMidfield).GetModifierTotal(kModifierIc), CFixedPoint(5));
        Country(kFra).SetNationalUnity(CFixedPoint(100));
        Country(kGer).SetNukes(CFixedPoint(1));
        CAir& bomber = Group(kGer, kWestmark, 1, "bomber");
        auto& strike = Mission<CNukeMission>(bomber, kKeywordNukeMission, kMidfield, {});
        bomber.EnterProvince(false);
        bomber.SetLocation(&Province(kMidfield));
        EXPECT_FALSE(strike.HourlyUpdate());
        EXPECT_EQ(Country(kFra).GetNationalUnity(), c.unity) << c.core << c.capital;
        // The fixture keeps the bomber until the test ends, so it is taken out of Midfield by
        // hand. The core goes as well, since the last case needs a province without one.
        bomber.SetLocation(nullptr);
        Province(kMidfield).RemoveCore(Tag(kFra), false);
    }
}

// One draw for an army whatever its brigades, one per wing of a group at
// its base; the bomber and a group away from its base draw nothing.
TEST_F(AirSpecialMissionTest, ADetonationDrawsOncePerArmyAndOncePerWingAtBase)
{
    SetHolders(kMidfield, kFra, kFra);
    Country(kGer).SetNukes(CFixedPoint(1));
    CAir& bomber = Group(kGer, kWestmark, 2, "bomber");
    CArmy& army = Army(kFra, kMidfield, 100);
    AddSubUnitOf(army, Type("infantry_brigade"));
    CAir& parked = Group(kFra, kMidfield, 2);
    CAir& passing = Group(kFra, kMidfield, 2);
    // This group stands in Midfield like the parked one, but its base is now elsewhere, and that
    // alone spares it.
    passing.SetBase(Province(kSandreach).GetAirBase());
    // The casts give the braces one element type; pointers to different classes could not be
    // deduced together.
    for (CUnit* unit : {static_cast<CUnit*>(&army), static_cast<CUnit*>(&parked), static_cast<CUnit*>(&passing)})
        RegisterUnitIdentity(*unit);
    auto& strike = Mission<CNukeMission>(bomber, kKeywordNukeMission, kMidfield, {});
    bomber.EnterProvince(false);
    bomber.SetLocation(&Province(kMidfield));
    const int before = GetGlobalRandomCount();
    EXPECT_FALSE(strike.HourlyUpdate());
    // One draw for the army of two brigades and two for the parked wings make 3. The two wings of
    // the bomber and the two passing ones would show up here if they drew.
    EXPECT_EQ(GetGlobalRandomCount() - before, 3);
    // Two wings of 100 make 200, and the loss of at least two thirds leaves less than 68.
    EXPECT_LT(parked.GetStrength(), CFixedPoint(68));
    EXPECT_EQ(passing.GetStrength(), CFixedPoint(200));
    EXPECT_EQ(bomber.GetStrength(), CFixedPoint(200));
}

TEST_F(AirSpecialMissionTest, ARebaseGoesToAFriendlyAirBaseOnlyAndChangesTheBaseFirst)
{
    CAir& group = Group(kGer, kWestmark);
    // Both provinces get an air base first, so that a refusal can only come from who holds them.
    for (int id : {kMidfield, kSandreach})
        Province(id).SetBuildingLevel(Building("air_base"), CFixedPoint(1), false);
    SetHolders(kMidfield, kFra, kFra);
    SetHolders(kSandreach, kIta, kIta);
    const std::unique_ptr<COrder> atWar(CreateOrderByType(&group, kKeywordRebaseAir, &Province(kMidfield)));
    EXPECT_FALSE(atWar->CanExecute());
    const std::unique_ptr<COrder> neutral(CreateOrderByType(&group, kKeywordRebaseAir, &Province(kSandreach)));
    EXPECT_FALSE(neutral->CanExecute());
    Country(kGer).UpdateWarState();
    Country(kIta).GetRelation(Tag(kGer))->SetFightingWarTogether(true);
    // The order is the same object that refused before, so the answer follows the relation as it
    // stands when asked.
    EXPECT_TRUE(neutral->CanExecute()) << "an ally's";
    auto& rebase = Mission<CRebaseAirOrder>(group, kKeywordRebaseAir, kSandreach, {});
    // The update goes on with the mission and has already changed the base, while the group is
    // only setting out.
    EXPECT_TRUE(rebase.HourlyUpdate());
    EXPECT_EQ(group.GetBase(), Province(kSandreach).GetAirBase());
    EXPECT_TRUE(group.IsMoving());
}

TEST_F(AirSpecialMissionTest, AReserveSendsTheLostWingOnceUnderTheGameCounterAndItsOwnersName)
{
    CAir& group = Group(kGer, kWestmark, 4);
    RegisterUnitIdentity(group);
    // A known counter lets the test tell that the new group took its id from the game's own
    // counter.
    SetNextId(kUnitIds, 500);
    // The mission has to be given before the wing is lost, because missing wings are counted
    // against those it was given with: 4 - 3 = 1.
    Mission(group, kKeywordStrategicBomb, kMidfield, {});
    CSubUnit* lost = group.GetSubUnitList().GetTailData();
    group.RemoveSubUnit(lost);
    delete lost;
    CAir& reserve = Group(kGer, kWestmark, 3);
    CAir& second = Group(kGer, kWestmark, 3);
    auto& mission = Mission<CAirReserveOrder>(reserve, kKeywordAirReserve, kWestmark, {});
    CNewAirGroups announced;
    mission.DailyUpdate();
    // One of the three reserve wings has gone into a new group, and the weakened group is marked
    // so that nobody sends another.
    EXPECT_EQ(reserve.GetSubUnitCount(), 2);
    EXPECT_TRUE(group.IsAwaitingReinforcement());
    CUnit* joining = Country(kGer).GetUnits().GetTailData();
    ASSERT_NE(joining, nullptr);
    EXPECT_EQ(joining->GetID().number, 500u);
    EXPECT_EQ(joining->GetOwner(), Tag(kGer));
    EXPECT_EQ(joining->GetSubUnitCount(), 1);
    EXPECT_EQ(joining->GetOrderType(), kKeywordJoinAir);
    EXPECT_EQ(announced.groups, std::vector<CUnit*>{joining}) << "the AI hears of the new group";
    // The weakened group still lacks its wing at this point, so it is the mark and not the count
    // that holds the second reserve back.
    auto& other = Mission<CAirReserveOrder>(second, kKeywordAirReserve, kWestmark, {});
    other.DailyUpdate();
    int joins = 0;
    for (const auto* node = Country(kGer).GetUnits().GetHead(); node; node = node->next) {
        // The cast gives null for a unit without an order as well as for one with another kind, so
        // both are passed over.
        const auto* join = dynamic_cast<const CJoinAirOrder*>(node->value->GetOrder());
        joins += join && join->GetGroup() == &group ? 1 : 0;
    }
    EXPECT_EQ(joins, 1) << "the first reinforcement is on its way";
    joining->SetFuel(CFixedPoint(10));
    EXPECT_FALSE(joining->GetOrder()->HourlyUpdate()) << "both in Westmark: merged";
    EXPECT_EQ(group.GetSubUnitCount(), 4);
    // The mark is looked at once the queued units are gone, since it is the join order that holds
    // it and releases it when destroyed.
    GetCurrentGameState().DeleteQueuedUnits();
    EXPECT_FALSE(group.IsAwaitingReinforcement());
}

TEST_F(AirSpecialMissionTest, StatusLinesTellWaitingBombersAndEmptyJoins)
{
    CAir& bomber = Group(kGer, kWestmark, 1, "bomber");
    auto& strike = Mission<CStrategicBombOrder>(bomber, kKeywordStrategicBomb, kMidfield, {kMidfield});
    // A start in the following year keeps the bombers waiting, which puts the waiting text into
    // the status line.
    strike.SetStartDate(CKovDate(1937, 1, 1));
    strike.SetCurrentTarget(&Province(kMidfield));
    EXPECT_EQ(strike.GetStatusText(),
              GetLocalisedText(CSourceLocation("test", 0), "STRAT_BOMB_SHORT_DESC", "TYPE", Text("STRAT_BOMB_WAITING")));
    EXPECT_EQ(strike.GetDescription(), Text("STRAT_BOMB_DESC"));

    // The target is held here and not by the fixture, so that it can be destroyed while the join
    // still names it.
    auto target = std::make_unique<CAir>();
    target->SetOwner(Tag(kGer));
    RegisterUnitIdentity(*target);
    CAir& joiner = Group(kGer, kWestmark);
    joiner.SetOrder(new CJoinAirOrder(&joiner, *target, &Province(kWestmark)));
    EXPECT_TRUE(target->IsAwaitingReinforcement());
    EXPECT_NE(joiner.GetOrder()->GetStatusText(), CString());
    // With its target gone the join must answer with an empty text and not reach for the deleted
    // group.
    target.reset();
    EXPECT_EQ(joiner.GetOrder()->GetStatusText(), CString());
}

// A loaded join marks its group again, so that no second reserve sends
// wings while it flies; one naming something else than a unit is refused.
TEST_F(AirSpecialMissionTest, AReadJoinMarksItsGroupAwaitingAndOneNamingNoUnitRefusesTheSave)
{
    CAir& joiner = Group(kGer, kWestmark);
    CAir& group = Group(kGer, kMidfield);
    RegisterUnitIdentity(group);
    std::unique_ptr<COrder> read(CreateOrderByType(&joiner, kKeywordJoinAir, nullptr));
    // The group is named by its id and type, as in a save, and the last brace closes the order
    // itself.
    ReadFromText(*read, "target = { id = " + std::to_string(group.GetID().number) +
                            " type = " + std::to_string(group.GetID().type) + " } }");
    EXPECT_TRUE(group.IsAwaitingReinforcement());
    // Destroying the order must take the mark off, or the group could never be sent wings again.
    read.reset();
    EXPECT_FALSE(group.IsAwaitingReinforcement());
    const std::unique_ptr<COrder> join(CreateOrderByType(&joiner, kKeywordJoinAir, nullptr));
    EXPECT_THROW(ReadFromText(*join, "target = { id = 4 type = 42 } }"), CFileException);
}

} // namespace
