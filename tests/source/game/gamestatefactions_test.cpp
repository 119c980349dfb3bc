/*
 * Follows faction membership and victory points through a new game built from the sample scenario.
 * Membership is checked as the history sets it up, then written to a text block, cleared and read
 * back, with faulty entries added to see them logged and skipped. Points are checked by running
 * the hourly updates by hand and comparing the totals with sums worked out separately from each
 * province's controller. Factions, countries and provinces belong to global databases, so the
 * helpers look them up by name and the tests change them in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace {

// The sample game's factions in a new game, which runs the scenario history.
class GameStateFactionsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    static CFaction& Faction(const char* tag) { return *GetIdeologyDataBase().GetFactionByName(tag); }

    static CCountry* Country(const char* letters) { return LookupCountryTag(letters).GetCountry(); }

    // Tags are joined in list order with a space after each, as in "ENG FRA ", so a comparison
    // also checks the order of members.
    static std::string Members(const CFaction& faction)
    {
        std::string letters;
        for (const auto* node = faction.GetMembers().GetHead(); node; node = node->next)
            letters += std::string(node->value.GetLetters()) + " ";
        return letters;
    }

    static std::string SavedFactions()
    {
        // The buffer outlives the inner scope, which ends the writer before the bytes are copied
        // into the string.
        CByteBuffer buffer;
        {
            CTokenWriter writer(new CMemoryFile(&buffer, true, 1));
            writer.WriteKey(kKeywordFaction);
            writer.BeginBlock();
            WriteFactions(writer);
            writer.EndBlock();
        }
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
    }

    // The text goes through a real file so that it is read by the same data file route as other
    // game files.
    void ReadSaved(const std::string& text)
    {
        WriteFileBytes("./factions.txt", text);
        m_state.Read(*OpenDataFile("factions.txt"));
    }

    CHeadlessGame m_game;
    CCurrentGameState& m_state = GetCurrentGameState();
};

TEST_F(GameStateFactionsTest, ANewGameTakesItsFactionsFromTheScenarioHistory)
{
    EXPECT_EQ(Members(Faction("allies")), "ENG FRA ");
    EXPECT_EQ(Members(Faction("axis")), "GER ITA ");
    EXPECT_EQ(Members(Faction("comintern")), "SOV ");
    EXPECT_EQ(Country("FRA")->GetFaction(), &Faction("allies"));
    EXPECT_EQ(Country("SWE")->GetFaction(), GetNullFaction());
    EXPECT_EQ(GetIdeologyDataBase().GetFascismGroup()->GetFaction(), &Faction("axis"));
    EXPECT_EQ(Country("GER")->GetRulingIdeology(), GetIdeologyDataBase().GetIdeologyByName("national_socialist"));
}

TEST_F(GameStateFactionsTest, TheFactionBlockRoundTripsInMemberOrder)
{
    // Leaving and rejoining moves ENG behind FRA. The saved order then differs from the
    // scenario's, so a reader that fell back on the history would be noticed.
    Country("ENG")->LeaveFaction();
    Country("ENG")->JoinFaction(&Faction("allies"));
    const std::string saved = SavedFactions();
    EXPECT_NE(saved.find("allies={"), std::string::npos) << saved;

    CLogRecorder log;
    // Members must be cleared first, or those still in place would hide a block that was not read.
    ClearFactionMembers();
    // The added block names an unknown faction and an unknown country. Each gives one error, GER
    // stays in the axis, and the second "allies" entry does not remove the members read from the
    // first.
    ReadSaved(saved + "faction = { nobloc = { country = GER } allies = { country = XYZ } }\n");
    EXPECT_EQ(Members(Faction("allies")), "FRA ENG ");
    // FRA leads because it is now the first member.
    EXPECT_EQ(Faction("allies").GetFactionLeader(), LookupCountryTag("FRA"));
    EXPECT_EQ(Members(Faction("axis")), "GER ITA ");
    EXPECT_EQ(SavedFactions(), saved);
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("saved faction 'nobloc' is unknown"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("faction 'allies' names no country 'XYZ'"), std::string::npos) << errors[1];
}

TEST_F(GameStateFactionsTest, EachHourAFactionAndACountryHoldThePointsTheyControl)
{
    const char* controllers[] = {"ENG", "FRA", "GER", "SWE"};
    // Provinces 1 to 4 get 10, 20, 30 and 40 points, so the allies hold at least 10 + 20 = 30 and
    // SWE at least 40. The later checks use "at least" because other provinces may add to these
    // sums.
    for (int id = 1; id <= 4; ++id) {
        CProvince* province = m_state.GetProvince(id);
        province->SetController(LookupCountryTag(controllers[id - 1]), m_state.GetDate(), false, false);
        province->SetVictoryPoints(id * 10);
    }
    // A stale value that the hourly clearing has to remove; if it stayed, the allies' total would
    // be 999 too high.
    Faction("allies").SetProgress(CFixedPoint(999));
    // Two rounds show that the totals are rebuilt each hour: without clearing, they would come out
    // doubled. Clearing comes first, then the countries, then the provinces that add their points.
    for (int hour = 0; hour < 2; ++hour) {
        ClearFactionProgress();
        for (int index = 0; index < m_state.GetNumCountries(); ++index)
            m_state.GetCountryByIndex(index)->HourlyUpdate();
        for (int id = 0; id < m_state.GetNumProvinces(); ++id) {
            if (CProvince* province = m_state.GetProvince(id))
                province->HourlyUpdate();
        }
    }
    CFixedPoint expected[3];
    CFixedPoint unaligned;
    CFixedPoint swedish;
    for (int id = 0; id < m_state.GetNumProvinces(); ++id) {
        const CProvince* province = m_state.GetProvince(id);
        if (!province)
            continue;
        const CCountry* controller = CountryOf(province->GetController());
        // A province without a controlling country counts for the null faction, so its points
        // still enter the overall total.
        const CFaction* faction = controller ? controller->GetFaction() : GetNullFaction();
        const CFixedPoint points(province->GetVictoryPoints());
        // Sweden's points are summed on their own and again below among the unaligned, since SWE
        // belongs to the null faction.
        if (province->GetController() == LookupCountryTag("SWE"))
            swedish += points;
        if (faction == &Faction("allies"))
            expected[0] += points;
        else if (faction == &Faction("axis"))
            expected[1] += points;
        else if (faction == &Faction("comintern"))
            expected[2] += points;
        else
            unaligned += points;
    }
    EXPECT_GE(expected[0], CFixedPoint(30));
    EXPECT_GE(swedish, CFixedPoint(40));
    EXPECT_EQ(Country("SWE")->GetProvinceVictoryPoints(), swedish);
    EXPECT_EQ(Faction("allies").GetProgress(), expected[0]);
    EXPECT_EQ(Faction("axis").GetProgress(), expected[1]);
    EXPECT_EQ(Faction("comintern").GetProgress(), expected[2]);
    EXPECT_EQ(GetNullFaction()->GetProgress(), unaligned);
    // The percentage without an argument must use the points of all factions as its total, the
    // null faction's included.
    EXPECT_EQ(Faction("allies").GetProgressPercent(),
              Faction("allies").GetProgressPercent(expected[0] + expected[1] + expected[2] + unaligned));
}

} // namespace
