/*
 * Checks which machine may issue which command in a multiplayer game, first by asking the commands
 * themselves and then by passing them through a host's session. The first fixture builds a world
 * in which countries are led by the host, by a client, by the AI, or by a player whose machine is
 * gone, and its tests compare IsAllowedFrom, IsValid or ControlsCountry with tables of expected
 * verdicts. The second fixture adds a registry, a session and an idler, so that a command is
 * admitted or dropped, then executed, and its effect or its absence is read from the shared game
 * state.
 */
#include "source/game/commandauthority.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/largefilecommands.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/kovidler.h"
#include "tests/source/app/pausingidler.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/country/mobilizecommand.h"
#include "source/country/researchcommands.h"
#include "source/country/spycommands.h"
#include "source/economy/technology.h"
#include "source/game/clockcommands.h"
#include "source/game/commandtable.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "source/game/setupcommands.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/testworld.h"

namespace
{

// The number is the machine's id and the flag marks the host. The stranger is connected but has no
// player in the fixture, which makes it the sender for the cases about joining.
constexpr CCommandSender kHost{1, true};
constexpr CCommandSender kClient{2, false};
constexpr CCommandSender kOtherClient{3, false};
constexpr CCommandSender kStranger{4, false};

constexpr int kHostCountry = 1;
constexpr int kClientCountry = 2;
constexpr int kAICountry = 3;
// Held by a player of machine 3 whose country the AI has taken over.
constexpr int kTakenOverCountry = 4;
// Held by a player whose machine left.
constexpr int kForgottenCountry = 5;

// A game of eight countries: the host's player leads GER, machine 2's FRA,
// and a player whose machine left still leads SOV; the AI runs the others,
// among them ITA, which machine 3's player held.
class CommandAuthorityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world is installed before the players, because their tags and controllers refer to
        // its countries.
        m_world.Install(State());
        AddPlayer("Anna", kHost.machineId, kHostCountry, CGameState::kLocalController);
        AddPlayer("Bert", kClient.machineId, kClientCountry, CGameState::kRemoteController);
        // Carl keeps the tag of his country while its controller is the AI. This separates holding
        // a country from controlling it, and several cases below depend on the difference.
        AddPlayer("Carl", kOtherClient.machineId, kTakenOverCountry, CGameState::kAIController);
        AddPlayer("Dora", -1, kForgottenCountry, 3);
    }
    void TearDown() override { CCurrentGameState::DestroyInstance(); }

    static CCurrentGameState& State() { return GetCurrentGameState(); }
    const CCountryTag& Tag(int index) const { return m_world.GetCountry(index).GetCountryTag(); }

    // The tag is set before the player is handed to the state, and the controller is given apart
    // from it, so a test can seat a player in a country that someone else runs.
    void AddPlayer(const char* name, int machine, int countryIndex, int controller)
    {
        CPlayer player(name, machine);
        player.tag = Tag(countryIndex);
        State().AddPlayer(player);
        State().SetController(player.tag, controller);
    }

    CTestWorld m_world{kSampleTags};
};

TEST_F(CommandAuthorityTest, AMachineControlsTheCountriesOfItsPlayersAndTheHostThoseOfTheAI)
{
    struct Case
    {
        CCommandSender sender;
        CCountryTag tag;
        bool controls;
    };
    // The host gets the countries the AI runs, including the one Carl still holds, while Carl's
    // own machine is refused it. A sender of -1 equals Dora's machine number and still controls
    // nothing. The last four rows carry an empty tag or an index outside the world, such as 9, -1
    // or 900. These must give false, and the letters FRA do not help the client when the index is
    // wrong.
    const Case cases[] = {
        {kHost, Tag(kHostCountry), true},
        {kHost, Tag(kClientCountry), false},
        {kHost, Tag(kAICountry), true},
        {kHost, Tag(kTakenOverCountry), true},
        {kClient, Tag(kClientCountry), true},
        {kClient, Tag(kHostCountry), false},
        {kClient, Tag(kAICountry), false},
        {kOtherClient, Tag(kTakenOverCountry), false},
        {kStranger, Tag(kClientCountry), false},
        {CCommandSender{-1, false}, Tag(kForgottenCountry), false},
        {kHost, CCountryTag(), false},
        {kHost, CCountryTag("XYZ", 9), false},
        {kHost, CCountryTag("XYZ", -1), false},
        {kClient, CCountryTag("FRA", 900), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlsCountry(c.sender, c.tag), c.controls)
            << "machine " << c.sender.machineId << ", " << c.tag.GetLetters() << " " << c.tag.GetIndex();
}

TEST_F(CommandAuthorityTest, GameFlowCommandsComeFromTheHost)
{
    // The arguments are arbitrary, because the commands are only asked about their sender and
    // never executed here. A new command that steers the flow of the whole game belongs in this
    // list.
    std::unique_ptr<CCommand> commands[] = {
        std::make_unique<CHourlyTickCommand>(1, 2),
        std::make_unique<CIncreaseGameSpeedCommand>(),
        std::make_unique<CDecreaseGameSpeedCommand>(),
        std::make_unique<CClearAllControllersCommand>(),
        std::make_unique<CStartGame>(),
        std::make_unique<CQuit>(),
        std::make_unique<CSelectBookmark>(),
        std::make_unique<CClearBookmark>(),
        std::make_unique<CResetGame>(true),
        std::make_unique<CSetGamePlayOptions>(),
        std::make_unique<CSetHistoryDate>(CKovDate(1938, 1, 1)),
        std::make_unique<CSetRandomSeed>(5, 6),
        std::make_unique<CAutosave>(true),
    };
    for (const std::unique_ptr<CCommand>& command : commands) {
        EXPECT_TRUE(command->IsAllowedFrom(kHost)) << command->GetType();
        EXPECT_FALSE(command->IsAllowedFrom(kClient)) << command->GetType();
    }
}

// A client announces only its own arrival; departures and arrivals of other
// machines come from the host alone.
TEST_F(CommandAuthorityTest, AMachineAnnouncesOnlyItsOwnArrival)
{
    struct Case
    {
        CCommandSender sender;
        int machineId;
        bool arrived;
        bool allowed;
    };
    // A client may announce its arrival but not its own departure, which is left to the host. The
    // stranger may announce itself although it has no player yet, and an id of -1 is refused
    // because it is not the sender's 4.
    const Case cases[] = {
        {kHost, kClient.machineId, true, true},
        {kHost, kClient.machineId, false, true},
        {kClient, kClient.machineId, true, true},
        {kClient, kClient.machineId, false, false},
        {kClient, kOtherClient.machineId, true, false},
        {kClient, kHost.machineId, true, false},
        {kStranger, kStranger.machineId, true, true},
        {kStranger, -1, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlayerConnected("Bert", c.machineId, c.arrived, nullptr).IsAllowedFrom(c.sender), c.allowed)
            << "from " << c.sender.machineId << " for " << c.machineId << (c.arrived ? " arrived" : " left");
}

TEST_F(CommandAuthorityTest, APlayersMachineActsForItsPlayerAndItsCountry)
{
    struct Case
    {
        // The table owns its commands, so a case cannot be copied and the loop below takes each
        // one by reference.
        std::unique_ptr<CCommand> command;
        CCommandSender sender;
        bool allowed;
    };
    // Rows often differ in one argument so that the deciding rule shows. With the same two tags, a
    // controller command ending in 2 passes from machine 2 and one ending in 3 does not. Eve is
    // refused on machine 2 because Bert already sits there, and Anna on machine 4 because that
    // name belongs to machine 1. The host passes in every row it sends, including those that act
    // for Bert or his country.
    Case cases[] = {
        // A player pauses in its own name.
        {std::make_unique<CPauseGame>("Bert", false, false), kHost, true},
        {std::make_unique<CPauseGame>("Bert", false, false), kClient, true},
        {std::make_unique<CPauseGame>("Anna", true, false), kClient, false},
        // Only the host forces a pause, which no plain request lifts.
        {std::make_unique<CPauseGame>("Bert", true, false), kClient, false},
        {std::make_unique<CPauseGame>("Anna", true, false), kHost, true},
        {std::make_unique<CPauseGame>("", false, false), kStranger, false},
        {std::make_unique<CPauseGame>("Carl", false, true), kOtherClient, true},
        // A player takes a country for itself, giving up at most its own.
        {std::make_unique<CSetCountryControllerCommand>(Tag(kAICountry), CCountryTag(), 2), kClient, true},
        {std::make_unique<CSetCountryControllerCommand>(Tag(kAICountry), Tag(kClientCountry), 2), kClient, true},
        {std::make_unique<CSetCountryControllerCommand>(Tag(kAICountry), Tag(kHostCountry), 2), kClient, false},
        {std::make_unique<CSetCountryControllerCommand>(Tag(kAICountry), CCountryTag(), 3), kClient, false},
        // A country another machine's player holds is the host's to hand out.
        {std::make_unique<CSetCountryControllerCommand>(Tag(kHostCountry), Tag(kClientCountry), 2), kClient, false},
        {std::make_unique<CSetCountryControllerCommand>(Tag(kTakenOverCountry), CCountryTag(), 2), kClient, false},
        {std::make_unique<CSetCountryControllerCommand>(Tag(kHostCountry), CCountryTag(), 2), kHost, true},
        {std::make_unique<CSetCountryControllerCommand>(Tag(kClientCountry), Tag(kHostCountry), 3), kHost, true},
        // A machine brings in or takes out its own players only.
        {std::make_unique<CAddPlayer>("Eve", 4, true), kStranger, true},
        // One player a machine, under a name no other machine's player has.
        {std::make_unique<CAddPlayer>("Eve", 2, true), kClient, false},
        {std::make_unique<CAddPlayer>("Anna", 4, true), kStranger, false},
        {std::make_unique<CAddPlayer>("Bert", 2, false), kClient, true},
        {std::make_unique<CAddPlayer>("Anna", 1, false), kClient, false},
        {std::make_unique<CAddPlayer>("Eve", 3, true), kHost, true},
        // A machine gives up the country it controls.
        {std::make_unique<CStartAICommand>(Tag(kClientCountry)), kClient, true},
        {std::make_unique<CStartAICommand>(Tag(kHostCountry)), kClient, false},
        {std::make_unique<CStartAICommand>(Tag(kAICountry)), kClient, false},
        {std::make_unique<CStartAICommand>(CCountryTag("XYZ", 900)), kClient, false},
        {std::make_unique<CStartAICommand>(Tag(kClientCountry)), kHost, true},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.command->IsAllowedFrom(c.sender), c.allowed)
            << c.command->GetType() << " from machine " << c.sender.machineId;
}

// A receiver's report names its own machine and a share of the blob; the
// host relays nothing else.
TEST_F(CommandAuthorityTest, AMachineReportsOnlyItsOwnProgressWithinTheBlob)
{
    struct Case
    {
        int user;
        float progress;
        bool done;
        bool refused;
        bool valid;
        bool allowed;
    };
    // Comparisons with a NaN are false, so a check that only rejects values below 0 or above 1
    // would let it pass. Its row below expects a refusal.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Validity and permission are separate verdicts. A progress of 1.5 for machine 2 is allowed
    // but not valid, while 0.5 for machine 3 is valid but not allowed, since every report is put
    // to machine 2 as its sender. Done and refused exclude each other, and a user of -1 fails both
    // checks.
    const Case cases[] = {
        {kClient.machineId, 0.0f, false, false, true, true},
        {kClient.machineId, 0.5f, false, false, true, true},
        {kClient.machineId, 1.0f, true, false, true, true},
        {kClient.machineId, 0.4f, false, true, true, true},
        {kClient.machineId, -0.1f, false, false, false, true},
        {kClient.machineId, 1.5f, false, false, false, true},
        {kClient.machineId, notANumber, false, false, false, true},
        {kClient.machineId, 1.0f, true, true, false, true},
        {kOtherClient.machineId, 0.5f, false, false, true, false},
        {kHost.machineId, 1.0f, true, false, true, false},
        {kStranger.machineId, 0.5f, false, false, true, false},
        {-1, 0.5f, false, false, false, false},
    };
    for (const Case& c : cases) {
        CChunkReceived report(c.user, c.progress, c.done, c.refused);
        EXPECT_EQ(report.IsValid(), c.valid) << "machine " << c.user << " progress " << c.progress;
        EXPECT_EQ(report.IsAllowedFrom(kClient), c.allowed) << "machine " << c.user << " progress " << c.progress;
    }
}

// A player's name signs its chat lines and fills one row of the list.
TEST_F(CommandAuthorityTest, AJoiningPlayersNameIsOneLineThatCanSignAChatLine)
{
    // A name of exactly kChatEntryMaxText characters passes and one more fails, as does an empty
    // name. A line feed would break the name in two, the second half reading like a notice about
    // Anna, and a lone carriage return is refused as well.
    const struct
    {
        std::string name;
        bool valid;
    } cases[] = {
        {"Bert", true},
        {std::string(kChatEntryMaxText, 'b'), true},
        {"", false},
        {std::string(kChatEntryMaxText + 1, 'b'), false},
        {"Bert\nAnna has left", false},
        {"Bert\r", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAddPlayer(CString(c.name.c_str()), kStranger.machineId, true).IsValid(), c.valid) << c.name;
}

// The host's session, where commands of other machines are admitted before
// they are relayed.
class CommandAdmissionOnHostTest : public CommandAuthorityTest
{
protected:
    void SetUp() override
    {
        // The world and its players come first, then the keywords and commands, and the idler
        // becomes current only once it has its session.
        CommandAuthorityTest::SetUp();
        InitKeywordTree();
        RegisterAllCommands();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }
    void TearDown() override
    {
        // The idler is withdrawn before the registry and the game state go, so nothing can reach
        // it as the current one while they are taken down.
        SetCurrentIdler(nullptr);
        DestroyCommandRegistry();
        CommandAuthorityTest::TearDown();
    }

    // What the host's role does with a command from a machine: relays it
    // when admitted, else drops it. Then every machine executes the relay.
    void ReceiveAndRun(CCommand* command, int machineId)
    {
        // The command must come from new, and the caller gives it up here: the session takes an
        // admitted one and a refused one is deleted at once. A test must therefore not touch the
        // pointer afterwards.
        if (m_session.AdmitCommand(*command, machineId))
            m_session.PostCommand(command);
        else
            delete command;
        // The session is updated in both cases, so whatever an admitted command does has happened
        // when this returns, and a refused one has had the same chance to show an effect.
        m_session.Update();
    }

    // Members are destroyed in reverse order, so the session has to stand before the idler that is
    // given its address.
    CSession m_session{OfflineSessionParameters("SESSION")};
    CPausingIdler m_idler;
};

TEST_F(CommandAdmissionOnHostTest, ARefusedCommandChangesNothingAndIsLoggedOnceAnAllowedOneRuns)
{
    // The recorder must exist before the first command is received, since the test counts the
    // refusals from the start.
    CLogRecorder log;
    const CKovDate start = State().GetDate();
    ReceiveAndRun(new CPauseGame("Anna", true, false), kClient.machineId);
    // The tick carries the clock's own current seed and count, so its sender is the only thing
    // wrong with it.
    ReceiveAndRun(new CHourlyTickCommand(State().GetClock().GetSyncSeed(), State().GetClock().GetSyncCount()),
                  kClient.machineId);
    // The count is taken just before the client tries to seat a player on machine 4, and both
    // later comparisons are made against it.
    const int players = State().GetPlayers().GetSize();
    ReceiveAndRun(new CAddPlayer("Eve", kStranger.machineId, true), kClient.machineId);
    EXPECT_FALSE(m_idler.IsPaused());
    EXPECT_EQ(State().GetDate(), start);
    EXPECT_EQ(State().GetPlayers().GetSize(), players);
    // Three commands were refused, so there are three lines, and the first belongs to the forced
    // pause.
    EXPECT_EQ(log.GetLines(LOG_MESSAGING_DEBUG).size(), 3u);
    EXPECT_EQ(log.GetLines(LOG_MESSAGING_DEBUG).front(),
              "Refused command pausegame (875) from machine 2: it acts for what that machine does not control\n");

    // The same kind of command now passes, because it is in the name of the client's own player
    // and does not force the pause.
    ReceiveAndRun(new CPauseGame("Bert", false, false), kClient.machineId);
    EXPECT_TRUE(m_idler.IsPaused());
    EXPECT_EQ(m_idler.GetPausingPlayer(), CString("Bert"));
    // The client may take out its own player, which leaves one fewer than were counted above, as
    // Eve was never added.
    ReceiveAndRun(new CAddPlayer("Bert", kClient.machineId, false), kClient.machineId);
    EXPECT_EQ(State().GetPlayers().GetSize(), players - 1);
}

TEST_F(CommandAdmissionOnHostTest, TheHostStillRunsItsOwnClock)
{
    // This comes before the tick is built, because the tick carries the sync seed and count as
    // they stand at that moment.
    State().RecordSyncWords();
    CKovDate next = State().GetDate();
    next.AddHours(1);
    // The host's own command is posted directly, without the admission step that commands of other
    // machines pass through. One tick must move the date by exactly one hour.
    m_session.PostCommand(new CHourlyTickCommand(State().GetClock().GetSyncSeed(), State().GetClock().GetSyncCount()));
    m_session.Update();
    EXPECT_EQ(State().GetDate(), next);
}

TEST_F(CommandAdmissionOnHostTest, AClientDirectsOnlyTheResearchAndSpiesOfItsOwnCountry)
{
    CLogRecorder log;
    CTechnology technology("test_technology", 0);
    // None of these commands concerns the client's own country: they name the host's country or
    // one the AI runs. All three must be dropped, each with its own line in the log.
    ReceiveAndRun(new CStartResearchCommand(Tag(kHostCountry), technology), kClient.machineId);
    ReceiveAndRun(new CChangeSpyPriority(Tag(kAICountry), Tag(kHostCountry), 1), kClient.machineId);
    ReceiveAndRun(new CToggleMobilizationCommand(Tag(kHostCountry), true), kClient.machineId);
    EXPECT_TRUE(State().GetCountryByIndex(kHostCountry)->GetResearchQueue().IsEmpty());
    EXPECT_FALSE(State().GetCountryByIndex(kHostCountry)->IsMobilized());
    ASSERT_EQ(log.GetLines(LOG_MESSAGING_DEBUG).size(), 3u);
    EXPECT_EQ(log.GetLines(LOG_MESSAGING_DEBUG).front(),
              "Refused command start_research (1131) from machine 2: it acts for what that machine does not control\n");

    // The same technology and sender are accepted once the tag is the client's, and the spy order
    // refused above is accepted from the host. Both are only asked for their verdict and change
    // nothing.
    EXPECT_TRUE(CStartResearchCommand(Tag(kClientCountry), technology).IsAllowedFrom(kClient));
    EXPECT_TRUE(CChangeSpyPriority(Tag(kAICountry), Tag(kHostCountry), 1).IsAllowedFrom(kHost));
}

} // namespace
