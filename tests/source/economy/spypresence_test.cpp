/*
 * Tests a country's spy presence in another country or at home: which missions it may take, how
 * its level is bounded, and what its missions do. The first tests use bare records with two
 * made-up tags and need no game. The others run on the sample game through SpyGameTest, whose
 * helpers store spies in a country's record, run counter-espionage for England day by day and read
 * the levels back. Hunts draw from the global random generator, so its draw count shows whether a
 * network was considered at all.
 */
#include "source/economy/spypresence.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/random.h"
#include "source/country/country.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/game/samplegame.h"

namespace {

const CCountryTag kA("AAA", 1);
const CCountryTag kB("BBB", 2);

// Levels are in thousandths as well: Raw(999) is just short of one spy and Raw(1500) is one and a
// half.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Each mission is asked once with the same tag twice, which is at home, and once with two
// different tags. Numbers outside the range, SPYMISSION_MAX and -1, pass here in both places; it
// is CanChangeMission that refuses them, as the test of the fresh record shows.
TEST(SpyPresenceTest, MissionsAreAllowedAtHomeAbroadOrAnywhere)
{
    struct Case
    {
        int mission;
        bool home;
        bool abroad;
    };
    const Case cases[] = {
        {SPYMISSION_NONE, false, true},
        {SPYMISSION_COUNTER_ESPIONAGE, true, true},
        {SPYMISSION_MILITARY, false, true},
        {SPYMISSION_BOOST_RULING_PARTY, true, true},
        {SPYMISSION_BOOST_OUR_PARTY, false, true},
        {SPYMISSION_LOWER_NEUTRALITY, true, false},
        {SPYMISSION_RAISE_NATIONAL_UNITY, true, false},
        {SPYMISSION_MAX, true, true},
        {-1, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSpyPresence::MissionAllowed(c.mission, kA, kA), c.home) << c.mission;
        EXPECT_EQ(CSpyPresence::MissionAllowed(c.mission, kA, kB), c.abroad) << c.mission;
    }
}

// 0.4 less 1 stops at zero and 8 plus 5 stops at ten, so callers may add any step without checking
// first.
TEST(SpyPresenceTest, LevelsStayBetweenNoneAndTen)
{
    CSpyPresence presence(kB, kA);
    presence.SetLevel(Raw(400));
    presence.AddLevel(CFixedPoint(-1));
    EXPECT_EQ(presence.GetLevel(), CFixedPoint());
    presence.SetLevel(CFixedPoint(8));
    presence.AddLevel(CFixedPoint(5));
    EXPECT_EQ(presence.GetLevel(), CFixedPoint(10));
    presence.SetLevel(CFixedPoint(5));
    // The ratio is the level over ten, less the argument: 5 / 10 - 0.1 = 0.4.
    EXPECT_EQ(presence.GetEffectiveRatio(Raw(100)), Raw(400));
    EXPECT_EQ(presence.GetEffectiveRatio(CFixedPoint()), Raw(500));
}

// A fresh record takes any mission that is allowed for its pair; no other.
TEST(SpyPresenceTest, AFreshRecordTakesAnyAllowedMission)
{
    // No date was set on this record, so the change delay does not hold it back and only the
    // mission and the pair of tags decide.
    const CSpyPresence abroad(kB, kA);
    const CKovDate today(1936, 1, 1);
    EXPECT_TRUE(abroad.CanChangeMission(SPYMISSION_MILITARY, today));
    EXPECT_FALSE(abroad.CanChangeMission(SPYMISSION_LOWER_NEUTRALITY, today));
    EXPECT_FALSE(abroad.CanChangeMission(SPYMISSION_MAX, today));
    EXPECT_FALSE(abroad.CanChangeMission(-1, today));
    EXPECT_TRUE(CSpyPresence(kA, kA).CanChangeMission(SPYMISSION_LOWER_NEUTRALITY, today));
}

// Spies of the sample game's countries; its defines give a change delay of
// 30 days and a detection chance of 0.300.
class SpyGameTest : public CSampleGameTest
{
protected:
    // The order matters: the base class loads the sample, InitNewGame prepares the state, and only
    // then are land and faction members added to the countries.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_state.InitNewGame();
        // Only countries with land take part in the hunt.
        const char* owners[] = {"ENG", "FRA", "GER", "SOV", "SWE", "POL"};
        for (const char* owner : owners)
            Country(owner).AddOwnedProvince(1);
        // Allies of one faction do not hunt each other's spies.
        CFaction* allies = GetIdeologyDataBase().GetFactionByName("allies");
        Country("ENG").JoinFaction(allies);
        Country("FRA").JoinFaction(allies);
    }

    static CCountry& Country(const char* letters) { return *LookupCountryTag(letters).GetCountry(); }

    // Changes a copy of the record and stores it back, since setting the copy alone would leave
    // the country's own record as it was. The record for the target has to exist already, as the
    // pointer is not checked.
    static void SetSpies(const char* owner, const char* target, CFixedPoint level, int mission)
    {
        CSpyPresence presence = *Country(owner).GetSpyPresence(LookupCountryTag(target));
        presence.SetLevel(level);
        presence.SetMission(mission);
        Country(owner).SetSpyPresence(presence);
    }

    static CFixedPoint Level(const char* owner, const char* target)
    {
        return Country(owner).GetSpyPresence(LookupCountryTag(target))->GetLevel();
    }

    // Each pass stands for one day of England's counter-espionage at home. The game clock does not
    // move, so nothing else of a day happens between the hunts.
    static void Hunt(int days)
    {
        const CCountryTag eng = LookupCountryTag("ENG");
        for (int day = 0; day < days; ++day)
            Country("ENG").GetSpyPresence(eng)->RunCounterEspionage(eng, eng);
    }

    CCurrentGameState& m_state = GetCurrentGameState();
};

// The delay of 30 days from 1 January ends on 31 January, and the change is still refused at that
// very moment; it is allowed only once the date is past it.
TEST_F(SpyGameTest, AMissionChangesOnlyOnceTheDelayHasPassed)
{
    CSpyPresence presence(LookupCountryTag("GER"), LookupCountryTag("ENG"));
    presence.SetDate(CKovDate(1936, 1, 1));
    EXPECT_FALSE(presence.CanChangeMission(SPYMISSION_TECH, CKovDate(1936, 1, 31)));
    EXPECT_TRUE(presence.CanChangeMission(SPYMISSION_TECH, CKovDate(1936, 1, 31, 1)));
}

TEST_F(SpyGameTest, CounterEspionageFindsOnlyNetworksOfAWholeSpyOrMore)
{
    SetSpies("ENG", "ENG", CFixedPoint(10), SPYMISSION_COUNTER_ESPIONAGE);
    SetSpies("GER", "ENG", Raw(999), SPYMISSION_MILITARY);
    SetSpies("FRA", "ENG", CFixedPoint(3), SPYMISSION_MILITARY);
    // An unchanged draw count proves more than unchanged levels would: the networks were passed
    // over before any roll, not merely missed by the dice.
    const int draws = GetGlobalRandomCount();
    Hunt(20);
    EXPECT_EQ(GetGlobalRandomCount(), draws) << "GER is too small to be hunted, FRA is an ally";
    EXPECT_EQ(Level("FRA", "ENG"), CFixedPoint(3));

    SetSpies("GER", "ENG", Raw(1500), SPYMISSION_MILITARY);
    // Hunts until the first catch, with a limit of 500 days so that the loop ends even if nothing
    // is ever caught.
    for (int day = 0; day < 500 && Level("GER", "ENG") == Raw(1500); ++day)
        Hunt(1);
    // A catch takes one whole spy, 1.5 - 1 = 0.5. What is left is under one spy, so the hunts that
    // follow draw nothing more.
    EXPECT_EQ(Level("GER", "ENG"), Raw(500));
    EXPECT_EQ(Country("ENG").GetSpiesCaught(), 1);
    const int after = GetGlobalRandomCount();
    Hunt(20);
    EXPECT_EQ(GetGlobalRandomCount(), after);
}

TEST_F(SpyGameTest, SeededHuntsDrawAlike)
{
    // Resets all that the trace depends on, the seed as well as every level, because the first run
    // has already worn the networks down. The draw count is part of the trace, so it too has to
    // start alike in both runs.
    const auto run = [this] {
        SetGlobalRandomSeed(77);
        ResyncGlobalRandom();
        SetSpies("ENG", "ENG", CFixedPoint(10), SPYMISSION_COUNTER_ESPIONAGE);
        const char* spies[] = {"GER", "SOV", "SWE", "POL"};
        for (const char* spy : spies)
            SetSpies(spy, "ENG", CFixedPoint(4), SPYMISSION_POLITICAL);
        std::vector<int> trace;
        for (int day = 0; day < 40; ++day) {
            Hunt(1);
            trace.push_back(GetGlobalRandomCount());
            for (const char* spy : spies)
                trace.push_back(Level(spy, "ENG").GetRaw());
        }
        return trace;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(run(), first);
    // Each day adds five entries, the draw count and four levels, so the fifth from the end is the
    // count on the last day. It must be above zero, or two runs without any draw would also
    // compare equal.
    EXPECT_GT(first[first.size() - 5], 0);
}

TEST_F(SpyGameTest, PartyMissionsRaiseOrganisationForTheSpyCause)
{
    const CCountryTag ger = LookupCountryTag("GER");
    const CCountryTag sov = LookupCountryTag("SOV");
    // The presence is a copy and is run directly, while organisation refers to Germany's own data,
    // so the effect of a mission can be read from it at once.
    CSpyPresence presence = *Country("SOV").GetSpyPresence(ger);
    presence.SetLevel(CFixedPoint(4));
    presence.SetMission(SPYMISSION_BOOST_OUR_PARTY);
    const CIdeology& stalinist = *GetIdeologyDataBase().GetIdeologyByName("stalinist");
    const CIdeology& ruling = *GetIdeologyDataBase().GetIdeologyByName("national_socialist");
    const CIdeologyData& organisation = Country("GER").AccessIdeologyOrganization();
    const CFixedPoint stalinistBefore = organisation.GetValue(stalinist);
    const CFixedPoint rulingBefore = organisation.GetValue(ruling);
    presence.RunDailyMission(sov, ger);
    // SPY_PARTY_ORGANIZATION_BOOST 0.25 × 4 spies.
    EXPECT_EQ(organisation.GetValue(stalinist), stalinistBefore + CFixedPoint(1));
    EXPECT_EQ(organisation.GetCause(stalinist, kCauseSpies), CFixedPoint(1));

    presence.SetMission(SPYMISSION_BOOST_RULING_PARTY);
    presence.RunDailyMission(sov, ger);
    // The starting value was read before both missions, so a rise of exactly 1 also shows that the
    // first mission left the ruling party's organisation alone.
    EXPECT_EQ(organisation.GetValue(ruling), rulingBefore + CFixedPoint(1));
}

// The military mission has no modifier, so applying it changes nothing. Disrupting research gives
// -0.020 for each level, which at level 2 makes -0.040.
TEST_F(SpyGameTest, ModifierMissionsAddTheirModifierScaledByTheLevel)
{
    CSpyPresence presence(LookupCountryTag("GER"), LookupCountryTag("ENG"));
    presence.SetLevel(CFixedPoint(2));
    presence.SetMission(SPYMISSION_MILITARY);
    CModifier national;
    presence.ApplyMissionModifier(national);
    EXPECT_EQ(presence.GetMissionModifier(), nullptr);

    presence.SetMission(SPYMISSION_DISRUPT_RESEARCH);
    presence.ApplyMissionModifier(national);
    EXPECT_EQ(national.GetValue(kModifierResearchEfficiency), Raw(-40));
    // Both missions were applied to the same modifier, so a single source confirms that the
    // military one left no entry behind.
    EXPECT_EQ(national.GetSources().GetSize(), 1);
}

} // namespace
