/*
 * Tests the quick start from both of its entrances. The switches of a command line are parsed into
 * a CQuickStart, and for multiplayer that becomes a CLaunchRecord; these tests need no front end.
 * The buttons of the panel are clicked in a running front end, where a row sets the date, the
 * player, the country and the automated areas directly in the game state and posts only the random
 * seed as a command. The last fixture changes the game files so that all four rows can be started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/version.h"
#include "source/frontend/quickstart.h"
#include "source/frontend/startswitches.h"
#include "source/game/controlcommands.h"
#include "source/game/ingamelobby.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/frontend/gamesetuptest.h"

namespace
{

TEST(QuickStartTest, TheSwitchesOfTheCommandLineChooseTheGame)
{
    const CQuickStart country = ParseQuickStart("morvane -start GER -seed 7");
    EXPECT_TRUE(country.requested);
    EXPECT_EQ(country.country, CString("GER"));
    EXPECT_TRUE(country.seeded);
    EXPECT_EQ(country.seed, 7);

    // The word after "-start" is another switch here, so it is not taken for a country. A start is
    // still requested, with the country left empty.
    const CQuickStart bookmark = ParseQuickStart("morvane -start -seed 3");
    EXPECT_TRUE(bookmark.requested);
    EXPECT_TRUE(bookmark.country.IsEmpty());

    const CQuickStart load = ParseQuickStart("morvane -load autosave");
    EXPECT_TRUE(load.requested);
    EXPECT_EQ(load.load, CString("autosave"));
    EXPECT_FALSE(load.seeded);

    EXPECT_FALSE(ParseQuickStart("morvane -mod x").requested);
}

TEST(QuickStartTest, HostAndJoinNameThePlayersAndTheLobbysSession)
{
    // The names after "-host" run up to the next switch, and the first of them is the local
    // player: Anna here, with Bert as the other expected player.
    const CQuickStart host = ParseQuickStart("morvane -host Anna Bert -start GER");
    EXPECT_TRUE(host.requested);
    EXPECT_EQ(host.hostPlayers, (std::vector<CString>{"Anna", "Bert"}));
    EXPECT_EQ(host.country, CString("GER"));
    EXPECT_EQ(host.GetLocalPlayerName(), CString("Anna"));
    const CLaunchRecord hosting = MakeQuickStartLaunch(host, CVersion("test"));
    EXPECT_EQ(hosting.playerName, CString("Anna"));
    EXPECT_EQ(hosting.configuration.GetBasicType(), kSessionModeServer);
    EXPECT_EQ(hosting.configuration.GetType(), CIngameLobby::kSessionType);
    EXPECT_EQ(hosting.configuration.GetPort(), CIngameLobby::kPort);
    EXPECT_EQ(hosting.lobbyPort, CIngameLobby::kPort);
    // The host's own country, GER, is not put in the launch record, unlike that of a joining
    // player below.
    EXPECT_TRUE(hosting.country.IsEmpty());

    const CQuickStart join = ParseQuickStart("morvane -join 127.0.0.1 -name Bert");
    EXPECT_TRUE(join.requested);
    EXPECT_TRUE(join.IsJoining());
    EXPECT_EQ(join.GetLocalPlayerName(), CString("Bert"));
    const CLaunchRecord joining = MakeQuickStartLaunch(join, CVersion("test"));
    EXPECT_EQ(joining.configuration.GetStringAddress(), CString("127.0.0.1"));
    EXPECT_EQ(joining.configuration.GetBasicType(), kSessionModeClient);

    // The joining player's country waits for the lobby, on the moved port.
    const CLaunchRecord moved =
        MakeQuickStartLaunch(ParseQuickStart("morvane -join 127.0.0.1 -name Bert -start FRA -port 4000"),
                             CVersion("test"));
    EXPECT_EQ(moved.lobbyPort, 4000);
    EXPECT_EQ(moved.configuration.GetPort(), 4000);
    EXPECT_EQ(moved.country, CString("FRA"));
    // Port 0 is not a valid port, so the lobby keeps its own.
    EXPECT_EQ(ParseQuickStart("morvane -host Anna -port 0").lobbyPort, CIngameLobby::kPort);

    EXPECT_FALSE(ParseQuickStart("morvane -start").IsMultiplayer());
    // Without "-host" or "-name" the local player gets a fixed name.
    EXPECT_EQ(ParseQuickStart("morvane -start").GetLocalPlayerName(), CString("Player"));
}

} // namespace

namespace
{

// The sample has neither the USA nor Japan: each row is tried on France,
// which it has.
class QuickStartPanelTest : public GameSetupTest
{
protected:
    // Looks the panel up by name on each call. The result is null if the root has no such window
    // or it is not a CFixedWindow.
    CFixedWindow* Panel() const
    {
        return dynamic_cast<CFixedWindow*>(m_frontEnd->GetRootWindow()->GetWindow("easymode_panel"));
    }
};

TEST_F(QuickStartPanelTest, GermanyStartsOnItsDateWithFiveAreasAutomatedAndOnlyASeedPosted)
{
    // The seed is fixed by the command line so that the posted command can be compared with a
    // known number.
    SetStartCommandLine("morvane -seed 11");
    // Commands already in the session are counted before the click, so that the comparison below
    // sees just those the click adds.
    const std::size_t before = SessionCommandTypes().size();
    Click(Panel(), "quickstart_ger");
    m_application->UpdateSession();
    CCurrentGameState& state = GetCurrentGameState();
    EXPECT_EQ(state.GetDate(), CKovDate(1939, 9, 1, 1));
    const CPlayer& player = state.FindPlayer(m_application->GetSession()->GetMachineId());
    EXPECT_EQ(player.name, "Human");
    EXPECT_EQ(CString(player.tag.GetLetters()), "GER");
    EXPECT_EQ(CString(state.GetPlayerCountry().GetLetters()), "GER");
    // Areas 0 to 4 are automated and the remaining ones are not.
    for (int area = 0; area < CPlayer::kAutomationCount; ++area)
        EXPECT_EQ(player.GetAutomationFlag(area), area < 5 ? 1 : 0) << area;
    EXPECT_EQ(player.delegationLevel, CPlayer::kNoDelegation);
    const std::vector<int> types = SessionCommandTypes();
    EXPECT_EQ(std::vector<int>(types.begin() + static_cast<long>(before), types.end()),
              std::vector<int>{CSetRandomSeed::kType});
    // The seed was the only command added, so it is the last one in the session's list.
    const auto* seed = dynamic_cast<const CSetRandomSeed*>(m_application->GetSession()->GetSessionCommands().GetTail()->value);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetSeed(), 11);
    EXPECT_EQ(seed->GetCount(), 0);
    EXPECT_TRUE(m_frontEnd->IsLaunchRequested());
    EXPECT_FALSE(m_frontEnd->IsMultiplayer());
    // The start command line is kept outside the fixture, so the seed is cleared for the tests
    // that follow.
    SetStartCommandLine(CString());
}

// Calls PrepareQuickStartRow directly instead of clicking, as the sample lacks two of the
// countries. The date, flags and level come from the row and not from its tag, so they can be
// checked on France.
TEST_F(QuickStartPanelTest, EachRowSetsItsAreasAndMilitaryLevel)
{
    const struct
    {
        const char* button;
        std::vector<int> flags;
        // Level 7 is the one the fixture test below writes as CPlayer::kNoDelegation for the same
        // two rows.
        int level;
    } expected[] = {{"quickstart_usa", {1, 0, 0, 0, 0, 0, 0}, 0},
                    {"quickstart_ger", {1, 1, 1, 1, 1, 0, 0}, 7},
                    {"quickstart_sov", {1, 0, 1, 1, 1, 0, 0}, 7},
                    {"quickstart_jap", {1, 1, 1, 1, 1, 0, 0}, 0}};
    CCurrentGameState& state = GetCurrentGameState();
    for (const auto& row : expected) {
        const CQuickStartRow* found = FindQuickStartRow(row.button);
        ASSERT_NE(found, nullptr) << row.button;
        // The tag is changed on a copy, so the row in the table keeps its own country for other
        // tests.
        CQuickStartRow onFrance = *found;
        onFrance.tag = "FRA";
        // The machine's id is the same for every row, so the previous player must go before the
        // next is prepared, or FindPlayer could return the old one.
        state.ClearPlayers();
        ASSERT_TRUE(PrepareQuickStartRow(*m_application->GetSession(), onFrance)) << row.button;
        const CPlayer& player = state.FindPlayer(m_application->GetSession()->GetMachineId());
        std::vector<int> flags;
        for (int area = 0; area < CPlayer::kAutomationCount; ++area)
            flags.push_back(player.GetAutomationFlag(area));
        EXPECT_EQ(flags, row.flags) << row.button;
        EXPECT_EQ(player.delegationLevel, row.level) << row.button;
        EXPECT_EQ(state.GetDate(), found->date) << row.button;
    }
}

TEST_F(QuickStartPanelTest, ACountryWithoutProvincesCannotBeQuickStarted)
{
    // The recorder has to exist before the rows are tried, since the errors are logged while they
    // are refused.
    CLogRecorder log;
    for (const char* button : {"quickstart_usa", "quickstart_jap"}) {
        EXPECT_TRUE(Panel()->GetButton(button)->IsDisabled()) << button;
        EXPECT_FALSE(PrepareQuickStartRow(*m_application->GetSession(), *FindQuickStartRow(button))) << button;
    }
    // Other error lines may stand in the log as well; only these two are required.
    EXPECT_THAT(log.GetLines(LOG_ERROR), testing::IsSupersetOf({"Quick start: the country USA owns no province\n",
                                                                 "Quick start: the country JAP owns no province\n"}));
    EXPECT_FALSE(Panel()->GetButton("quickstart_ger")->IsDisabled());
    Click(Panel(), "quickstart_usa");
    EXPECT_FALSE(m_frontEnd->IsLaunchRequested());
}

// The sample with the United States, which holds Bordeaux, and Japan, which
// holds Cagliari: every row of the panel plays its own country.
class QuickStartFixtureTest : public QuickStartPanelTest
{
protected:
    // Both new countries need an entry in the list, a file of their own and a province, because a
    // country that owns none cannot be quick started. The country files are plain copies of
    // France's and Italy's.
    void PrepareGameFolder() override
    {
        WriteGameFile("common/countries.txt", ReadGameFile("common/countries.txt") +
                                                  "USA = \"countries/UnitedStates.txt\"\nJAP = \"countries/Japan.txt\"\n");
        WriteGameFile("common/countries/UnitedStates.txt", ReadGameFile("common/countries/France.txt"));
        WriteGameFile("common/countries/Japan.txt", ReadGameFile("common/countries/Italy.txt"));
        HandOver("history/provinces/48 - Bordeaux.txt", "FRA", "USA");
        HandOver("history/provinces/147 - Cagliari.txt", "ITA", "JAP");
    }

    // Replaces every occurrence of the one tag in the file, wherever it stands. The search resumes
    // at the start of the text just written, so the new tag must not contain the old one or the
    // loop would not end. With FRA and USA the next find moves on past the replacement.
    void HandOver(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = ReadGameFile(file);
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
        WriteGameFile(file, text);
    }
};

// Goes through the real buttons, one after the other in the same front end, so each pass has to
// clear the players and count the commands anew.
TEST_F(QuickStartFixtureTest, EachButtonStartsItsCountryOnItsDateWithItsAreasAndOnlyASeedPosted)
{
    const struct
    {
        const char* button;
        CKovDate date;
        std::vector<int> flags;
        int level;
    } expected[] = {{"quickstart_usa", CKovDate(1936, 1, 1, 1), {1, 0, 0, 0, 0, 0, 0}, 0},
                    {"quickstart_ger", CKovDate(1939, 9, 1, 1), {1, 1, 1, 1, 1, 0, 0}, CPlayer::kNoDelegation},
                    {"quickstart_sov", CKovDate(1941, 6, 22, 1), {1, 0, 1, 1, 1, 0, 0}, CPlayer::kNoDelegation},
                    {"quickstart_jap", CKovDate(1941, 12, 7, 1), {1, 1, 1, 1, 1, 0, 0}, 0}};
    SetStartCommandLine("morvane -seed 11");
    CCurrentGameState& state = GetCurrentGameState();
    for (const auto& row : expected) {
        // "quickstart_" has 11 characters, so "quickstart_ger" leaves "ger", which becomes the tag
        // GER in capitals.
        CString tag(row.button + 11);
        tag.ToUpper();
        EXPECT_FALSE(Panel()->GetButton(row.button)->IsDisabled()) << row.button;
        state.ClearPlayers();
        // Taken inside the loop, as the seeds posted by earlier rows are still in the list; each
        // click must add exactly one more.
        const std::size_t before = SessionCommandTypes().size();
        Click(Panel(), row.button);
        m_application->UpdateSession();
        EXPECT_EQ(state.GetDate(), row.date) << row.button;
        const CPlayer& player = state.FindPlayer(m_application->GetSession()->GetMachineId());
        EXPECT_EQ(player.name, "Human") << row.button;
        EXPECT_EQ(CString(player.tag.GetLetters()), tag) << row.button;
        EXPECT_EQ(CString(state.GetPlayerCountry().GetLetters()), tag) << row.button;
        std::vector<int> flags;
        for (int area = 0; area < CPlayer::kAutomationCount; ++area)
            flags.push_back(player.GetAutomationFlag(area));
        EXPECT_EQ(flags, row.flags) << row.button;
        EXPECT_EQ(player.delegationLevel, row.level) << row.button;
        const std::vector<int> types = SessionCommandTypes();
        EXPECT_EQ(std::vector<int>(types.begin() + static_cast<long>(before), types.end()),
                  std::vector<int>{CSetRandomSeed::kType})
            << row.button;
        EXPECT_TRUE(m_frontEnd->IsLaunchRequested()) << row.button;
    }
    // Clears the seed again once all rows are done, so that it does not reach another test.
    SetStartCommandLine(CString());
}

} // namespace
