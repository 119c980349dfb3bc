/*
 * Checks leaders read from the history folder and from country histories: how they are numbered,
 * how their dated entries change them as the history moves, and how a trait entry is written. Most
 * tests replace the leaders folder with a small file first, since StartNewGame is what reads it.
 * Numbers come from one counter that must stay above the highest leader loaded, also after a save
 * that doesn't hold it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/history/historydatabase.h"
#include "source/history/leaderhistory.h"
#include "source/units/leader.h"
#include "source/units/trait.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace
{

const CKovDate kStart(1936, 1, 1);

class LeaderHistoryTest : public CSampleGameTest
{
protected:
    static CCountry& Country(const char* letters) { return *LookupCountryTag(letters).GetCountry(); }

    // Filters by a part of the message, so a test can count one kind of error among others.
    std::vector<std::string> ErrorsAbout(const char* text) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_log.GetLines(LOG_ERROR)) {
            if (line.find(text) != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(LeaderHistoryTest, TheSampleLeadersTakeTheirRanksWithTheDateAndGiveThemBack)
{
    m_game.StartNewGame();
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), IsEmpty());
    EXPECT_THAT(m_log.GetLines(LOG_SETUP), Contains("History loaded for #history/leaders/GER.txt leaders = 8\n"));
    ASSERT_EQ(Country("GER").GetLeaders().GetSize(), 8);
    CLeader* rundstedt = FindLeader(1);
    ASSERT_NE(rundstedt, nullptr);
    EXPECT_EQ(rundstedt->GetCountryTag(), LookupCountryTag("GER"));
    // The rank reached by 1936. The move to 1941 raises it to 4, and the way back must return to
    // 2, not to 0.
    EXPECT_EQ(rundstedt->GetRank(), 2);
    EXPECT_EQ(FindLeader(11)->GetRank(), 0);
    EXPECT_GE(GetNextLeaderId(), 43);

    GetHistoryDataBase().Execute(kStart, CKovDate(1941, 1, 1));
    EXPECT_EQ(rundstedt->GetRank(), 4);
    EXPECT_EQ(FindLeader(11)->GetRank(), 3);
    GetHistoryDataBase().Execute(CKovDate(1941, 1, 1), kStart);
    EXPECT_EQ(rundstedt->GetRank(), 2);
    EXPECT_EQ(FindLeader(11)->GetRank(), 0);
}

TEST_F(LeaderHistoryTest, LeaderNumbersGoOnAfterTheHighestAndBadOnesAreSkipped)
{
    std::filesystem::remove_all("history/leaders");
    // Leaders 5 and 12 are kept. The numbers 0, -3 and 2147483647 are refused; the last is the
    // largest 32-bit int, which leaves no next number. Leader 7 has a usable number but no known
    // country. The highest one kept is 12, so the counter goes to 13.
    WriteGameFile("history/leaders/test.txt",
                  "5 = { country = GER name = \"A\" history = { 1936.1.1 = { rank = 1 } } }\n"
                  "12 = { country = FRA name = \"B\" }\n"
                  "0 = { country = GER name = \"Zero\" }\n"
                  "-3 = { country = GER name = \"Below\" }\n"
                  "2147483647 = { country = GER name = \"Last\" }\n"
                  "7 = { country = XXX name = \"Nowhere\" }\n");
    m_game.StartNewGame();
    EXPECT_EQ(GetNextLeaderId(), 13);
    ASSERT_NE(FindLeader(5), nullptr);
    EXPECT_EQ(FindLeader(5)->GetRank(), 1);
    EXPECT_EQ(Country("FRA").GetLeaders().GetSize(), 1);
    EXPECT_EQ(Country("GER").GetLeaders().GetSize(), 1);
    EXPECT_EQ(ErrorsAbout("Bad leader number").size(), 3u);
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), Contains(HasSubstr("Leader 7 has no known country")));
    // The count is of the leaders kept, 2 of the 6 in the file.
    EXPECT_THAT(m_log.GetLines(LOG_SETUP), Contains("History loaded for #history/leaders/test.txt leaders = 2\n"));
}

// The history's leaders stay through a load: a save without the leader
// counter numbers on after them, not after the game played before it.
TEST_F(LeaderHistoryTest, ASaveWithoutTheLeaderCounterNumbersOnAfterItsLeaders)
{
    std::filesystem::remove_all("history/leaders");
    WriteGameFile("history/leaders/test.txt",
                  "5 = { country = GER name = \"A\" }\n"
                  "12 = { country = FRA name = \"B\" }\n");
    m_game.StartNewGame();
    WriteSaveGame(m_game.GetState(), "saved.brel");
    std::string saved = ReadGameFile("saved.brel");
    // The leading line break ties the match to a whole line, so a longer key that ends in "leader"
    // is not hit. The save ends its lines with both characters.
    const size_t line = saved.find("\nleader=13\r\n");
    ASSERT_NE(line, std::string::npos);
    // Skips that leading break and removes 11 characters: the nine of "leader=13" and the two of
    // its line end.
    WriteGameFile("without.brel", saved.erase(line + 1, 11));
    // Plays the part of a longer game before the load. The result must be 13, one after leader 12,
    // and owe nothing to 900.
    SetNextLeaderId(900);

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("without.brel"));
    EXPECT_EQ(GetNextLeaderId(), 13);
}

// The countries are read before the leaders folder: a leader a country's
// history gives no number is numbered after the folder's, which would
// otherwise shadow it.
TEST_F(LeaderHistoryTest, ACountryLeaderWithoutANumberTakesNoneOfTheFolders)
{
    std::filesystem::remove_all("history/leaders");
    WriteGameFile("history/leaders/test.txt", "1 = { country = GER name = \"Filed\" }\n"
                                              "2 = { country = FRA name = \"Second\" }\n");
    const std::string germany = "history/countries/GER - Germany.txt";
    // Appended to the real country file, with a date after the start: the leader exists and has a
    // number from the beginning, but becomes active once the history passes 1936.2.1.
    WriteGameFile(germany, ReadGameFile(germany) + "1936.2.1 = { leader = { name = \"Unnumbered\" type = land } }\n");
    m_game.StartNewGame();
    EXPECT_THAT(m_log.GetLines(LOG_ERROR), IsEmpty());
    ASSERT_NE(FindLeader(1), nullptr);
    EXPECT_EQ(FindLeader(1)->GetName(), "Filed");
    EXPECT_EQ(FindLeader(2)->GetName(), "Second");
    // The folder holds 1 and 2, so the country's leader gets 3 and the counter stands at 4. Had he
    // been numbered while the country was read, he could have taken 1.
    CLeader* unnumbered = FindLeader(3);
    ASSERT_NE(unnumbered, nullptr);
    EXPECT_EQ(unnumbered->GetName(), "Unnumbered");
    EXPECT_EQ(unnumbered->GetCountryTag(), LookupCountryTag("GER"));
    EXPECT_EQ(GetNextLeaderId(), 4);

    GetHistoryDataBase().Execute(kStart, CKovDate(1936, 3, 1));
    EXPECT_TRUE(Country("GER").GetActiveLeaders().Contains(unnumbered));
}

TEST_F(LeaderHistoryTest, UnknownKeysAndTraitsMakeNoEntryAndSkillIsOnlyKept)
{
    std::filesystem::remove_all("history/leaders");
    // Five keys give three entries. The unknown "medal" is skipped with its whole block, so its
    // rank of 9 doesn't count, and the unknown trait adds nothing; rank, skill and loyalty remain.
    WriteGameFile("history/leaders/test.txt",
                  "5 = { country = GER skill = 2 history = {\n"
                  "  1937.1.1 = { medal = { rank = 9 } add_trait = nobody rank = 3 skill = 5 loyalty = 0.5 }\n"
                  "} }\n");
    m_game.StartNewGame();
    CLeader& leader = *FindLeader(5);
    EXPECT_EQ(leader.GetHistory().GetEntryCount(), 3);
    GetHistoryDataBase().Execute(kStart, CKovDate(1938, 1, 1));
    EXPECT_EQ(leader.GetRank(), 3);
    // The skill entry is kept but not applied: the leader stays at 2 from his own block, not 5.
    EXPECT_EQ(leader.GetSkill(), 2);
    // The raw value counts thousandths, so 0.5 is 500.
    EXPECT_EQ(leader.GetLoyalty().GetRaw(), 500);
    GetHistoryDataBase().Execute(CKovDate(1938, 1, 1), kStart);
    EXPECT_EQ(leader.GetRank(), 0);
    EXPECT_EQ(leader.GetLoyalty().GetRaw(), 0);
    // Going back takes the rank away but leaves the date of the promotion.
    EXPECT_EQ(leader.GetPromotionDate().ToString(), CKovDate(1937, 1, 1).ToString());
}

// A trait entry is written as it is read: by the trait's key, not by its
// name in the player's language.
TEST_F(LeaderHistoryTest, ATraitEntryIsWrittenByItsKey)
{
    m_game.StartNewGame();
    const CTrait* trait = GetTraitDataBase().GetTrait("logistics_wizard");
    ASSERT_NE(trait, nullptr);
    // If key and name were equal, the checks below could not tell which of them was written.
    ASSERT_NE(trait->GetName(), trait->GetKey());
    // The entry is written and not executed, so it needs no leader here.
    CAddTraitEntry entry(nullptr, trait);
    const std::string text = WriteToText(entry);
    EXPECT_THAT(text, HasSubstr("logistics_wizard"));
    EXPECT_THAT(text, Not(HasSubstr(trait->GetName().GetString())));
}

} // namespace
