/*
 * Runs the sample game without a screen and checks its politics as a whole: what a new game takes
 * from the country files, how alignment treats a faction member and a country outside the
 * factions, and where the countries stand after a year. Each test starts a new game first, because
 * the databases and countries it then looks up are global and filled by that start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/alignment.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

class PoliticsSampleTest : public CSampleGameTest
{
protected:
    static CCountry& Country(const char* tag) { return *LookupCountryTag(tag).GetCountry(); }

    // Declared before the game, so it already records while the game is built and is destroyed
    // after it.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(PoliticsSampleTest, ANewGameStartsFromThePoliticsOfTheCountryFiles)
{
    m_game.StartNewGame();
    // A sample file that logs an error while loading fails here, before the counts are compared.
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(GetGovernmentDataBase().GetCount(), 7);
    EXPECT_EQ(GetLawDataBase().GetNumberOfLaws(), 7);
    const CCountry& france = Country("FRA");
    EXPECT_EQ(france.GetGovernment()->GetKey(), "constitutional_democracy");
    EXPECT_EQ(france.GetLastElectionDate(), CKovDate(1932, 5, 1));
    EXPECT_EQ(france.GetLaw(*GetLawDataBase().GetLawGroupByName("conscription_law"))->GetKey(), "two_year_draft");
    const CGovernmentDataBase& governments = GetGovernmentDataBase();
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    // The walk starts at 1, leaving out the entry at index 0, and passes over rebel tags.
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry& country = *GetCountryDataBase().GetCountry(index);
        if (country.GetCountryTag().IsRebelTag())
            continue;
        const CGovernment& government = *country.GetGovernment();
        EXPECT_TRUE(government.IsValid()) << country.GetCountryTag().GetString().GetString();
        const CMinister& head = *country.GetMinister(*positions.GetByName("head_of_state"));
        // The head of state's ideology has to be one of those the country's government lists.
        EXPECT_TRUE(government.HasEntry(head.GetIdeology())) << country.GetCountryTag().GetString().GetString();
    }
    EXPECT_TRUE(governments.GetByName("communist_state")->HasPosition(*positions.GetByName("chief_of_staff")));
}

TEST_F(PoliticsSampleTest, AFactionMemberFeelsNoPullAndTakesItsLeadersPlace)
{
    m_game.StartNewGame();
    const CCountry& france = Country("FRA");
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    // A separate object, not the alignment France holds, so Update below changes no country.
    CAlignment alignment;
    for (int index = 0; index < ideologies.GetGroupCount(); ++index) {
        const CIdeologyGroup& group = *ideologies.GetGroupByIndex(index);
        EXPECT_EQ(alignment.GetRelationsInfluence(group, france), CFixedPoint()) << index;
        EXPECT_EQ(alignment.GetIdeologyInfluence(group, france), CFixedPoint()) << index;
        EXPECT_EQ(alignment.GetProximityInfluence(group, france), CFixedPoint()) << index;
        EXPECT_EQ(alignment.GetRevanchismInfluence(group, france), CFixedPoint()) << index;
        EXPECT_EQ(alignment.GetThreatInfluence(group, france), CFixedPoint()) << index;
        EXPECT_EQ(alignment.GetRepulsionInfluence(group, france), CFixedPoint()) << index;
        EXPECT_EQ(alignment.GetInfluenceInfluence(group, france), CFixedPoint()) << index;
    }
    // For a member, Update takes the leader's place: France ends up exactly where England stands.
    alignment.Update(france);
    EXPECT_EQ(alignment.GetPosition().x, Country("ENG").GetAlignmentCord().x);
    EXPECT_EQ(alignment.GetPosition().y, Country("ENG").GetAlignmentCord().y);

    // Sweden, in none, is drawn to its own camp and pushed from the corners.
    const CCountry& sweden = Country("SWE");
    const CIdeologyGroup& democracy = *ideologies.GetDemocracyGroup();
    EXPECT_EQ(alignment.GetIdeologyInfluence(democracy, sweden), CFixedPoint(1));
    EXPECT_EQ(alignment.GetIdeologyInfluence(*ideologies.GetFascismGroup(), sweden), CFixedPoint());
    EXPECT_GT(alignment.GetRepulsionInfluence(democracy, sweden), CFixedPoint());
    // Update has not run for Sweden, so the position tested is still the one taken from England.
    EXPECT_FALSE(alignment.IsWithinJoinDistance(*ideologies.GetCommunismGroup()->GetFaction()));
}

TEST_F(PoliticsSampleTest, NoCountryLeavesTheTriangleInAGameYear)
{
    m_game.StartNewGame();
    m_game.SetUp(5);
    // The bounds below mean something only if the whole year was played, so an early stop ends the
    // test.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1, 1)));
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry& country = *GetCountryDataBase().GetCountry(index);
        // The side test is multiplied out, so no division is needed: 173 * |x| may not pass 100 *
        // y, with 1 to spare for rounding. At Sweden's start of (2, 30) that is 346 against 3001,
        // well inside; at y = 30 a point would leave the triangle at an x of about 17.3.
        const CAlignmentPoint& point = country.GetAlignmentCord();
        const std::string tag = country.GetCountryTag().GetString().GetString();
        EXPECT_GE(point.y, CFixedPoint()) << tag;
        EXPECT_LE(point.y, CFixedPoint(173)) << tag;
        // The sides run from the apex (0, 0) to (-100, 173) and (100, 173).
        EXPECT_LE(point.x.Abs() * CFixedPoint(173), point.y * CFixedPoint(100) + CFixedPoint(1)) << tag;
    }
    // Sweden, in no faction, drifted from its start at (2, 30).
    EXPECT_NE(Country("SWE").GetAlignmentCord().y, CFixedPoint(30));
    // France's term of 48 months, counted from the first day, runs on.
    EXPECT_EQ(Country("FRA").GetLastElectionDate(), CKovDate(1936, 1, 1));
}

} // namespace
