/*
 * Checks how a country joins and leaves factions and how influence and alignment records are paid
 * for and ended. The tests start from the sample game once it has been handed over to play, and
 * lean on what it already holds, such as England and France in the allies or Italy's war on
 * Albania. Refused joins are seen through the error log. Where an expected value depends on a
 * balance number, the test overwrites that define first, so the result can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/game/handedovergame.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Dereferences the lookup at once, so the tag must name a country of the sample game.
CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

CFaction& Faction(const char* name)
{
    return *GetIdeologyDataBase().GetFactionByName(name);
}

class CountryFactionsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        StartHandedOverGame(m_game);
    }

    // Reads a diplomacy group in which one value is replaced; the closing brace is added here to
    // end the text.
    static void SetDiplomacyDefine(int index, const char* value)
    {
        ReadFromText(*GetDefines(), DefinesGroupText("diplomacy", CDefines::kDiplomacyCount, {{index, value}}) + "}");
    }

    // The first country starts influencing the second.
    static void Influence(const char* influencer, const char* target)
    {
        // Nothing here deletes the record after it is handed to the diplomacy. It is initialised
        // before it is added and registered last.
        auto* influence = new CInfluence();
        influence->Init(LookupCountryTag(influencer), LookupCountryTag(target), GetCurrentGameState().GetDate());
        GetCurrentGameState().GetDiplomacy().AddRelation(influence);
        influence->Register();
    }

    // The error lines on joining factions.
    std::vector<std::string> JoinErrors() const
    {
        // The recorder exists before SetUp runs, so lines of the game's start may be in it too;
        // filtering by text keeps the counts to refused joins.
        std::vector<std::string> lines;
        for (const std::string& line : m_log.GetLines(LOG_ERROR)) {
            if (line.find("failed to join faction") != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    CHeadlessGame m_game;
    CLogRecorder m_log;
};

TEST_F(CountryFactionsTest, ANullFactionIsRefusedBeforeMembershipChanges)
{
    CCountry& england = Country("ENG");
    england.JoinFaction(nullptr);
    EXPECT_EQ(england.GetFaction(), &Faction("allies"));
    EXPECT_TRUE(Faction("allies").GetMembers().Contains(england.GetCountryTag()));
    ASSERT_EQ(JoinErrors().size(), 1u);
    // A null pointer is logged as 0 where the faction would stand.
    EXPECT_EQ(JoinErrors()[0], "CCountry: ENG failed to join faction 0 faction\n");
}

TEST_F(CountryFactionsTest, JoiningTheOwnFactionAgainIsLoggedAndChangesNothing)
{
    CCountry& france = Country("FRA");
    france.JoinFaction(&Faction("allies"), true, true);
    EXPECT_EQ(Faction("allies").GetMembers().GetSize(), 2);
    EXPECT_EQ(Faction("allies").GetFactionLeader(), LookupCountryTag("ENG"));
    EXPECT_EQ(JoinErrors().size(), 1u);
}

// Leaving is joining the null faction: no history entry.
TEST_F(CountryFactionsTest, JoiningRecordsHistoryAndLeavingDoesNot)
{
    CCountry& hungary = Country("HUN");
    // Counted beforehand because the country may already have entries; the checks look at the
    // difference.
    const int entries = hungary.GetHistory().GetEntryCount();
    hungary.JoinFaction(&Faction("axis"), true, false);
    EXPECT_EQ(hungary.GetFaction(), &Faction("axis"));
    EXPECT_EQ(Faction("axis").GetMembers().GetTailData(), hungary.GetCountryTag());
    EXPECT_EQ(hungary.GetHistory().GetEntryCount(), entries + 1);
    // The null faction is an object whose IsValid is false. Unlike nullptr it is accepted, and no
    // error is logged.
    hungary.JoinFaction(GetNullFaction(), true, false);
    EXPECT_FALSE(hungary.GetFaction()->IsValid());
    EXPECT_FALSE(Faction("axis").GetMembers().Contains(hungary.GetCountryTag()));
    EXPECT_EQ(hungary.GetHistory().GetEntryCount(), entries + 1);
    EXPECT_TRUE(JoinErrors().empty());
}

// Italy leads the axis once Germany is out; the war on Albania is joined by
// a free country, not by a limited war, not by a subject whose overlord
// stays out.
TEST_F(CountryFactionsTest, JoiningWithWarsTakesTheLeadersUnlimitedWars)
{
    SetDiplomacyDefine(kDiplomacyWardecWarDiplomacyHit, "10");
    Country("GER").JoinFaction(GetNullFaction());
    CWar* italianWar = WarBetween("ITA", "ALB");
    ASSERT_NE(italianWar, nullptr);
    CWar& war = *italianWar;
    ASSERT_EQ(war.GetAttackers().GetHeadData(), LookupCountryTag("ITA"));
    const CFixedPoint before = Country("ALB").GetRelation(LookupCountryTag("HUN"))->GetValue();
    // Ireland is the subject of the three cases: it enters the faction but stays out of the war.
    Country("IRE").JoinFaction(&Faction("axis"), false, true);
    EXPECT_FALSE(war.IsPartOfWar(LookupCountryTag("IRE")));
    war.SetLimited(true);
    Country("ROM").JoinFaction(&Faction("axis"), false, true);
    EXPECT_FALSE(war.IsPartOfWar(LookupCountryTag("ROM")));
    war.SetLimited(false);
    Country("HUN").JoinFaction(&Faction("axis"), false, true);
    EXPECT_TRUE(war.IsAttacker(LookupCountryTag("HUN")));
    // Joining on Italy's side costs Hungary the declared hit with Albania, here exactly the 10 set
    // above.
    EXPECT_EQ(Country("ALB").GetRelation(LookupCountryTag("HUN"))->GetValue(), before - CFixedPoint(10));
}

// Each influence costs the upkeep in turn; one the points cannot pay ends
// and the points start again from 0.
TEST_F(CountryFactionsTest, InfluenceUpkeepEndsWhatThePointsCannotPay)
{
    SetDiplomacyDefine(kDiplomacyInfluenceUpkeep, "1");
    CCountry& germany = Country("GER");
    Influence("GER", "AUS");
    Influence("GER", "BUL");
    CFixedPoint upkeep;
    // The total is returned and also written to the argument. Three influences at 1 each make 3:
    // the two started here and the one on Hungary from the sample game.
    EXPECT_EQ(germany.GetInfluenceUpkeep(upkeep), CFixedPoint(3));
    EXPECT_EQ(upkeep, CFixedPoint(3));
    EXPECT_EQ(Country("FIN").GetInfluenceUpkeep(upkeep), CFixedPoint());
    // The call adds a difference, so passing 1.5 minus the present points leaves exactly 1.5.
    germany.ChangeDiplomaticInfluence(CFixedPoint(1.5f) - germany.GetDiplomaticInfluence());
    // Austria is paid first: 1.5 - 1 leaves 0.5. That cannot pay the next 1, so the influence ends
    // and the points drop to 0, which cannot pay for the last one either.
    germany.ApplyInfluenceUpkeep();
    EXPECT_EQ(germany.GetDiplomaticInfluence(), CFixedPoint());
    EXPECT_TRUE(germany.IsInfluencing(Country("AUS")));
    EXPECT_FALSE(germany.IsInfluencing(Country("BUL")));
    EXPECT_FALSE(germany.IsInfluencing(Country("HUN")));
}

TEST_F(CountryFactionsTest, StoppingEndsTheRecordOnBothSides)
{
    CCountry& austria = Country("AUS");
    const int relations = GetCurrentGameState().GetDiplomacy().GetRelations().GetSize();
    ASSERT_TRUE(austria.GetRelation(LookupCountryTag("ITA"))->IsAligning());
    austria.StopAlign(LookupCountryTag("ITA"));
    EXPECT_FALSE(austria.GetRelation(LookupCountryTag("ITA"))->IsAligning());
    Country("GER").StopInfluence(LookupCountryTag("HUN"));
    EXPECT_FALSE(Country("GER").IsInfluencing(Country("HUN")));
    // One alignment record and one influence record are gone, hence two fewer.
    EXPECT_EQ(GetCurrentGameState().GetDiplomacy().GetRelations().GetSize(), relations - 2);
}

} // namespace
