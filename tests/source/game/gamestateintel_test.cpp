/*
 * Checks how much each country sees of each province, and what the player's map displays, after
 * intel is recomputed. The tests arrange control, alliances, units, radar stations and
 * code-breaking values, run a full pass or a queued refresh, and read the levels stored in the
 * provinces. Levels belong to a country and a province, while the display level belongs to the
 * province's template and follows the player. The request queue feeding the refreshes is tested on
 * a state of its own as well as on the global one.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "source/combat/combatkinds.h"
#include "source/config/defineindex.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/map/provinceworld.h"

namespace
{

using GameStateQueueTest = CGameFolderTest;

TEST_F(GameStateQueueTest, AFullRefreshGoesFirstAndOtherRequestsAreIgnored)
{
    CCurrentGameState state;
    // Step by step: 5 is appended, 0 is dropped, -1 goes to the front, 9 is appended, -2 is
    // dropped, the second -1 goes to the front and the last 5 to the back. Duplicates are kept.
    for (int request : {5, 0, -1, 9, -2, -1, 5})
        state.QueueRefresh(request);
    EXPECT_EQ(state.GetRefreshQueue(), (std::deque<int>{-1, -1, 5, 9, 5}));
    state.Reset();
    EXPECT_TRUE(state.GetRefreshQueue().empty());
}

// Riverbend (8) borders Westmark (1), Midfield (9), Sandreach (10) and the
// open sea (11). GER holds the land; FRA's units come in.
class GameStateIntelTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        GiveAllLandTo(kGer);
    }

    void TearDown() override
    {
        // The units point at provinces and countries of the world, so they are destroyed before
        // the base class takes it down.
        m_units.clear();
        CProvinceWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }
    int Level(int id, int country) { return Province(id).GetIntelLevel(Tag(country)); }
    int Display(int id) { return Province(id).GetTemplate()->GetDisplayLevel(); }
    static void SetTechnology(int country, ETechStatistic statistic, const char* value)
    {
        Country(country).GetTechnologyStatus().SetValue(statistic, CFixedPoint(std::stof(value)));
    }

    // A French unit standing in the province until the test ends.
    CUnit& Station(std::unique_ptr<CUnit> unit, int id)
    {
        unit->SetOwner(Tag(kFra));
        unit->SetLocation(&Province(id));
        m_units.push_back(std::move(unit));
        // The reference names the unit itself, not the vector's slot, so it stays valid when
        // further units are stationed.
        return *m_units.back();
    }

private:
    std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(GameStateIntelTest, WithoutFogOfWarEveryoneSeesEverything)
{
    State().SetFogOfWar(false);
    State().RecomputeIntel();
    for (int id = 1; id < kProvinceCount; ++id) {
        for (int country : {kGer, kFra, kIta, kReb})
            EXPECT_EQ(Level(id, country), 9) << id << " " << country;
        EXPECT_EQ(Display(id), 9) << id;
    }
}

TEST_F(GameStateIntelTest, ControlSeesAllAndTheLandBeyondTheBorderALittle)
{
    // GER still owns Riverbend, so the 9 that FRA gets there comes from control alone. Its land
    // neighbours give 3, while the sea next to it and the land further off give 0.
    SetHolders(kRiverbend, kGer, kFra);
    State().RecomputeIntel();
    EXPECT_EQ(Level(kRiverbend, kFra), 9);
    for (int neighbour : {kWestmark, kMidfield, kSandreach})
        EXPECT_EQ(Level(neighbour, kFra), 3) << neighbour;
    EXPECT_EQ(Level(kOpenSea, kFra), 0);
    EXPECT_EQ(Level(kNorthcape, kFra), 0);
    EXPECT_EQ(Level(kRiverbend, kIta), 0);
    // Nobody plays: no display level rises.
    EXPECT_EQ(Display(kRiverbend), 0);

    // The same levels now reach the display, because FRA is the player: 9, 3 and 0, as in the
    // checks above.
    State().SetPlayerCountry(Tag(kFra));
    State().RecomputeIntel();
    EXPECT_EQ(Display(kRiverbend), 9);
    EXPECT_EQ(Display(kMidfield), 3);
    EXPECT_EQ(Display(kNorthcape), 0);
}

// The player (FRA) is allied with ITA, and ITA with GER, but the player not
// with GER: GER's land shows the player what ITA, GER's friend, sees across
// GER's own borders, and no more.
TEST_F(GameStateIntelTest, TheBordersOfAnAllysFriendShowThePlayerWhatTheAllySees)
{
    SetHolders(kIsle, kFra, kFra);
    SetHolders(kStonepeak, kIta, kIta);
    CAlliance germanItalian;
    CAlliance italianFrench;
    for (const auto& [first, second, alliance] :
         {std::tuple{kGer, kIta, &germanItalian}, std::tuple{kIta, kFra, &italianFrench}}) {
        // An alliance is entered in the slots of both countries, since each holds its own relation
        // to the other.
        Country(first).GetRelation(Tag(second))->SetSlot(kSlotAlliance, alliance);
        Country(second).GetRelation(Tag(first))->SetSlot(kSlotAlliance, alliance);
    }
    // The friendly lists are derived from the slots, so they are rebuilt after the slots change
    // and before intel is computed.
    for (int country : {kGer, kFra, kIta})
        Country(country).UpdateRelationLists();
    ASSERT_TRUE(Country(kGer).GetFriendlyCountries().Contains(Tag(kIta)));
    State().SetPlayerCountry(Tag(kFra));
    State().RecomputeIntel();
    for (int id : {kRiverbend, kMidfield, kWestmark})
        EXPECT_EQ(Display(id), 3) << id;
    EXPECT_EQ(Level(kRiverbend, kIta), 9);
    // Only the display is raised to 3; the level stored for FRA stays 0, so the two must be
    // checked separately.
    EXPECT_EQ(Level(kRiverbend, kFra), 0);
    // The alliances are local objects. Their slots are emptied before they go out of scope, or the
    // countries would keep dangling pointers.
    for (const auto& [first, second, alliance] :
         {std::tuple{kGer, kIta, &germanItalian}, std::tuple{kIta, kFra, &italianFrench}}) {
        Country(first).GetRelation(Tag(second))->SetSlot(kSlotAlliance, nullptr);
        Country(second).GetRelation(Tag(first))->SetSlot(kSlotAlliance, nullptr);
    }
}

TEST_F(GameStateIntelTest, ForeignUnitsSeeTheirProvinceAndReadTheNeighboursByCodeBreaking)
{
    struct Case
    {
        const char* decryption;
        int fullPass;
        int refresh;
    };
    // Against an encryption of 0.10.
    const Case cases[] = {{"0.05", 2, 2}, {"0.10", 3, 3}, {"0.15", 4, 4}, {"0.20", 4, 4}, {"0.35", 5, 4}};
    SetTechnology(kGer, kTechEncryption, "0.10");
    Station(std::make_unique<CArmy>(), kRiverbend);
    for (const Case& c : cases) {
        SetTechnology(kFra, kTechDecryption, c.decryption);
        State().RecomputeIntel();
        EXPECT_EQ(Level(kRiverbend, kFra), 9) << c.decryption;
        EXPECT_EQ(Level(kMidfield, kFra), c.fullPass) << c.decryption;
        EXPECT_EQ(Level(kOpenSea, kFra), 0) << c.decryption;

        // The level left by the full pass is wiped, so the next check sees only what the refresh
        // of Riverbend writes to its neighbour.
        Province(kMidfield).ResetIntelLevels();
        State().QueueRefresh(kRiverbend);
        State().RefreshQueuedIntel();
        EXPECT_EQ(Level(kMidfield, kFra), c.refresh) << c.decryption;
    }
}

TEST_F(GameStateIntelTest, TheControllersOwnUnitsAddNothing)
{
    SetTechnology(kGer, kTechDecryption, "0.50");
    // Station makes the army French, so its owner is changed to GER, which controls the province.
    // With this much decryption, any reading by the army would have a strong effect.
    Station(std::make_unique<CArmy>(), kWestmark).SetOwner(Tag(kGer));
    State().RecomputeIntel();
    EXPECT_EQ(Level(kRiverbend, kGer), 9);
    EXPECT_EQ(Level(kOpenSea, kGer), 0);
}

TEST_F(GameStateIntelTest, AUnitAtSeaSeesLittleUnlessALandBattleRunsThere)
{
    Station(std::make_unique<CNavy>(), kOpenSea);
    State().SetPlayerCountry(Tag(kFra));
    State().RecomputeIntel();
    // The stored level is only 2, yet the player's display shows the sea province at 9.
    EXPECT_EQ(Level(kOpenSea, kFra), 2);
    EXPECT_EQ(Display(kOpenSea), 9);

    CLandCombat battle;
    Province(kOpenSea).AddCombat(&battle);
    State().RecomputeIntel();
    // The battle is a local object, so it is taken out before it is destroyed; the levels already
    // computed stay for the check below.
    Province(kOpenSea).RemoveCombat(&battle);
    EXPECT_EQ(Level(kOpenSea, kFra), 9);
}

TEST_F(GameStateIntelTest, ListeningStationsHearWithinTheirRadarReach)
{
    CTechStatistics listening;
    ReadFromText(listening, "listening_station = yes");
    Country(kFra).GetTechnologyStatus().AddScaled(listening, CFixedPoint(1));
    SetHolders(kWestmark, kFra, kFra);
    Province(kWestmark).SetBuildingLevel(Building("radar_station"), CFixedPoint(1), true);
    ASSERT_TRUE(Country(kFra).GetRadarProvinces().Contains(kWestmark));
    SetTechnology(kGer, kTechEncryption, "0.10");
    SetTechnology(kFra, kTechDecryption, "0.35");
    // The station and the code-breaking are already good enough here. Only the tiny range keeps
    // the level at 0, and raising it to 100 below gives 4.
    SetMilitaryDefines({{kMilitaryRadarRange, "0.01"}});
    State().RecomputeIntel();
    EXPECT_EQ(Level(kSandreach, kFra), 0);

    SetMilitaryDefines({{kMilitaryRadarRange, "100"}});
    State().RecomputeIntel();
    EXPECT_EQ(Level(kSandreach, kFra), 4);

    // Weaker code-breaking than the other side's codes: one level.
    SetTechnology(kFra, kTechDecryption, "0.05");
    State().RecomputeIntel();
    EXPECT_EQ(Level(kSandreach, kFra), 1);
}

TEST_F(GameStateIntelTest, EachListenerHearsWithItsOwnCodeBreakingFromItsStationsOnTheAir)
{
    CTechStatistics listening;
    ReadFromText(listening, "listening_station = yes");
    struct Listener
    {
        int country;
        int station;
        const char* decryption;
    };
    // FRA is weaker than GER's 0.10 and ITA stronger, with both in reach of Sandreach. Using one
    // listener's value for both would give equal levels instead of 1 and 4.
    for (const Listener& listener : {Listener{kFra, kWestmark, "0.05"}, Listener{kIta, kNorthcape, "0.35"}}) {
        Country(listener.country).GetTechnologyStatus().AddScaled(listening, CFixedPoint(1));
        SetHolders(listener.station, listener.country, listener.country);
        Province(listener.station).SetBuildingLevel(Building("radar_station"), CFixedPoint(1), true);
        SetTechnology(listener.country, kTechDecryption, listener.decryption);
    }
    SetTechnology(kGer, kTechEncryption, "0.10");
    SetMilitaryDefines({{kMilitaryRadarRange, "100"}});
    State().RecomputeIntel();
    EXPECT_EQ(Level(kSandreach, kFra), 1);
    EXPECT_EQ(Level(kSandreach, kIta), 4);

    // A station knocked off the air hears nothing; the other listener still does.
    Province(kNorthcape).SetBuildingLevel(Building("radar_station"), CFixedPoint(), true);
    State().RecomputeIntel();
    EXPECT_EQ(Level(kSandreach, kIta), 0);
    EXPECT_EQ(Level(kSandreach, kFra), 1);
}

TEST_F(GameStateIntelTest, AQueuedFullPassReplacesTheProvinceRefreshes)
{
    Station(std::make_unique<CArmy>(), kRiverbend);
    State().QueueRefresh(kRiverbend);
    // Requested second but handled first. Northcape does not border Riverbend, so GER's 9 there
    // shows that the full pass ran, and the empty queue shows that the earlier request went with
    // it.
    State().QueueRefresh(CCurrentGameState::kRefreshAll);
    State().RefreshQueuedIntel();
    EXPECT_EQ(Level(kRiverbend, kFra), 9);
    EXPECT_EQ(Level(kNorthcape, kGer), 9);
    EXPECT_TRUE(State().GetRefreshQueue().empty());
}

TEST_F(GameStateIntelTest, ACountryIsFriendlyToItselfAlone)
{
    EXPECT_TRUE(State().AreFriendly(Tag(kReb), Tag(kReb)));
    EXPECT_FALSE(State().AreFriendly(Tag(kGer), Tag(kFra)));
    // An empty tag is a friend of nobody, so callers can pass the holder of an unheld province.
    EXPECT_FALSE(State().AreFriendly(Tag(kGer), CCountryTag()));
}

} // namespace
