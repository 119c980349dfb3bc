/*
 * Calls the metaserver application directly to check how it keeps users, games and queued ladder
 * calculators, then checks the log text of statements and the round trip of records. The
 * application tests share the scripted database of the fixture and compare the statements it
 * recorded. The record tests need just the keyword tree: they write an object under a key, read
 * the text into a fresh object and compare the two.
 */
#include "morvanelib/lobby/metaserverapplication.h"

#include <string>

#include "morvanelib/lobby/laddercalculator.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/queryresult.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "tests/lobbyserver/lobbyservertesting.h"
#include "tests/morvanelib/net/commandstream.h"

namespace {

using MetaserverApplicationTest = CLobbyServerTest;

// Name and id are the parts that vary; the id tells two users of the same name apart.
std::unique_ptr<CMetaserverUser> MakeUser(const char* name, int id)
{
    return std::make_unique<CMetaserverUser>(name, CLobbyCredentials::CValue{}, id, 1, 10);
}

TEST_F(MetaserverApplicationTest, TheHandlersFindTheApplicationUnderItsIdentity)
{
    // Compares addresses, so an equal but separate application would not pass.
    EXPECT_EQ(CMetaserverApplication::Get(), application.get());
}

TEST_F(MetaserverApplicationTest, ASecondUserOfALoggedInNameIsDropped)
{
    // The first bob keeps his place and the second is found neither by name nor by id. Names are
    // case-sensitive, so "Bob" counts as another user and the total is 2.
    application->AddUser(MakeUser("bob", 1));
    application->AddUser(MakeUser("bob", 2));
    application->AddUser(MakeUser("Bob", 3));
    EXPECT_EQ(application->FindUser("bob")->GetId(), 1);
    EXPECT_EQ(application->FindUser("Bob")->GetId(), 3);
    EXPECT_EQ(application->FindUserById(2), nullptr);
    EXPECT_EQ(application->GetUserCount(), 2);
}

TEST_F(MetaserverApplicationTest, LoggingOutByAnUnknownIdDoesNothing)
{
    application->AddUser(MakeUser("bob", 1));
    application->LogoutUserById(9);
    EXPECT_TRUE(database.statements.empty());
    application->LogoutUserById(1);
    // The logout runs further clean-up statements, so this looks at the first one alone.
    EXPECT_EQ(database.statements.front(), "UPDATE users SET idletime = 0 WHERE username = \"bob\"");
    EXPECT_EQ(application->FindUser("bob"), nullptr);
    EXPECT_EQ(application->GetUserCount(), 0);
}

TEST_F(MetaserverApplicationTest, AFailedLogoutKeepsTheUser)
{
    application->AddUser(MakeUser("bob", 1));
    // The key must equal the statement to the letter, here without a closing semicolon. The user
    // is removed after this statement has succeeded, so the exception leaves him reachable both by
    // name and by id.
    database.failing["UPDATE users SET idletime = 0 WHERE username = \"bob\""] = 1;
    EXPECT_THROW(application->LogoutUserById(1), CDatabaseException);
    EXPECT_NE(application->FindUser("bob"), nullptr);
    EXPECT_NE(application->FindUserById(1), nullptr);
}

// Games are kept by creator, not by game name, so a creator has one game at a time and the later
// one wins.
TEST_F(MetaserverApplicationTest, ASecondGameOfACreatorReplacesTheFirst)
{
    for (const char* name : {"first", "second"}) {
        auto game = std::make_unique<CMetaserverGame>();
        game->creator = "bob";
        game->name = name;
        application->AddGame(std::move(game));
    }
    EXPECT_EQ(application->GetGames().size(), 1u);
    EXPECT_EQ(application->FindGame("bob")->name, "second");
}

TEST_F(MetaserverApplicationTest, TheUserCleanUpDeletesUnlaunchedGamesAndMovesRunningOnes)
{
    database.Answer("SELECT * FROM created_vellary_games WHERE creator = \"bob\" AND status = \"created\";",
                    {{"4"}, {"5"}});
    application->AddUser(MakeUser("bob", 1));
    // Drops whatever adding the user recorded, as the whole list is compared below.
    database.statements.clear();
    application->LogoutUserById(1);
    // The order of the last three updates matters. RUNNING becomes SAVED before RUNNING_LOBBY
    // becomes RUNNING; the other way round, a game just moved from RUNNING_LOBBY to RUNNING would
    // be caught by the next update and end up SAVED. Each created game is deleted from both
    // tables, id by id.
    const std::vector<CString> expected{
        "UPDATE users SET idletime = 0 WHERE username = \"bob\"",
        "SELECT * FROM created_vellary_games WHERE creator = \"bob\" AND status = \"created\";",
        "DELETE FROM created_vellary_games WHERE id = 4;",
        "DELETE FROM vellary_stored_games WHERE id = 4;",
        "DELETE FROM created_vellary_games WHERE id = 5;",
        "DELETE FROM vellary_stored_games WHERE id = 5;",
        "UPDATE created_vellary_games set status=\"SAVED\" where creator =\"bob\" AND status=\"RUNNING\";",
        "UPDATE created_vellary_games set status=\"RUNNING\" where creator =\"bob\" AND status=\"RUNNING_LOBBY\";",
        "UPDATE created_vellary_games set status=\"SAVED\" where creator =\"bob\" AND status=\"SAVED_LOBBY\";",
    };
    EXPECT_EQ(database.statements, expected);
}

TEST_F(MetaserverApplicationTest, ACalculatorLogsItsWinnerOnceAndJoinsTheQueue)
{
    CArray<int> losers;
    losers.Add(3);
    // Leaves the creation of the calculator as the sole source of log lines, so a winner logged
    // twice would show.
    log.clear();
    application->QueueLadderCalculator(std::make_unique<CLadderCalculator>(-1, losers, CArray<int>()));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Calculator: Creating calculator. Winner is -1\n");
    ASSERT_EQ(application->GetLadderQueue().GetSize(), 1);
    const CLadderCalculator& calculator = *application->GetLadderQueue().GetHeadData();
    EXPECT_EQ(calculator.GetLosers().GetSize(), 1);
    EXPECT_EQ(calculator.GetFirstFactor(), 1.0);
    // This is 0.1 held as a float and widened to double; the double 0.1 would not compare equal.
    EXPECT_EQ(calculator.GetSecondFactor(), 0.10000000149011612);
    EXPECT_EQ(calculator.GetResults().GetSize(), 0);
}

TEST_F(MetaserverApplicationTest, StatementsShowTheirValuesQuotedAndTheirSecretsHidden)
{
    // Values fill the question marks in the order of the calls. A quote inside a text is doubled,
    // so x" OR "1"="1 stays one quoted value, numbers appear bare, and a secret is replaced by ***
    // whatever it holds.
    const CLobbyStatement statement = CLobbyStatement("UPDATE users SET password = ? WHERE username = ? AND id = ?")
                                          .Secret("verifier")
                                          .Text("x\" OR \"1\"=\"1")
                                          .Number(-4);
    EXPECT_EQ(statement.ToLogText(),
              "UPDATE users SET password = \"***\" WHERE username = \"x\"\" OR \"\"1\"\"=\"\"1\" AND id = -4");
    // A new id is not known when the text is made, so it shows as 0.
    EXPECT_EQ(CLobbyStatement("INSERT INTO t VALUES (?)").NewId().ToLogText(), "INSERT INTO t VALUES (0)");
}

// The key around the record is needed because ReadRecord consumes one key before the object. The
// false here and in ReadRecord has to agree, so that the reader expects the form the writer
// produced.
std::string WrittenRecord(CPersistent& record)
{
    return Written(false, [&](CTokenWriter& writer) { writer.WriteObject(kKeywordChannel, record); });
}

void ReadRecord(const std::string& written, CPersistent& record)
{
    std::unique_ptr<CTokenReader> reader = MakeReader(written, false);
    // Moves past the outer key; ReadObject then starts at the value. Hand-written input therefore
    // needs such a key as well.
    reader->NextKey();
    reader->ReadObject(&record);
    EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText();
}

class LobbyRecordTest : public testing::Test
{
protected:
    // Runs before each record test, so that the reader and the writer find their keywords.
    LobbyRecordTest() { InitKeywordTree(); }
};

TEST_F(LobbyRecordTest, AQueryResultReadsBackItsRowsWithoutEmptyOnes)
{
    CQueryResult result;
    CQueryResult::CRow row;
    row.Add("7");
    row.Add("a b");
    result.AddRow(row);
    // The empty row is written away: one of the two rows comes back.
    result.AddRow(CQueryResult::CRow());
    EXPECT_EQ(result.GetCell(0, 1), "a b");
    // Cells and rows outside the result read as empty instead of failing, and an empty cell
    // converts to 0. Callers can thus read a missing row without checking the count first.
    EXPECT_EQ(result.GetCell(3, 0), "");
    EXPECT_EQ(CQueryResult().GetCell(0, 0).ToInt(), 0);
    EXPECT_EQ(result.GetRow(5).GetSize(), 0);

    CQueryResult read;
    ReadRecord(WrittenRecord(result), read);
    ASSERT_EQ(read.GetRowCount(), 1);
    EXPECT_EQ(read.GetCell(0, 1), "a b");
}

// The database may hold a password: it is read, never written back.
TEST_F(LobbyRecordTest, SettingsReadBackWithTheirChannelsAndVersion)
{
    CMetaserverSettings settings;
    // The outer channel key is the one ReadRecord skips; the real channels sit in channellist.
    // Name and address are left out on purpose of the defaults checked at the end.
    ReadRecord("channel={\nchannellist={\nchannel={\nname=\"GENERAL\"\ntype=1\npassword=\"\"\n}\n}\n"
               "game=\"foo\"\nport=2000\nversion={ name=\"Build 7\" executable=3 data=-41 }\n"
               "motd=\"Hello\"\ngame_port=4100\ndatabase=\"postgres:password=hush\"\n}\n",
               settings);
    EXPECT_EQ(settings.GetDatabase(), "postgres:password=hush");
    const std::string written = WrittenRecord(settings);
    EXPECT_EQ(written.find("hush"), std::string::npos) << written;
    CMetaserverSettings read;
    ReadRecord(written, read);
    EXPECT_EQ(read.GetGame(), "foo");
    EXPECT_EQ(read.GetPort(), 2000);
    EXPECT_EQ(read.GetGamePort(), 4100);
    EXPECT_EQ(read.GetMotd(), "Hello");
    EXPECT_EQ(read.GetDatabase(), "");
    EXPECT_EQ(read.GetVersion().GetName(), "Build 7");
    EXPECT_EQ(read.GetVersion().GetExecutableChecksum(), 3);
    EXPECT_EQ(read.GetVersion().GetDataChecksum(), -41);
    // Neither value was in the input, so these are the defaults, and they survive writing and
    // reading.
    EXPECT_EQ(read.GetName(), "metaserver");
    EXPECT_EQ(read.GetAddress(), "localhost");
    ASSERT_EQ(read.GetChannels().size(), 1u);
    EXPECT_EQ(read.GetChannels()[0]->GetName(), "GENERAL");
}

} // namespace
