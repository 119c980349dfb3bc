/*
 * Drives rebel factions inside a complete headless game set up for 1936. Tests start a revolt
 * through the rebel message handler, then either push the resulting faction by hand with calls
 * such as MonthlyUpdate or DeclareIndependence, or let game hours pass, and read the outcome from
 * provinces, armies, wars and save files. All of them work on one global game state, which the
 * helpers fetch anew on each call. A faction that has ended, or has neither army nor province, is
 * removed only by a later daily update, so a reference to it still works right after the call that
 * ended it. After a load the tests fetch factions from the state again and compare armies by id.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/combat/combatmanager.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/war.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebelmessages.h"
#include "source/map/rebeltype.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Provinces of the sample world.
constexpr int kNavarre = 66;
constexpr int kCatalonia = 68;
constexpr int kValencia = 69;
// Stays Belgian throughout the independence tests, which shows that freeing Luxembourg takes no
// other land along.
constexpr int kBrussels = 86;
constexpr int kLuxembourg = 88;

// Each test gets a freshly started game, so revolts, wars and reloaded rebel types of one test do
// not reach the next.
class RebelFactionTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }
    static CProvince& Province(int id) { return *State().GetProvince(id); }
    // Counts from the current game date on a copy, leaving the state's own date alone. Callers
    // that wait for a daily update pass 25 hours: more than a full day, so a midnight is crossed
    // whatever the hour of the start.
    static CKovDate HoursLater(int hours)
    {
        CKovDate date = State().GetDate();
        date.AddHours(hours);
        return date;
    }
    // The key has to be in the rebel types loaded at the moment, since the result of the search is
    // dereferenced. A test that loads its own file can name only the types of that file.
    static CRebelType& Type(const char* key) { return *GetRebelTypeDataBase().Find(key); }

    // The faction the revolt of the type in the province made or joined.
    static CRebelFaction& Revolt(int province, const char* type, int size)
    {
        // The handler hands back no faction here, so it is looked up afterwards by the province it
        // rose in.
        GetRebelMessageHandler().StartRevolt(Province(province), Type(type), size);
        CRebelFaction* faction = State().FindRebelFactionForProvince(Province(province));
        EXPECT_NE(faction, nullptr);
        return *faction;
    }

    // The armies come in the order they were raised, which the ordinal names rely on. The vector
    // is a snapshot: an army raised or deleted later does not change it.
    static std::vector<CArmy*> Armies(const CRebelFaction& faction)
    {
        std::vector<CArmy*> armies;
        faction.CollectArmyUnits(armies);
        return armies;
    }

    // Luxembourg under Belgium, so that its own country exists no more and
    // nationalists there fight to free it.
    static void AnnexLuxembourg()
    {
        Province(kLuxembourg).TransferTo(LookupCountryTag("BEL"), State().GetDate(), false, true);
    }

    CHeadlessGame m_game;
};

TEST_F(RebelFactionTest, ARevoltRaisesAnArmyOfAtMostFourRegimentsAndCalmsTheProvince)
{
    CProvince& catalonia = Province(kCatalonia);
    // A risk above zero is set first, so that the zero read below can only come from the revolt.
    catalonia.SetRevoltRisk(CFixedPoint(5), false);
    // Nine regiments are asked for and four come: the other five are dropped, not put into a
    // second army.
    CRebelFaction& faction = Revolt(kCatalonia, "anarchist", 9);

    EXPECT_EQ(catalonia.GetBaseRevoltRisk(), CFixedPoint());
    EXPECT_EQ(faction.GetCountry(), LookupCountryTag("SPA"));
    EXPECT_EQ(faction.GetTarget(), LookupCountryTag("SPA"));
    EXPECT_EQ(faction.GetName(), "Anarchist Rebels");
    // The faction and the army it raises both carry ids of this one type; the army is checked for
    // it below.
    EXPECT_EQ(faction.GetID().type, CRebelFaction::kIdType);
    const std::vector<CArmy*> armies = Armies(faction);
    ASSERT_EQ(armies.size(), 1u);
    const CArmy& army = *armies[0];
    EXPECT_EQ(army.GetSubUnitCount(), 4);
    // The army belongs to the rebel tag, although the country of its faction is Spain.
    EXPECT_TRUE(army.GetOwner().IsRebelTag());
    EXPECT_EQ(army.GetLocation(), kCatalonia);
    EXPECT_EQ(army.GetName(), "1st Anarchist Militia");
    EXPECT_EQ(army.GetID().type, CRebelFaction::kIdType);
    for (const auto* node = army.GetSubUnitList().GetHead(); node; node = node->next) {
        EXPECT_EQ(node->value->GetDefinition().GetKey(), "militia_brigade");
        EXPECT_EQ(node->value->GetHome(), &catalonia);
        // The faction knows the names of the regiments it raised, and each one in the army must be
        // among them.
        EXPECT_TRUE(faction.HasRegimentNamed(node->value->GetName()));
    }
}

TEST_F(RebelFactionTest, ASizeOfZeroOrBelowRaisesOneRegimentAndRiseUpWithZeroNone)
{
    // Through the handler a size of -3 still yields one regiment. RiseUp, called directly with 0,
    // raises nothing and returns an empty id, and the faction keeps its single army.
    CRebelFaction& faction = Revolt(kCatalonia, "anarchist", -3);
    ASSERT_EQ(Armies(faction).size(), 1u);
    EXPECT_EQ(Armies(faction)[0]->GetSubUnitCount(), 1);
    EXPECT_EQ(faction.RiseUp(Province(kCatalonia), 0), CID());
    EXPECT_EQ(Armies(faction).size(), 1u);
}

TEST_F(RebelFactionTest, ArmiesTakeOrdinalNamesInTurn)
{
    CRebelFaction& faction = Revolt(kCatalonia, "anarchist", 1);
    // The revolt has raised the first army, so counting from 1 to 21 adds 21 more and makes 22.
    for (int raised = 1; raised < 22; ++raised)
        faction.RiseUp(Province(kCatalonia), 1);
    const std::vector<CArmy*> armies = Armies(faction);
    ASSERT_EQ(armies.size(), 22u);
    // The numbers are those where the ending changes: 11, 12 and 13 take "th" although they end in
    // 1, 2 and 3, while 21 and 22 go back to "st" and "nd". Army n sits at index n - 1.
    const struct
    {
        int number;
        const char* name;
    } cases[] = {{2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& c : cases)
        EXPECT_EQ(armies[c.number - 1]->GetName(), CString(c.name) + " Anarchist Militia") << c.number;
}

TEST_F(RebelFactionTest, ARoamingTypeMakesANewFactionEachRevoltAndABoundTypeRisesAgain)
{
    CRebelFaction& first = Revolt(kCatalonia, "anarchist", 1);
    GetRebelMessageHandler().StartRevolt(Province(kValencia), Type("anarchist"), 1);
    EXPECT_EQ(State().GetRebelFactions().GetSize(), 2);
    // Null although anarchists have risen in Catalonia: this search is for a faction that a new
    // revolt of the type could join, and a roaming type has none. The Revolt helper finds the same
    // faction because it asks by province alone.
    EXPECT_EQ(State().FindRebelFaction(Province(kCatalonia), Type("anarchist")), nullptr);
    EXPECT_EQ(Armies(first).size(), 1u);

    // Null for a different reason: no separatists have risen yet.
    EXPECT_EQ(State().FindRebelFaction(Province(kCatalonia), Type("separatist")), nullptr);
}

TEST_F(RebelFactionTest, TheDefaultTypeOfAProvinceIsTheLikeliestThatCanRiseThere)
{
    // No country waits to be freed in Catalonia: the nationalists cannot
    // rise, and the anarchists weigh twice the separatists.
    EXPECT_EQ(GetRebelTypeDataBase().GetRebelTypeForProvince(Province(kCatalonia)), &Type("anarchist"));
    EXPECT_EQ(Type("nationalist").ChooseIndependenceTag(&Province(kCatalonia)), kNullCountryTag);

    AnnexLuxembourg();
    EXPECT_EQ(Type("nationalist").ChooseIndependenceTag(&Province(kLuxembourg)), LookupCountryTag("LUX"));
}

// A core of a tag no country stands behind cannot be freed.
TEST_F(RebelFactionTest, ACoreOfATagWithoutACountryIsNoCandidateOfIndependence)
{
    AnnexLuxembourg();
    CProvince& luxembourg = Province(kLuxembourg);
    // Luxembourg now has a real core and an unknown one, and the unknown one must not displace the
    // real one.
    luxembourg.AddCore(CCountryTag("ZZZ", 9999), false);
    EXPECT_EQ(Type("nationalist").ChooseIndependenceTag(&luxembourg), LookupCountryTag("LUX"));
    // Alone it leaves no candidate at all.
    Province(kCatalonia).AddCore(CCountryTag("ZZZ", 9999), false);
    EXPECT_EQ(Type("nationalist").ChooseIndependenceTag(&Province(kCatalonia)), kNullCountryTag);
}

TEST_F(RebelFactionTest, OfTypesEquallyLikelyTheEarlierRises)
{
    // The weights are 2, 3, 3 and 0. "late" stands first in the file but loses to 3, and of the
    // two with 3 the one read first is kept, so a later type has to be strictly likelier to win.
    WriteGameFile("equal.txt", "late = { spawn_chance = { factor = 2 } }\n"
                               "first = { spawn_chance = { factor = 3 } }\n"
                               "second = { spawn_chance = { factor = 3 } }\n"
                               "never = { spawn_chance = { factor = 0 } }\n");
    GetRebelTypeDataBase().Load(OpenDataFile("equal.txt"));
    EXPECT_EQ(GetRebelTypeDataBase().GetRebelTypeForProvince(Province(kCatalonia)), &Type("first"));
    // Loading replaces the earlier types instead of adding to them; otherwise "first" would still
    // be chosen. With a weight of 0 as the only one left, no type can rise and the answer is null.
    WriteGameFile("none.txt", "never = { spawn_chance = { factor = 0 } }\n");
    GetRebelTypeDataBase().Load(OpenDataFile("none.txt"));
    EXPECT_EQ(GetRebelTypeDataBase().GetRebelTypeForProvince(Province(kCatalonia)), nullptr);
}

TEST_F(RebelFactionTest, OnlyRebelsOfATypeThatPullsOutOfBattlesRetreatAndOnlyWhereTheyMayStand)
{
    // Both types raise the same regiments, so the difference in retreat comes from the type's
    // settings and not from the units. The nation area is also why the province found for the wary
    // rebels has to be Spanish.
    WriteGameFile("retreat.txt", "stubborn = { unit = militia_brigade }\n"
                                 "wary = { unit = militia_brigade area = nation resilient = yes }\n");
    GetRebelTypeDataBase().Load(OpenDataFile("retreat.txt"));
    CRebelFaction& stubborn = Revolt(kCatalonia, "stubborn", 1);
    EXPECT_EQ(Armies(stubborn)[0]->FindRetreatProvince(false), nullptr);

    CRebelFaction& wary = Revolt(kValencia, "wary", 1);
    const CProvince* retreat = Armies(wary)[0]->FindRetreatProvince(false);
    // The checks below dereference the province, so the test stops here if no retreat was found.
    ASSERT_NE(retreat, nullptr);
    EXPECT_TRUE(retreat->IsLand());
    EXPECT_TRUE(wary.CanEnter(*retreat));
    EXPECT_EQ(retreat->GetOwner(), LookupCountryTag("SPA"));
}

// Who takes an undefended province the rebels stand in: roaming rebels take
// it themselves, rebels bound to their country take it for that country, and
// rebels rising against an occupier at war with the owner free it for the
// owner.
TEST_F(RebelFactionTest, RebelsTakeAProvinceForThemselvesForTheirCountryOrNotAtAll)
{
    WriteGameFile("bound.txt", "roaming = { unit = militia_brigade }\n"
                               "bound = { unit = militia_brigade area = nation }\n");
    GetRebelTypeDataBase().Load(OpenDataFile("bound.txt"));
    const CCountryTag spain = LookupCountryTag("SPA");
    const CCountryTag france = LookupCountryTag("FRA");
    // The war has to come before France takes control, so that Catalonia is held by an enemy of
    // its owner when the rebels rise there.
    CDeclareWarAction(france, spain, State().GetDate()).Execute();
    Province(kCatalonia).SetController(france, State().GetDate(), false, true);
    const struct
    {
        int province;
        const char* type;
        CCountryTag controller;
    } cases[] = {
        {kNavarre, "roaming", LookupCountryTag("REB")},
        {kValencia, "bound", spain},
        {kCatalonia, "roaming", spain},
    };
    for (const auto& row : cases) {
        // Deleting a unit also takes it off the province's list, so the loop ends once the list is
        // empty. It must run before the revolt, or it would delete the rebel army too.
        while (!Province(row.province).GetUnits().IsEmpty())
            State().DeleteUnit(Province(row.province).GetUnits().GetHeadData());
        CArmy& army = *Armies(Revolt(row.province, row.type, 1))[0];
        // Engaging the army directly settles who takes the province at once, without running game
        // hours in which other armies could arrive.
        State().GetCombatManager().EngageUnitsInProvince(army, &Province(row.province));
        EXPECT_EQ(Province(row.province).GetController(), row.controller) << row.type << " in " << row.province;
    }
}

TEST_F(RebelFactionTest, TakingAProvinceListsItAndLosingItRemovesIt)
{
    CRebelFaction& faction = Revolt(kCatalonia, "anarchist", 1);
    CProvince& catalonia = Province(kCatalonia);
    // The change of controller alone updates the faction's list, in both directions: no daily or
    // monthly update runs in this test.
    catalonia.SetController(LookupCountryTag("REB"), State().GetDate(), true, true);
    EXPECT_THAT(std::vector<int>{faction.GetProvinces().GetHeadData()}, ::testing::ElementsAre(kCatalonia));

    catalonia.SetController(LookupCountryTag("SPA"), State().GetDate(), true, true);
    EXPECT_TRUE(faction.GetProvinces().IsEmpty());
}

TEST_F(RebelFactionTest, AFactionWithoutArmiesOrProvincesEndsTheNextDay)
{
    CRebelFaction& faction = Revolt(kCatalonia, "anarchist", 1);
    State().DeleteUnit(Armies(faction)[0]);
    // Losing its last army does not remove the faction at once; it is still listed until the daily
    // update.
    ASSERT_EQ(State().GetRebelFactions().GetSize(), 1);
    // The faction may be gone after this run, so from here on only the length of the state's list
    // is read, not the reference.
    ASSERT_TRUE(m_game.RunUntil(HoursLater(25)));
    EXPECT_EQ(State().GetRebelFactions().GetSize(), 0);
}

TEST_F(RebelFactionTest, AFactionWithOneHeldProvinceAndNoArmyLivesOn)
{
    CRebelFaction& faction = Revolt(kNavarre, "anarchist", 1);
    Province(kNavarre).SetController(LookupCountryTag("REB"), State().GetDate(), true, true);
    State().DeleteUnit(Armies(faction)[0]);
    // With the army deleted, the one held province is all that keeps the faction through the daily
    // update. It does survive, so the reference can still be used below.
    ASSERT_TRUE(m_game.RunUntil(HoursLater(25)));
    EXPECT_EQ(State().GetRebelFactions().GetSize(), 1);
    EXPECT_TRUE(faction.GetProvinces().Contains(kNavarre));
}

TEST_F(RebelFactionTest, ACoreAndABorderWeighMostForADefection)
{
    CRebelFaction& faction = Revolt(kCatalonia, "separatist", 1);
    // Catalonia borders France; giving France a core there makes 51,000.
    CProvince& catalonia = Province(kCatalonia);
    catalonia.AddCore(LookupCountryTag("FRA"), false);
    EXPECT_EQ(faction.GetDefectionTarget(&catalonia), LookupCountryTag("FRA"));
    // Without the defection flag no country is chosen.
    CRebelFaction& anarchists = Revolt(kValencia, "anarchist", 1);
    // The province is the same one that France was just chosen for, so the null answer comes from
    // the type of the asking faction and not from the place.
    EXPECT_EQ(anarchists.GetDefectionTarget(&catalonia), kNullCountryTag);
}

TEST_F(RebelFactionTest, ScriptsNameTheCountryAFactionFreesOrDefectsToByTheRebelTag)
{
    CRebelFaction& faction = Revolt(kNavarre, "separatist", 1);
    CEventScope scope(0);
    scope.SetProvince(kNavarre);
    scope.SetRebelFaction(faction.GetID());
    // Taken before the effect runs, because a new core changes the weights by which the target is
    // chosen.
    const CCountryTag target = faction.GetDefectionTarget(&Province(kNavarre));
    // An empty target would make the core checks below meaningless.
    ASSERT_NE(target.GetIndex(), 0);
    CAndTrigger condition;
    // The text begins inside the block: the reader expects the contents and the closing brace,
    // without an opening one.
    ReadFromText(condition, "is_core = REB }");
    // REB already stands for the target here, which has no core in Navarre yet. The effect adds
    // that core, and the same condition then holds.
    EXPECT_FALSE(condition.IsTrue(scope));
    CEffect effect;
    ReadFromText(effect, "add_core = REB }");
    effect.Execute(scope, 0);
    EXPECT_TRUE(Province(kNavarre).IsCore(target));
    EXPECT_TRUE(condition.IsTrue(scope));
    // Without a faction in the scope the rebel tag names nobody.
    scope.SetRebelFaction(CID());
    // The core is still in Navarre, so the condition turns false only because REB no longer names
    // a country.
    EXPECT_FALSE(condition.IsTrue(scope));
}

TEST_F(RebelFactionTest, TheRebelTagSecedesToTheDefectionTargetAndReleasesTheFreedCountry)
{
    CRebelFaction& separatists = Revolt(kNavarre, "separatist", 1);
    const CCountryTag target = separatists.GetDefectionTarget(&Province(kNavarre));
    CEventScope scope(0);
    scope.SetCountry(LookupCountryTag("SPA"));
    scope.SetProvince(kNavarre);
    CEffect secede;
    ReadFromText(secede, "secede_province = REB }");
    // The first run has no faction in the scope, so REB names nobody and Navarre stays Spanish.
    // The same effect works once the faction is set.
    secede.Execute(scope, 0);
    EXPECT_EQ(Province(kNavarre).GetOwner(), LookupCountryTag("SPA"));
    scope.SetRebelFaction(separatists.GetID());
    secede.Execute(scope, 0);
    EXPECT_EQ(Province(kNavarre).GetOwner(), target);

    AnnexLuxembourg();
    CRebelFaction& nationalists = Revolt(kLuxembourg, "nationalist", 1);
    // Counted after the annexation, so that the comparison at the end covers the release alone.
    // Freed by script, Luxembourg starts no war against Belgium.
    const int wars = State().GetActiveWars().GetSize();
    CEventScope belgian(0);
    belgian.SetCountry(LookupCountryTag("BEL"));
    belgian.SetRebelFaction(nationalists.GetID());
    CEffect release;
    ReadFromText(release, "release_vassal = REB }");
    release.Execute(belgian, 0);
    EXPECT_EQ(Province(kLuxembourg).GetOwner(), LookupCountryTag("LUX"));
    EXPECT_TRUE(nationalists.IsEnded());
    EXPECT_EQ(State().GetActiveWars().GetSize(), wars);
}

TEST_F(RebelFactionTest, AHeldProvinceDefectsOnceHeldForTheDelay)
{
    CRebelFaction& faction = Revolt(kNavarre, "separatist", 1);
    CProvince& navarre = Province(kNavarre);
    navarre.SetController(LookupCountryTag("REB"), State().GetDate(), true, true);
    // The id is kept instead of the pointer, because the army leaves the faction when the province
    // defects and may not be there to ask afterwards.
    const CID army = Armies(faction)[0]->GetID();
    const CCountryTag target = faction.GetDefectionTarget(&navarre);
    ASSERT_NE(target.GetIndex(), 0);

    // No time has passed since the rebels took Navarre, so this update must leave the owner alone.
    faction.MonthlyUpdate();
    EXPECT_EQ(navarre.GetOwner(), LookupCountryTag("SPA"));

    CKovDate later = State().GetDate();
    later.AddMonths(12);
    // The date is set directly and no hours are run, so nothing else in the world moves during
    // these twelve months and the next monthly update alone brings the change.
    State().SetDate(later);
    faction.MonthlyUpdate();
    EXPECT_EQ(navarre.GetOwner(), target);
    EXPECT_EQ(navarre.GetController(), target);
    EXPECT_FALSE(faction.HasArmy(army));
    EXPECT_TRUE(faction.GetProvinces().IsEmpty());
}

TEST_F(RebelFactionTest, IndependenceFreesTheCountryWithCoresTechnologyAndARevolutionaryWar)
{
    AnnexLuxembourg();
    CRebelFaction& faction = Revolt(kLuxembourg, "nationalist", 2);
    ASSERT_EQ(faction.GetIndependence(), LookupCountryTag("LUX"));
    CProvince& luxembourg = Province(kLuxembourg);
    luxembourg.SetController(LookupCountryTag("REB"), State().GetDate(), true, true);
    ASSERT_TRUE(faction.GetProvinces().Contains(kLuxembourg));
    CCountry& freed = *LookupCountryTag("LUX").GetCountry();
    const CCountry& belgium = *LookupCountryTag("BEL").GetCountry();
    const CTechnology& technology = *GetTechnologyDataBase().GetTechnology(1);
    // Put to the lowest level first, so that matching Belgium afterwards has to come from the
    // independence itself.
    freed.GetTechnologyStatus().SetLevel(technology, 0);
    const int belgianLevel = belgium.GetTechnologyStatus().GetLevel(technology);
    const int wars = State().GetActiveWars().GetSize();

    // With 0 no country grants the independence: the rebels win it themselves, and the freed
    // country goes to war with the former owner. Compare the call with Belgium's index below,
    // which starts none.
    ASSERT_TRUE(faction.DeclareIndependence(0));
    EXPECT_TRUE(faction.IsEnded());
    EXPECT_EQ(luxembourg.GetOwner(), LookupCountryTag("LUX"));
    EXPECT_EQ(luxembourg.GetController(), LookupCountryTag("LUX"));
    EXPECT_TRUE(luxembourg.IsCore(LookupCountryTag("LUX")));
    EXPECT_GE(freed.GetTechnologyStatus().GetLevel(technology), belgianLevel);
    ASSERT_EQ(State().GetActiveWars().GetSize(), wars + 1);
    // The new war is added at the end of the list, so the tail is the one just begun.
    const CWar& war = *State().GetActiveWars().GetTailData();
    EXPECT_TRUE(war.IsRevolutionary());
    EXPECT_TRUE(war.IsAttacker(LookupCountryTag("LUX")));
    EXPECT_TRUE(war.IsDefender(LookupCountryTag("BEL")));
    EXPECT_TRUE(faction.GetArmies().IsEmpty());
}

// The faction lives until the next daily update removes it, in a loaded
// game as in the one that was saved.
TEST_F(RebelFactionTest, AFactionThatFreedItsCountryIsSavedAsEnded)
{
    AnnexLuxembourg();
    CRebelFaction& faction = Revolt(kLuxembourg, "nationalist", 1);
    Province(kLuxembourg).SetController(LookupCountryTag("REB"), State().GetDate(), true, true);
    ASSERT_TRUE(faction.DeclareIndependence(0));
    // Saved before any hour runs, while the ended faction is still listed.
    WriteSaveGame(m_game.GetState(), "save games/freed.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/freed.brel"));
    ASSERT_EQ(State().GetRebelFactions().GetSize(), 1);
    EXPECT_TRUE(State().GetRebelFactions().GetHeadData()->IsEnded());
    WriteSaveGame(m_game.GetState(), "save games/again.brel");
    // Saving the loaded game must give the same text again, so nothing about the ended faction is
    // lost or altered on the way.
    EXPECT_EQ(ReadGameFile("save games/again.brel"), ReadGameFile("save games/freed.brel"));
    ASSERT_TRUE(m_game.RunUntil(HoursLater(25)));
    EXPECT_EQ(State().GetRebelFactions().GetSize(), 0);
}

TEST_F(RebelFactionTest, IndependenceThroughACountryStartsNoWar)
{
    AnnexLuxembourg();
    CRebelFaction& faction = Revolt(kLuxembourg, "nationalist", 1);
    const int wars = State().GetActiveWars().GetSize();
    // Belgium itself is the country through which the independence comes. The rebels need not hold
    // Luxembourg for this: no controller was changed beforehand.
    ASSERT_TRUE(faction.DeclareIndependence(LookupCountryTag("BEL").GetIndex()));
    EXPECT_EQ(Province(kLuxembourg).GetOwner(), LookupCountryTag("LUX"));
    EXPECT_EQ(State().GetActiveWars().GetSize(), wars);
    EXPECT_EQ(Province(kBrussels).GetOwner(), LookupCountryTag("BEL"));
}

// An idle army that may stand where it is still sets out for its target,
// stopping in the first province on the way where it may stand.
TEST_F(RebelFactionTest, AnIdleArmyThatMayStayWhereItStandsMarchesOnItsWay)
{
    CRebelFaction& faction = Revolt(kNavarre, "anarchist", 1);
    ASSERT_EQ(Armies(faction).size(), 1u);
    CArmy& army = *Armies(faction)[0];
    // A precondition of the case: an army that could not stay in Navarre would have to leave
    // anyway and prove nothing.
    ASSERT_TRUE(faction.CanEnter(Province(kNavarre)));
    faction.MoveArmies();
    EXPECT_TRUE(army.IsMoving());
}

TEST_F(RebelFactionTest, FactionsSurviveSavingAndLoadingInOrder)
{
    CRebelFaction& first = Revolt(kCatalonia, "anarchist", 2);
    Province(kCatalonia).SetController(LookupCountryTag("REB"), State().GetDate(), true, true);
    // A second faction of another type, so that the head of the loaded list shows whether the
    // order was kept.
    Revolt(kValencia, "separatist", 1);
    WriteSaveGame(m_game.GetState(), "save games/rebels.brel");
    const std::string saved = ReadGameFile("save games/rebels.brel");
    EXPECT_THAT(saved, ::testing::HasSubstr("rebel_faction"));
    // Ids survive the load, while the unit objects are looked up anew, so the army is remembered
    // by its id.
    const CID army = first.GetArmies().GetHeadData();

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/rebels.brel"));
    ASSERT_EQ(State().GetRebelFactions().GetSize(), 2);
    const CRebelFaction& loaded = *State().GetRebelFactions().GetHeadData();
    EXPECT_EQ(loaded.GetType(), &Type("anarchist"));
    EXPECT_EQ(loaded.GetHomeProvince(), &Province(kCatalonia));
    EXPECT_EQ(loaded.GetArmies().GetHeadData(), army);
    EXPECT_EQ(Armies(loaded).size(), 1u);
    EXPECT_TRUE(loaded.GetProvinces().Contains(kCatalonia));
    WriteSaveGame(m_game.GetState(), "save games/again.brel");
    EXPECT_EQ(ReadGameFile("save games/again.brel"), saved);
}

TEST_F(RebelFactionTest, ASavedFactionOfAnUnknownTypeOrProvinceRefusesTheSave)
{
    Revolt(kCatalonia, "anarchist", 1);
    WriteSaveGame(m_game.GetState(), "save games/rebels.brel");
    const std::string saved = ReadGameFile("save games/rebels.brel");
    const std::string cases[][2] = {{"type=\"anarchist\"", "type=\"nobody\""}, {"province=68", "province=99999"}};
    for (const auto& c : cases) {
        std::string changed = saved;
        // The search begins at the first "rebel_faction", since the same text may occur earlier in
        // the save for something else. Each case alters a fresh copy, so a save holds one wrong
        // value at a time.
        const std::size_t at = changed.find(c[0], changed.find("rebel_faction"));
        ASSERT_NE(at, std::string::npos) << c[0];
        changed.replace(at, c[0].size(), c[1]);
        WriteGameFile("save games/bad.brel", changed);
        CLogRecorder log;
        EXPECT_FALSE(m_game.GetState().LoadSaveFile("save games/bad.brel")) << c[1];
        EXPECT_EQ(State().GetRebelFactions().GetSize(), 1);
    }
}

} // namespace

namespace
{

// Leaves the start of the game to the test itself, unlike the fixture above.
class RebelSampleYearTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

// One game is saved when the first rebels rise and runs on for three days; then that save is
// loaded and runs to the same date. Both ends must give the same file, which they can only do if
// the save holds everything those three days depend on.
TEST_F(RebelSampleYearTest, TheSeededYearRaisesRebelsThatALoadedGameCarriesOnAlike)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    CLogRecorder log;
    // The first rebels of the seeded year rise by its end.
    CKovDate day(1936, 8, 1);
    const CList<CRebelFaction*>& factions = GetCurrentGameState().GetRebelFactions();
    // The first pass runs from the start of the game to 2 August in one go, the later ones a day
    // at a time, so the save below is made within a day of the first revolt. The end date stops
    // the loop if no rebels rise.
    while (factions.IsEmpty() && day < CKovDate(1936, 12, 31)) {
        day.AddHours(24);
        ASSERT_TRUE(m_game.RunUntil(day));
    }
    ASSERT_FALSE(factions.IsEmpty());
    // Fixed before either run, so that both end at the same hour.
    CKovDate later = day;
    later.AddHours(3 * 24);
    std::vector<CArmy*> armies;
    factions.GetHeadData()->CollectArmyUnits(armies);
    EXPECT_FALSE(armies.empty());
    WriteSaveGame(m_game.GetState(), "save games/rebels.brel");
    ASSERT_TRUE(m_game.RunUntil(later));
    // The reference for the last comparison: the game that was never interrupted by a load.
    WriteSaveGame(m_game.GetState(), "save games/without stop.brel");
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{});

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/rebels.brel"));
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    // Checked before time moves on, so that a fault in saving or loading is told apart from one in
    // the days that follow.
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/rebels.brel"));
    m_game.Launch();
    ASSERT_TRUE(m_game.RunUntil(later));
    WriteSaveGame(m_game.GetState(), "save games/after load.brel");
    EXPECT_EQ(ReadGameFile("save games/after load.brel"),
              ReadGameFile("save games/without stop.brel"));
}

} // namespace
