/*
 * Checks the commands that set up and steer a session, from their written form to their effect on
 * the game state and the screens. A test runs a command directly with Run, or sends it through
 * Received, which writes it and reads it back. Recording versions of the idler, the set-up screen
 * and the lobby list the calls that reach them, and log recorders catch the lines written. The
 * game state, the settings, the command registry and the current idler are global, so TearDown
 * clears them between tests.
 */
#include "source/game/controlcommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/kovidler.h"
#include "tests/source/app/pausingidler.h"
#include "source/config/settings.h"
#include "source/economy/minister.h"
#include "source/game/commandtable.h"
#include "source/frontend/gamesetup.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "source/game/playercommands.h"
#include "source/game/setupcommands.h"
#include "source/history/historydatabase.h"
#include "source/map/maprenderingoptions.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/country/countryworld.h"

namespace
{

constexpr int kOwnMachine = 1;
constexpr int kOtherMachine = 2;
constexpr int kThirdMachine = 3;

// The screen operations that the commands reach.
class CRecordingIdler : public CPausingIdler
{
public:
    void RequestStart() override { calls.push_back("start"); }
    void OnBookmarkSelected(const CBookmark& bookmark) override
    {
        calls.push_back("bookmark");
        // The copy outlives the command, so a test can look at the bookmark after the command is
        // gone.
        selected = bookmark;
    }
    void OnBookmarkCleared() override { calls.push_back("clear bookmark"); }
    void SetAutosaveRequest(bool start) override { calls.push_back(start ? "autosave yes" : "autosave no"); }

    std::vector<std::string> calls;
    CBookmark selected;
};

// Building one is enough for the commands to reach it: no test registers it anywhere. Where a test
// builds it decides which calls it records, so commands run earlier leave no trace in the list.
class CRecordingGameSetup : public CGameSetup
{
public:
    CRecordingGameSetup() : CGameSetup(nullptr, nullptr) {}
    void OnPlayerConnected(const CPlayer& player) override { Note("added", player); }
    void OnPlayerDisconnected(const CPlayer& player) override { Note("removed", player); }
    void OnPlayerCountryChanged(const CPlayer& player) override { Note("changed", player); }
    void OnGameReset(bool clear) override { calls.push_back(clear ? "reset clear" : "reset"); }
    void OnGamePlayOptionsChanged() override { calls.push_back("options"); }

    std::vector<std::string> calls;

private:
    void Note(const char* what, const CPlayer& player)
    {
        // A player without a country shows the null tag's letters, as in "added Carl ---".
        calls.push_back(std::string(what) + " " + player.name.GetCharPtr() + " " + player.tag.GetLetters());
    }
};

// Commands find a lobby by its id and not by its address, so it must hold an id before a command
// is made from it.
class CRecordingLobby : public CIngameLobby
{
public:
    void OnPlayerArrived(const CString& name, int machineId) override { Note("arrived", name, machineId); }
    void OnPlayerLeft(const CString& name, int machineId) override { Note("left", name, machineId); }

    std::vector<std::string> calls;

private:
    void Note(const char* what, const CString& name, int machineId)
    {
        calls.push_back(std::string(what) + " " + name.GetCharPtr() + " " + std::to_string(machineId));
    }
};

class ControlCommandsTest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        InitKeywordTree();
        RegisterAllCommands();
        // These countries go into the database only. The game state stays without countries until
        // a test calls InstallCountries, which one test leaves out on purpose.
        LoadCountries("GER = { }\nFRA = { }\nENG = { }\n");
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }
    void TearDown() override
    {
        // The current idler is a pointer to a member of this fixture, so it is cleared before the
        // fixture goes away.
        SetCurrentIdler(nullptr);
        SetRunningGame(nullptr);
        // Players, controllers and the date live in this instance; kept, they would carry over
        // into the next test.
        CCurrentGameState::DestroyInstance();
        DestroyHistoryDataBase();
        DestroySettings();
        DestroyCommandRegistry();
        CCountryWorldTest::TearDown();
    }

    // The game state with the countries of the database.
    static CCurrentGameState& InstallCountries()
    {
        // The state is given the database's own country objects, in database order, not copies
        // made here.
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        CCurrentGameState& state = GetCurrentGameState();
        state.SetCountries(countries);
        return state;
    }

    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }

    // The command as another machine receives it, through the wire form.
    static std::unique_ptr<CCommand> Received(CCommand& command, bool binary = true)
    {
        // The same flag picks the format for writing and for reading; a text command read as
        // binary would not come back.
        std::unique_ptr<CTokenReader> reader = MakeReader(WrittenCommand(command, binary), binary);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        // An ASSERT macro returns without a value and so cannot stand in a function that returns
        // one. A bad read is noted as a failure and the caller still gets what was read, which may
        // be null.
        EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText().GetCharPtr();
        return std::unique_ptr<CCommand>(static_cast<CCommand*>(read));
    }

    // Takes a temporary, so a command can be built and run in one line. It asks neither IsValid
    // nor IsAllowedFrom, which lets the tests see what Execute does by itself with bad input.
    static void Run(CCommand&& command) { command.Execute(); }

    CSession m_session{OfflineSessionParameters("SESSION")};
    CRecordingIdler m_idler;
};

// The text is the inside of a bookmark block: it has no opening brace but must end with the
// closing one, where the reading of the object stops.
CBookmark ReadBookmark(const std::string& text)
{
    CBookmark bookmark;
    std::unique_ptr<CTokenReader> reader = MakeReader(text, false);
    reader->ReadObject(&bookmark);
    return bookmark;
}

TEST_F(ControlCommandsTest, EveryClassWritesItsKeysInOrderAndReadsThemBack)
{
    CRecordingLobby lobby;
    // The type comes first in CID: {4713, 12} is written as id=12 and type=4713 in the lobby row
    // below.
    lobby.SetID(CID{4713, 12});
    CArray<int> options;
    options.Add(3);
    options.Add(1);
    const CBookmark bookmark = ReadBookmark("name = \"\" desc = \"\" date = \"1939.9.1\" country = \"GER\" country = \"FRA\" }");
    // Every row starts with these keys, ahead of its own. 65535 is the tickstamp of a command that
    // has not been stamped yet.
    const std::string base = "tickstamp=65535\nistargetasynchronous=no\nidentity=0\n";
    struct Case
    {
        // A function and not a finished command, so that a row can prepare its command first, as
        // the pause row does with its host clock.
        std::function<std::unique_ptr<CCommand>()> make;
        std::string ownKeys;
    };
    // Some keys are left out when they have nothing to say: a null other tag, an empty option list
    // and a high count of zero get no line. The count is split at 31 bits: 2^32 + 5 is 2 times
    // 2^31 plus 5, hence count=5 and count_high=2. A date without an hour is written with hour 0,
    // as 1939.9.1.0.
    const Case cases[] = {
        {[] { return std::make_unique<CSetCountryControllerCommand>(Tag("FRA"), Tag("GER"), 2); },
         "machineid=2\ncountry=\"FRA\"\nother=\"GER\"\n"},
        {[] { return std::make_unique<CSetCountryControllerCommand>(Tag("FRA"), kNullCountryTag, -1); },
         "machineid=-1\ncountry=\"FRA\"\n"},
        {[] { return std::make_unique<CClearAllControllersCommand>(); }, ""},
        {[] { return std::make_unique<CStartGame>(); }, ""},
        {[] { return std::make_unique<CQuit>(); }, ""},
        {[&] { return std::make_unique<CSelectBookmark>(bookmark); },
         "bookmark={\n    name=\"\"\n    desc=\"\"\n    date=\"1939.9.1.0\"\n    country=\"GER\"\n    country=\"FRA\"\n}\n"},
        {[] { return std::make_unique<CClearBookmark>(); }, ""},
        {[] { return std::make_unique<CResetGame>(true); }, "clear=yes\n"},
        {[&] { return std::make_unique<CSetGamePlayOptions>(options); }, "setgameplayoptions={\n3 1 }\n"},
        {[] { return std::make_unique<CSetGamePlayOptions>(); }, ""},
        {[] { return std::make_unique<CSetHistoryDate>(CKovDate(1938, 3, 12, 6)); }, "date=\"1938.3.12.6\"\n"},
        {[] { return std::make_unique<CAddPlayer>("Anna", 4, false); }, "name=\"Anna\"\nmachineid=4\nvalue=no\n"},
        {[] { return std::make_unique<CStartAICommand>(Tag("ENG")); }, "country=\"ENG\"\n"},
        {[&] { return std::make_unique<CPlayerConnected>("Bert", 2, true, &lobby); },
         "name=\"Bert\"\nmachineid=2\nvalue=yes\nobject={\n    id=12\n    type=4713\n}\n\n"},
        {[] { return std::make_unique<CSetRandomSeed>(-77, 5); }, "seed=-77\ncount=5\n"},
        {[] { return std::make_unique<CSetRandomSeed>(3, (int64_t{1} << 32) + 5); }, "seed=3\ncount=5\ncount_high=2\n"},
        {[] {
             auto pause = std::make_unique<CPauseGame>("Anna", true, false);
             // The clock is written in whole tenths: 12.34 becomes host_clock=123.
             pause->SetHostClock(12.34);
             return pause;
         },
         "name=\"Anna\"\nvalue=yes\noption=no\nhost_clock=123\n"},
        {[] { return std::make_unique<CAutosave>(true); }, "start=yes\n"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CCommand> command = c.make();
        const std::string keyword = GetKeywordText(command->GetType()).GetCharPtr();
        // Only the text form is held against keys spelled out by hand. The binary form is checked
        // below by comparing what is written before and after the trip.
        EXPECT_EQ(WrittenCommand(*command, false), keyword + "={\n" + base + c.ownKeys + "}\n");
        for (bool binary : {false, true}) {
            std::unique_ptr<CCommand> received = Received(*command, binary);
            ASSERT_TRUE(received) << keyword;
            // typeid on a reference to a polymorphic class gives the class of the object itself.
            // The unique_ptr type is the same for all commands and would prove nothing.
            const CCommand& receivedCommand = *received;
            const CCommand& original = *command;
            EXPECT_EQ(typeid(receivedCommand), typeid(original)) << keyword;
            EXPECT_EQ(WrittenCommand(*received, binary), WrittenCommand(*command, binary)) << keyword;
            // The text handed to Clone must not show in what the clone writes.
            EXPECT_EQ(WrittenCommand(*command->Clone(CString("x")), binary), WrittenCommand(*command, binary));
        }
    }
}

TEST_F(ControlCommandsTest, CountryLettersThatNameNoCountryReadAsTheNullTag)
{
    std::unique_ptr<CTokenReader> reader = MakeReader(
        "set_controller = { machineid = 1 country = \"XYZ\" }\nai_will_do = { country = \"ENG\" }", false);
    CPersistent* read = nullptr;
    reader->ReadNewObject(&read, GetCommandFactory());
    // Takes the first command over before the next read puts another pointer into the same
    // variable.
    std::unique_ptr<CCommand> controller(static_cast<CCommand*>(read));
    reader->ReadNewObject(&read, GetCommandFactory());
    std::unique_ptr<CCommand> ai(static_cast<CCommand*>(read));

    // A cast to a reference throws when the class is another one, so a wrong command ends the test
    // instead of being read as this class.
    const auto& setController = dynamic_cast<CSetCountryControllerCommand&>(*controller);
    EXPECT_TRUE(setController.GetCountry().IsNull());
    EXPECT_TRUE(setController.GetOther().IsNull()) << "no other key keeps the null tag";
    EXPECT_FALSE(controller->IsValid());
    // The second command reads whole, so the unknown letters in the first did not throw the reader
    // off its place.
    EXPECT_EQ(dynamic_cast<CStartAICommand&>(*ai).GetCountry(), Tag("ENG"));
}

TEST_F(ControlCommandsTest, SetControllerGivesTheCountryToTheMachinesPlayer)
{
    CLogRecorder log;
    CCurrentGameState& state = InstallCountries();
    CRecordingGameSetup setup;
    // A country can only go to a machine whose player is in the state, so the players come first.
    state.AddPlayer(CPlayer("Anna", kOwnMachine));
    state.AddPlayer(CPlayer("Bert", kOtherMachine));
    state.AddPlayer(CPlayer("Carl", kThirdMachine));

    // Machine 1 counts as this machine: its country gets the local controller and becomes the
    // player country. The countries of machines 2 and 3 get the remote one.
    Run(CSetCountryControllerCommand(Tag("GER"), kNullCountryTag, kOwnMachine));
    EXPECT_EQ(state.FindPlayer(kOwnMachine).tag, Tag("GER"));
    EXPECT_TRUE(state.FindPlayer(kOwnMachine).primaryLocal);
    EXPECT_EQ(state.GetController(Tag("GER").GetIndex()), CGameState::kLocalController);
    EXPECT_EQ(state.GetPlayerCountry(), Tag("GER"));

    Run(CSetCountryControllerCommand(Tag("FRA"), kNullCountryTag, kOtherMachine));
    EXPECT_EQ(state.GetController(Tag("FRA").GetIndex()), CGameState::kRemoteController);
    EXPECT_EQ(state.GetPlayerCountry(), Tag("GER"));

    // A second player of a country held by a primary local player gets the
    // country and its controller, but not the flag.
    Run(CSetCountryControllerCommand(Tag("GER"), kNullCountryTag, kThirdMachine));
    EXPECT_EQ(state.FindPlayer(kThirdMachine).tag, Tag("GER"));
    EXPECT_FALSE(state.FindPlayer(kThirdMachine).primaryLocal);
    // The latest assignment sets the controller, so Germany turns from local to remote although
    // Anna was given it first.
    EXPECT_EQ(state.GetController(Tag("GER").GetIndex()), CGameState::kRemoteController);

    // Two lines for three assignments: Carl gets no line because he did not get the flag.
    EXPECT_EQ(log.GetLines(LOG_GAME), (std::vector<std::string>{"Human Anna set as primary local\n",
                                                                 "Human Bert set as primary local\n"}));
    EXPECT_EQ(log.GetLines(LOG_AI),
              (std::vector<std::string>{"Local player will control GER\n", "Remote player will control FRA\n",
                                        "Remote player will control GER\n"}));
    EXPECT_EQ(setup.calls, (std::vector<std::string>{"changed Anna GER", "changed Bert FRA", "changed Carl GER"}));
    // No command here named a country left behind, so nothing asks for a refresh.
    EXPECT_TRUE(state.GetRefreshQueue().empty());
}

TEST_F(ControlCommandsTest, TheCountryLeftBehindGoesToTheAIUnlessAnotherMachineHoldsIt)
{
    CLogRecorder log;
    CCurrentGameState& state = InstallCountries();
    state.AddPlayer(CPlayer("Anna", kOwnMachine));
    state.AddPlayer(CPlayer("Bert", kOtherMachine));
    Run(CSetCountryControllerCommand(Tag("GER"), kNullCountryTag, kOwnMachine));
    Run(CSetCountryControllerCommand(Tag("FRA"), kNullCountryTag, kOtherMachine));
    // An entry of the test's own, which shows where the commands put theirs: -1 goes in front of
    // the 7, not behind it.
    state.QueueRefresh(7);

    // Anna moves from Germany to England. The second tag is the country left behind, and with no
    // other machine on it Germany falls to the AI.
    Run(CSetCountryControllerCommand(Tag("ENG"), Tag("GER"), kOwnMachine));
    EXPECT_TRUE(state.IsAIControlled(Tag("GER")));
    EXPECT_EQ(state.GetController(Tag("ENG").GetIndex()), CGameState::kLocalController);
    EXPECT_TRUE(state.FindPlayer(kOwnMachine).primaryLocal);
    EXPECT_EQ(state.GetRefreshQueue(), (std::deque<int>{-1, 7}));

    // Bert holds France: it stays his, but the intel is refreshed all the same.
    Run(CSetCountryControllerCommand(Tag("GER"), Tag("FRA"), kOwnMachine));
    // What counts is the country the command names as left, not the one Anna held: it names
    // France, and Bert's hold on it keeps the AI out.
    EXPECT_EQ(state.GetController(Tag("FRA").GetIndex()), CGameState::kRemoteController);
    EXPECT_EQ(state.GetRefreshQueue(), (std::deque<int>{-1, -1, 7}));

    const std::vector<std::string> game = log.GetLines(LOG_GAME);
    // Two lines come from the first two assignments, then an unset and a set from both of Anna's
    // moves: 2 + 2 + 2 = 6.
    ASSERT_EQ(game.size(), 6u);
    EXPECT_EQ(game[2], "Human Anna unset as primary local\n");
    EXPECT_EQ(game[3], "Human Anna set as primary local\n");
    const std::vector<std::string> ai = log.GetLines(LOG_AI);
    // Two lines from the first assignments, two from the move to England and one from the move to
    // Germany. The last move has no line for France, since its controller did not change.
    ASSERT_EQ(ai.size(), 5u);
    EXPECT_EQ(ai[2], "AI will control GER\n");
    EXPECT_EQ(ai[3], "Local player will control ENG\n");
    EXPECT_EQ(ai[4], "Local player will control GER\n");
}

TEST_F(ControlCommandsTest, NoCountryGoesToAMachineWithoutPlayerOrToTheNullTag)
{
    CLogRecorder log;
    CCurrentGameState& state = InstallCountries();
    state.AddPlayer(CPlayer("Anna", kOwnMachine));
    state.AddPlayer(CPlayer("Gone", 5));
    // Leaves a player in the list whose machine is forgotten. The command for machine -1 below
    // must not hand England to that player.
    state.ForgetMachine(5);

    CSetCountryControllerCommand nullCountry(kNullCountryTag, kNullCountryTag, kOwnMachine);
    EXPECT_FALSE(nullCountry.IsValid());
    // Run although it is invalid: Execute has to guard itself, as it logs an error and leaves Anna
    // without a country.
    nullCountry.Execute();
    Run(CSetCountryControllerCommand(Tag("FRA"), kNullCountryTag, 9));
    Run(CSetCountryControllerCommand(Tag("ENG"), kNullCountryTag, -1));

    // The null tag prints as --- in the log.
    EXPECT_EQ(log.GetLines(LOG_ERROR), (std::vector<std::string>{"Attempted to assign --- to nonextistant human 1\n",
                                                                  "Attempted to assign FRA to nonextistant human 9\n",
                                                                  "Attempted to assign ENG to nonextistant human -1\n"}));
    EXPECT_TRUE(state.IsAIControlled(Tag("FRA")));
    EXPECT_TRUE(state.IsAIControlled(Tag("ENG")));
    EXPECT_TRUE(state.FindPlayer(kOwnMachine).tag.IsNull());
    EXPECT_TRUE(log.GetLines(LOG_GAME).empty());
}

// The host gives a lost player's country to the AI: no country is taken,
// and no other machine may send that.
TEST_F(ControlCommandsTest, OnlyTheHostReleasesALostPlayersCountryToTheAI)
{
    CLogRecorder log;
    CCurrentGameState& state = InstallCountries();
    state.AddPlayer(CPlayer("Anna", kOwnMachine));
    state.AddPlayer(CPlayer("Bert", kOtherMachine));
    Run(CSetCountryControllerCommand(Tag("FRA"), kNullCountryTag, kOtherMachine));

    // No country to take but one to give up makes this valid, while the same command with two null
    // tags is not.
    CSetCountryControllerCommand release(kNullCountryTag, Tag("FRA"), kOtherMachine);
    EXPECT_TRUE(release.IsValid());
    // A sender is a machine number and whether that machine is the host. Here it is the host flag
    // that decides, as the next two senders are refused without it.
    EXPECT_TRUE(release.IsAllowedFrom({kOwnMachine, true}));
    EXPECT_FALSE(release.IsAllowedFrom({kOtherMachine, false})) << "not even the player's own machine";
    EXPECT_FALSE(release.IsAllowedFrom({kThirdMachine, false}));
    // The receiving machine must come to the same verdicts, so a release has to stay recognisable
    // as one after the trip.
    std::unique_ptr<CCommand> received = Received(release);
    EXPECT_TRUE(received->IsValid());
    EXPECT_FALSE(received->IsAllowedFrom({kOtherMachine, false}));

    // The player is removed first, so machine 2 has no player when the release runs. Unlike an
    // assignment to such a machine, that is no error.
    Run(CAddPlayer("Bert", kOtherMachine, false));
    received->Execute();
    EXPECT_TRUE(state.IsAIControlled(Tag("FRA")));
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    EXPECT_EQ(log.GetLines(LOG_AI).back(), "AI will control FRA\n");
}

TEST_F(ControlCommandsTest, CountriesBeyondTheGameStateAreNeverTouched)
{
    // InstallCountries is left out, so even Germany and England, which the database knows, lie
    // outside the state's list.
    CCurrentGameState& state = GetCurrentGameState();
    state.AddPlayer(CPlayer("Anna", kOwnMachine));
    // Index 99 lies past the three countries loaded. Used without a range check it would reach
    // beyond the list.
    const CCountryTag beyond("ZZZ", 99);
    Run(CSetCountryControllerCommand(Tag("ENG"), Tag("GER"), kOwnMachine));
    Run(CSetCountryControllerCommand(beyond, beyond, kOwnMachine));
    Run(CStartAICommand(beyond));
    Run(CClearAllControllersCommand());
    EXPECT_EQ(state.GetNumCountries(), 0);
    EXPECT_TRUE(state.GetPlayerCountry().IsNull());
}

TEST_F(ControlCommandsTest, ClearAllControllersHandsEveryCountryToTheAI)
{
    CCurrentGameState& state = InstallCountries();
    state.AddPlayer(CPlayer("Anna", kOwnMachine));
    state.AddPlayer(CPlayer("Bert", kOtherMachine));
    Run(CSetCountryControllerCommand(Tag("GER"), kNullCountryTag, kOwnMachine));
    Run(CSetCountryControllerCommand(Tag("FRA"), kNullCountryTag, kOtherMachine));

    Run(CClearAllControllersCommand());
    for (const char* letters : {"GER", "FRA", "ENG"})
        EXPECT_TRUE(state.IsAIControlled(Tag(letters))) << letters;
    // The players keep their places in the list and lose only their countries.
    for (const auto* node = state.GetPlayers().GetHead(); node; node = node->next)
        EXPECT_TRUE(node->value.tag.IsNull()) << node->value.name.GetCharPtr();
    EXPECT_EQ(state.GetPlayers().GetSize(), 2);
}

TEST_F(ControlCommandsTest, StartAIHandsTheCountryToTheAI)
{
    CCurrentGameState& state = InstallCountries();
    // Set straight in the state, with no player behind it, so the change to the AI can come from
    // the command alone.
    state.SetController(Tag("ENG"), CGameState::kRemoteController);
    CStartAICommand command(Tag("ENG"));
    Received(command)->Execute();
    EXPECT_TRUE(state.IsAIControlled(Tag("ENG")));
    EXPECT_NE(state.FindAI(Tag("ENG").GetIndex()), nullptr) << "this machine drives the clock";
}

TEST_F(ControlCommandsTest, APlayerNeedsANameAndOneWhoJoinsAMachine)
{
    struct Case
    {
        const char* name;
        int machineId;
        bool add;
        bool valid;
    };
    // The rows show that a name is needed both to join and to leave, but a machine only to join:
    // Anna with machine -1 fails when added and passes when removed.
    const Case cases[] = {
        {"Anna", 1, true, true},   {"", 1, true, false},    {"Anna", -1, true, false},
        {"Anna", -1, false, true}, {"", -1, false, false},
    };
    for (const Case& c : cases) {
        CAddPlayer command(c.name, c.machineId, c.add);
        EXPECT_EQ(command.IsValid(), c.valid) << c.name << " " << c.machineId << " " << c.add;
        EXPECT_EQ(Received(command)->IsValid(), c.valid) << c.name << " " << c.machineId << " " << c.add;
    }
    // A default command has neither name nor machine set by the caller, so it must not pass as a
    // player.
    EXPECT_FALSE(CAddPlayer().IsValid());
}

TEST_F(ControlCommandsTest, AddPlayerAddsAndRemovesPlayersAndTellsTheSetUpScreen)
{
    CCurrentGameState& state = GetCurrentGameState();
    Run(CAddPlayer("Anna", kOwnMachine, true));
    Run(CAddPlayer("Bert", kOtherMachine, true));
    EXPECT_EQ(state.GetPlayers().GetSize(), 2);
    EXPECT_EQ(state.FindPlayer(kOtherMachine).name, CString("Bert"));

    // Built only now, so Anna and Bert's arrival are not in its list; it also shows that the first
    // two commands work without a set-up screen.
    CRecordingGameSetup setup;
    Run(CAddPlayer("Carl", kThirdMachine, true));
    Run(CAddPlayer("Bert", kOtherMachine, false));
    // Two players, one more and one fewer: 2 + 1 - 1 = 2.
    EXPECT_EQ(state.GetPlayers().GetSize(), 2);
    // Looking up an unknown machine gives a default player with machine -1 instead of failing.
    EXPECT_EQ(state.FindPlayer(kOtherMachine).machineId, -1) << "the default player";
    // Bert's name is still there in the removal call, so the screen is told about the player as he
    // was and not about an empty one.
    EXPECT_EQ(setup.calls, (std::vector<std::string>{"added Carl ---", "removed Bert ---"}));
}

TEST_F(ControlCommandsTest, TheSetUpCommandsReachTheScreens)
{
    Run(CStartGame());
    Run(CClearBookmark());
    Run(CAutosave(true));
    Run(CAutosave(false));
    Run(CQuit());
    // There is no set-up screen yet, so this reset reaches nobody. Neither it nor the quit before
    // it adds a call to the idler's list.
    Run(CResetGame(true));
    EXPECT_EQ(m_idler.calls,
              (std::vector<std::string>{"start", "clear bookmark", "autosave yes", "autosave no"}));

    // With a screen present the same command arrives, and its flag tells the two kinds of reset
    // apart.
    CRecordingGameSetup setup;
    Run(CResetGame(true));
    Run(CResetGame(false));
    EXPECT_EQ(setup.calls, (std::vector<std::string>{"reset clear", "reset"}));
}

TEST_F(ControlCommandsTest, ASelectedBookmarkArrivesWithItsCountriesButNoIcon)
{
    CLogRecorder log;
    // XYZ is dropped with an error line when the bookmark is read, so only the three known tags go
    // on into the command.
    const CBookmark bookmark =
        ReadBookmark("name = \"\" desc = \"\" date = \"1936.1.1\" icon = \"axis\" country = \"FRA\" country = \"XYZ\" "
                     "country = \"GER\" country = \"FRA\" }");
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{"Bad tag XYZ in bookmark \n"});
    EXPECT_EQ(bookmark.GetIcon(), CString("axis"));

    CSelectBookmark command(bookmark);
    Received(command)->Execute();
    ASSERT_EQ(m_idler.calls, std::vector<std::string>{"bookmark"});
    const CBookmark& selected = m_idler.selected;
    EXPECT_EQ(selected.GetDate(), CKovDate(1936, 1, 1));
    // The icon was there before the trip, but the command does not write it.
    EXPECT_TRUE(selected.GetIcon().IsEmpty());
    std::vector<int> countries;
    for (const auto* node = selected.GetCountries().GetHead(); node; node = node->next)
        countries.push_back(node->value.GetIndex());
    // The order and the repeated France are kept: the countries are a list and not a set.
    EXPECT_EQ(countries, (std::vector<int>{Tag("FRA").GetIndex(), Tag("GER").GetIndex(), Tag("FRA").GetIndex()}));
}

TEST_F(ControlCommandsTest, GamePlayOptionsSetTheDifficulty)
{
    CGamePlaySettings& settings = GetCurrentGameState().GetGamePlaySettings();
    CArray<int> options;
    options.Add(4);
    options.Add(0);
    // The first entry of the list is the difficulty, here 4; the 0 after it does not override it.
    Run(CSetGamePlayOptions(options));
    EXPECT_EQ(settings.GetDifficulty(), 4);

    CRecordingGameSetup setup;
    // The screen is told about the options even when the list is empty and nothing changes.
    Run(CSetGamePlayOptions());
    EXPECT_EQ(settings.GetDifficulty(), 4) << "an empty list leaves the difficulty";
    EXPECT_EQ(setup.calls, std::vector<std::string>{"options"});
}

TEST_F(ControlCommandsTest, TheHistoryDateMovesTheGameAndShowsThePoliticalMap)
{
    CCurrentGameState& state = InstallCountries();
    state.SetDate(CKovDate(1939, 9, 1));
    // One date lies before the starting one and one after it, so the game must move both ways; the
    // second also carries an hour.
    for (const CKovDate& date : {CKovDate(1936, 1, 1), CKovDate(1941, 6, 22, 3)}) {
        CSetHistoryDate command(date);
        Received(command)->Execute();
        EXPECT_EQ(state.GetDate(), date);
    }
    const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    EXPECT_EQ(options.GetMapMode(), 2);
    EXPECT_EQ(options.GetActiveLayers(), 0xFF9A);
}

TEST_F(ControlCommandsTest, MachinesThatSetTheSameSeedDrawTheSameNumbers)
{
    struct Case
    {
        int seed;
        int count;
    };
    for (const Case& c : {Case{1936, 0}, Case{-5, 3}, Case{7, 1000}}) {
        CSetRandomSeed command(c.seed, c.count);
        std::vector<int> draws[2];
        for (std::vector<int>& machine : draws) {
            // Draws a number first, so that the second round does not start where the first one
            // did. Equal draws can then only come from the seed in the command.
            GetRandomInteger(0);
            Received(command)->Execute();
            for (int draw = 0; draw < 5; ++draw)
                machine.push_back(GetRandomInteger(0));
        }
        EXPECT_EQ(draws[0], draws[1]) << c.seed;

        // Works out the expected number apart from the command: seed, step forward by the count,
        // then draw. With seed -5 and count 3 the first draw is the one that follows three steps.
        CSimpleRandom fresh;
        fresh.Seed(c.seed);
        fresh.StepForward(static_cast<uint32_t>(c.count));
        EXPECT_EQ(draws[0].front(), fresh.GetInteger()) << c.seed;
    }
    Run(CSetRandomSeed(99, 4));
    EXPECT_FALSE(GetCurrentGameState().GetClock().CheckSyncWords(99, 4, CKovDate())) << "the words are recorded";
}

TEST_F(ControlCommandsTest, APauseThatIsOnlyAskedForLeavesAPausedGame)
{
    // With the last flag set, the command can only bring a pause about: Bert's later request does
    // not lift Anna's.
    Run(CPauseGame("Anna", false, true));
    EXPECT_TRUE(m_idler.IsPaused());
    EXPECT_EQ(m_idler.GetPausingPlayer(), CString("Anna"));
    Run(CPauseGame("Bert", false, true));
    EXPECT_TRUE(m_idler.IsPaused());
    // With the last flag off, the same command switches: Anna's lifts the pause, and Bert's sets
    // it again under his own name.
    Run(CPauseGame("Anna", false, false));
    EXPECT_FALSE(m_idler.IsPaused());
    Run(CPauseGame("Bert", false, false));
    EXPECT_TRUE(m_idler.IsPaused());
    EXPECT_EQ(m_idler.GetPausingPlayer(), CString("Bert"));
}

TEST_F(ControlCommandsTest, PlayerConnectedReachesTheLobbyWhileItExists)
{
    auto lobby = std::make_unique<CRecordingLobby>();
    lobby->AssignNewID();
    // Both commands are made from the lobby's address but write only its id, which is how the
    // received copy finds the same lobby.
    CPlayerConnected arrived("Bert", kOtherMachine, true, lobby.get());
    CPlayerConnected left("Bert", kOtherMachine, false, lobby.get());
    std::unique_ptr<CCommand> received = Received(arrived);
    ASSERT_TRUE(received->IsValid());
    received->Execute();
    left.Execute();
    EXPECT_EQ(lobby->calls, (std::vector<std::string>{"arrived Bert 2", "left Bert 2"}));

    // Once the lobby is destroyed its id leads nowhere. The command turns invalid, and running it
    // anyway must do nothing instead of using a lobby that is gone.
    lobby.reset();
    EXPECT_FALSE(received->IsValid());
    received->Execute();

    // An id that names something else is no lobby.
    CRecordingGameSetup setup;
    // The set-up screen passes as a CLobbyInterface, so the command can be built with it, but it
    // is not the kind of lobby the command looks for.
    EXPECT_FALSE(CPlayerConnected("Bert", kOtherMachine, true, static_cast<CLobbyInterface*>(&setup)).IsValid());
}

// Each machine's lobby stands under the same identity, so the host's command
// reaches the client's lobby; a minister's identity is no lobby.
TEST_F(ControlCommandsTest, PlayerConnectedFindsEachMachinesLobbyUnderItsFixedIdentity)
{
    auto hostLobby = std::make_unique<CRecordingLobby>();
    CPlayerConnected arrived("Bert", kOtherMachine, true, hostLobby.get());
    // Both lobbies would stand under one identity in this process, so the host's goes before the
    // client's is built.
    hostLobby.reset();
    // No id is assigned here: the lobby must have the right one from its construction for the
    // command to find it.
    CRecordingLobby clientLobby;
    Received(arrived)->Execute();
    EXPECT_EQ(clientLobby.calls, (std::vector<std::string>{"arrived Bert 2"}));
    EXPECT_NE(clientLobby.GetID().type, CMinister::kIdType);
}

// Bert leaves France for a country that this machine does not know: here the
// command is invalid, but replaying the host's set-up whole still hands
// France to the AI, as on the host, and does nothing else.
TEST_F(ControlCommandsTest, AJoiningMachineReplaysTheHostsSetUpWhole)
{
    CLogRecorder log;
    CCurrentGameState& state = InstallCountries();
    // Read from text because no tag object can be made here for a country that this machine does
    // not know.
    std::unique_ptr<CTokenReader> reader =
        MakeReader("set_controller = { machineid = 2 country = \"XYZ\" other = \"FRA\" }", false);
    CPersistent* unknownCountry = nullptr;
    reader->ReadNewObject(&unknownCountry, GetCommandFactory());
    // Unknown letters are not the same as no country. This command reads as a null tag with France
    // left behind, just like a valid release to the AI, yet it must be invalid.
    ASSERT_FALSE(static_cast<CCommand*>(unknownCountry)->IsValid());
    CList<CCommand*> hostSetUp;
    hostSetUp.AddTail(new CAddPlayer("Bert", kOtherMachine, true));
    hostSetUp.AddTail(new CSetCountryControllerCommand(Tag("FRA"), kNullCountryTag, kOtherMachine));
    hostSetUp.AddTail(static_cast<CCommand*>(unknownCountry));
    const CByteBuffer gameState = WriteCommandList(hostSetUp);
    // The commands are already in the buffer as bytes, so the originals can be deleted; the
    // session builds its own from what it reads.
    hostSetUp.DeleteAll();

    m_session.SetState(kSessionSynchronising);
    // The session is handed a copy on the heap, made before it is asked to synchronise, since that
    // call works from the received state.
    m_session.SetReceivedGameState(new CByteBuffer(gameState));
    m_session.SynchronizeWithServer();

    EXPECT_EQ(m_session.GetState(), kSessionRunning);
    // The invalid command is kept with the two others, so this machine's list matches the host's
    // three.
    EXPECT_EQ(m_session.GetSessionCommands().GetSize(), 3);
    EXPECT_EQ(state.GetPlayers().GetSize(), 1);
    EXPECT_TRUE(state.IsAIControlled(Tag("FRA")));
    // Bert's first assignment gives the remote line. The invalid command still runs and adds the
    // AI line, without which France would stay with a player who has left it.
    EXPECT_EQ(log.GetLines(LOG_AI), (std::vector<std::string>{"Remote player will control FRA\n",
                                                               "AI will control FRA\n"}));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{"Attempted to assign --- to nonextistant human 2\n"}));
}

} // namespace
