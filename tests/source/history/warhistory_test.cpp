/*
 * Checks war and diplomatic histories by reading short texts into them and moving them between
 * dates. The countries come from the sample's new game, but the histories are made in the test and
 * run by ExecuteBetween, apart from the database's own. War entries put countries on a side, and
 * the war becomes active and dated once both sides are filled. Diplomatic entries start or end
 * alliances. The result is read from the relations between countries, and each way back must
 * restore what was there before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/history/diplomatichistory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// War and diplomatic histories over the sample's countries in a new game.
class WarHistoryTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        // Replaced after the game has started, so the error lists hold just what the test itself
        // causes.
        m_log = std::make_unique<CLogRecorder>();
    }

    static CDiplomacyStatus& Status(const char* from, const char* to)
    {
        return *LookupCountryTag(from).GetCountry()->GetRelation(LookupCountryTag(to));
    }

    CHeadlessGame m_game;
    std::unique_ptr<CLogRecorder> m_log;
};

TEST_F(WarHistoryTest, SidesJoinForwardAndLeaveBackAndUnknownTagsAreLogged)
{
    // Lives on the stack while countries point to it, so the history is stepped back to its start
    // before the test ends.
    CWar war;
    ReadFromText(war.GetHistory(), "name = \"Test War\" limited_war = yes\n"
                                   "1939.9.1 = { add_attacker = SWE add_defender = NOR add_attacker = ZZZ }");
    EXPECT_THAT(m_log->GetLines(LOG_ERROR), ElementsAre("Unknown countrytag for ZZZ add_attacker in \n"));
    // Beginning at the first-run start takes in the undated name and limited_war as well as the
    // dated sides.
    war.GetHistory().ExecuteBetween(kHistoryFirstRunStart, CKovDate(1939, 9, 2));
    EXPECT_EQ(war.GetName(), "Test War");
    EXPECT_TRUE(war.IsLimited());
    EXPECT_TRUE(war.IsActive());
    EXPECT_EQ(Status("SWE", "NOR").GetWar(), &war);
    // Going back to that same start undoes the undated entries too, which is why the war is no
    // longer limited.
    war.GetHistory().ExecuteBetween(CKovDate(1939, 9, 2), kHistoryFirstRunStart);
    EXPECT_FALSE(war.IsActive());
    EXPECT_FALSE(war.IsLimited());
    EXPECT_FALSE(Status("SWE", "NOR").HasWar());
}

// The entry that gives the war its second side dates it; a later joiner
// leaves the date, and stepping back gives the war its earlier one again.
TEST_F(WarHistoryTest, TheEntryThatStartsTheWarDatesIt)
{
    CWar war;
    const CKovDate earlier(1930, 1, 1);
    // A date of its own, so that restoring it can be told from clearing it.
    war.SetDate(earlier);
    ReadFromText(war.GetHistory(), "1939.9.1 = { add_attacker = SWE }\n1939.9.5 = { add_defender = NOR }\n"
                                   "1939.9.10 = { add_defender = DAN }");
    war.GetHistory().ExecuteBetween(kHistoryFirstRunStart, CKovDate(1939, 9, 2));
    // Sweden stands alone until 9.5, and a war with one side is neither active nor dated.
    EXPECT_FALSE(war.IsActive());
    EXPECT_EQ(war.GetDate(), earlier);
    war.GetHistory().ExecuteBetween(CKovDate(1939, 9, 2), CKovDate(1939, 9, 11));
    EXPECT_TRUE(war.IsDefender(LookupCountryTag("DAN")));
    EXPECT_EQ(war.GetDate(), CKovDate(1939, 9, 5));
    // Undoes just Denmark's entry of 9.10. The war keeps both sides and so its date of 9.5.
    war.GetHistory().ExecuteBetween(CKovDate(1939, 9, 11), CKovDate(1939, 9, 6));
    EXPECT_EQ(war.GetDate(), CKovDate(1939, 9, 5));
    // Crossing 9.5 takes Norway out, which empties the defending side: the war ends and 1930 comes
    // back.
    war.GetHistory().ExecuteBetween(CKovDate(1939, 9, 6), kHistoryFirstRunStart);
    EXPECT_FALSE(war.IsActive());
    EXPECT_EQ(war.GetDate(), earlier);
    EXPECT_THAT(m_log->GetLines(LOG_ERROR), ElementsAre());
}

// A dated block takes only alliances; "cancel" makes it an end.
TEST_F(WarHistoryTest, DatedDiplomaticBlocksStartOrEndAlliancesAndWriteBackAsRead)
{
    CDiplomaticHistory history;
    const std::string text = "1937.1.1 = { alliance = { first = \"SWE\" second = \"NOR\" } }\n"
                             "1938.1.1 = { alliance = { first = \"SWE\" second = \"NOR\" cancel = yes } "
                             "guarantee = { first = \"SWE\" second = \"NOR\" } }";
    const std::string path = ReadFromText(history, text);
    // ReadFromText returns the path it read from, which the message names.
    EXPECT_THAT(m_log->GetLines(LOG_ERROR),
                ElementsAre("Unknown History Command ==>'guarantee'<==  for diplomacy: " + path + "\n"));
    // The refused guarantee makes no entry; the start and the cancelled alliance make one each.
    ASSERT_EQ(history.GetEntryCount(), 2);
    EXPECT_EQ(history.GetDate(), CKovDate(1938, 1, 1));
    history.ExecuteBetween(CKovDate(1936, 1, 1), CKovDate(1937, 6, 1));
    EXPECT_TRUE(Status("NOR", "SWE").HasAlliance());
    history.ExecuteBetween(CKovDate(1937, 6, 1), CKovDate(1938, 6, 1));
    EXPECT_FALSE(Status("NOR", "SWE").HasAlliance());
    // Undoing an end starts the alliance again.
    history.ExecuteBetween(CKovDate(1938, 6, 1), CKovDate(1937, 6, 1));
    EXPECT_TRUE(Status("NOR", "SWE").HasAlliance());
    EXPECT_FALSE(m_game.GetState().GetDiplomacy().GetRelations().GetTailData()->GetFlag()) << "saved as a start";
    const std::string written = WriteToText(history);
    // The search begins at the 1938 block, so the key has to stand there and not in the block of
    // 1937.
    EXPECT_THAT(written.substr(written.find("1938.1.1.0")), HasSubstr("cancel=yes"));
}

// A relation of a diplomacy file with both dates starts at the first and
// ends at the second, and starts again when the history steps back.
TEST_F(WarHistoryTest, ADatedAllianceStartsEndsAndStartsAgainGoingBack)
{
    CDiplomaticHistory history;
    CTempDirectory directory;
    WriteFileBytes(directory / "alliance.txt",
                   "alliance = { first = \"SWE\" second = \"NOR\" start_date = \"1936.1.1\" end_date = \"1938.6.1\" }");
    history.ParseBlock(*OpenDataFile((directory / "alliance.txt").c_str()));
    // One relation with two dates becomes two entries, one for its start and one for its end.
    ASSERT_EQ(history.GetEntryCount(), 2);
    // Each pair of neighbours is one move. The third goes back over the end of 1938.6.1 and
    // revives the alliance; the fourth goes back over 1936.1.1 and removes it.
    const CKovDate dates[] = {CKovDate(1935, 6, 1), CKovDate(1937, 1, 1), CKovDate(1938, 7, 1), CKovDate(1937, 1, 1),
                              CKovDate(1935, 6, 1)};
    const bool allied[] = {false, true, false, true, false};
    // Starts at 1 because a move needs a date before it; the first value of "allied" is not
    // compared.
    for (std::size_t step = 1; step < std::size(dates); ++step) {
        history.ExecuteBetween(dates[step - 1], dates[step]);
        EXPECT_EQ(Status("NOR", "SWE").HasAlliance(), allied[step]) << dates[step].ToString();
    }
    EXPECT_THAT(m_log->GetLines(LOG_ERROR), ElementsAre());
}

} // namespace
