/*
 * Checks what CMultiplayerHandler does when machines leave the session or the host is lost, using
 * an in-game idler that notes each posted command before passing it on. SetUp makes a game of
 * three: Anna on machine 1, and Bert and Carl on machines 2 and 3, each with a remotely controlled
 * country. A test changes the session's machines, raises the session event and compares the
 * handler's lists with the posted command types. Posting alone does not change the game, so the
 * host test updates the session before it counts the remaining players.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "source/app/ingameidler.h"
#include "source/app/multiplayerhandler.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/game/commandtable.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/testworld.h"

namespace
{

// Remembers the type of every command the screen posts, and the countries
// handed to the AI, before the session takes them.
class CPostRecordingIdler : public CInGameIdler
{
public:
    void PostViewCommand(CCommand* command) override
    {
        posted.push_back(command->GetType());
        // The cast gives null for other commands, so handedToAI holds just the AI starts, in
        // posting order.
        if (const auto* start = dynamic_cast<const CStartAICommand*>(command))
            handedToAI.push_back(start->GetCountry());
        CInGameIdler::PostViewCommand(command);
    }
    long Count(int type) const { return std::count(posted.begin(), posted.end(), type); }

    std::vector<int> posted;
    std::vector<CCountryTag> handedToAI;
};

class MultiplayerHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAllCommands();
        m_world.Install(GetCurrentGameState());
        CCurrentGameState& state = GetCurrentGameState();
        state.AddPlayer(CPlayer("Anna", 1));
        const char* const others[][2] = {{"Bert", "FRA"}, {"Carl", "ITA"}};
        // The machine number picks the row: machine 2 takes others[0], Bert with FRA, and machine
        // 3 takes others[1], Carl with ITA. Each machine also joins the session, so that a test
        // can remove it again.
        for (int machine = 2; machine <= 3; ++machine) {
            CPlayer player(others[machine - 2][0], machine);
            player.tag = Tag(others[machine - 2][1]);
            state.AddPlayer(player);
            state.SetController(player.tag, CGameState::kRemoteController);
            m_session.AddMachine(machine);
        }
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }
    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        CCurrentGameState::DestroyInstance();
        DestroyCommandRegistry();
    }

    // Searches the countries from index 1 and gives the null tag when none has these letters.
    const CCountryTag& Tag(const char* letters)
    {
        for (int index = 1; index <= m_world.GetCountryCount(); ++index) {
            if (CString(m_world.GetCountry(index).GetCountryTag().GetLetters()) == letters)
                return m_world.GetCountry(index).GetCountryTag();
        }
        return kNullCountryTag;
    }

    CTestWorld m_world{2, {"GER", "FRA", "ITA"}};
    CSession m_session{OfflineSessionParameters("SESSION")};
    CPostRecordingIdler m_idler;
};

// The host posts a removal and a controller change for each lost player and
// one chat line for the report; "AI" then hands each country over once.
TEST_F(MultiplayerHandlerTest, TwoPlayersLostInOneReportMakeOneTextAndFreeBothCountries)
{
    CLogRecorder log;
    CMultiplayerHandler handler(m_idler);
    // Both machines go before the single event is raised, so one report has to cover two players.
    m_session.RemoveMachine(2);
    m_session.RemoveMachine(3);
    handler.OnSessionEvent(kSessionEventPeersDeparted);
    EXPECT_EQ(handler.GetLostNames(), CString("Bert, Carl"));
    EXPECT_EQ(handler.GetLostCountries(), (std::vector<CCountryTag>{Tag("FRA"), Tag("ITA")}));
    EXPECT_EQ(m_idler.Count(CAddPlayer::kType), 2);
    EXPECT_EQ(m_idler.Count(CSetCountryControllerCommand::kType), 2);
    EXPECT_EQ(m_idler.Count(CChatMessageCommand::kType), 1);
    EXPECT_EQ(m_idler.Count(CStartAICommand::kType), 0) << "the AI waits for the player's answer";

    // Carries out the posted removals, which leaves Anna as the only player.
    m_session.Update();
    EXPECT_EQ(GetCurrentGameState().GetPlayers().GetSize(), 1);
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());

    // The first press posts one start for each lost country, in the order of loss, and empties the
    // list. The second press finds nothing left, so the count stays at two.
    handler.OnAIButton();
    EXPECT_TRUE(handler.GetLostCountries().empty());
    EXPECT_EQ(m_idler.Count(CStartAICommand::kType), 2);
    EXPECT_EQ(m_idler.handedToAI, (std::vector<CCountryTag>{Tag("FRA"), Tag("ITA")}));
    handler.OnAIButton();
    EXPECT_EQ(m_idler.Count(CStartAICommand::kType), 2) << "a country goes to the AI once";
}

TEST_F(MultiplayerHandlerTest, AMachineWithoutAPlayerIsNoLoss)
{
    CMultiplayerHandler handler(m_idler);
    CList<int> machines;
    // SetUp's players sit on machines 1 to 3, so machine 7 matches none of them.
    machines.AddTail(7);
    handler.OnPlayersLost(machines);
    EXPECT_TRUE(handler.GetLostNames().IsEmpty());
    EXPECT_TRUE(handler.GetLostCountries().empty());
}

TEST_F(MultiplayerHandlerTest, ALostHostForcesThePause)
{
    CMultiplayerHandler handler(m_idler);
    handler.OnSessionEvent(kSessionEventHostLost);
    // Already paused when the event returns, without a session update in between.
    EXPECT_TRUE(m_idler.IsPaused());
    EXPECT_TRUE(m_idler.GetPauseRequests().IsForced());
}

// Only the host answers departed players: a client takes no loss, so it
// frees no country and posts nothing.
TEST_F(MultiplayerHandlerTest, AClientLeavesDepartedPlayersToTheHost)
{
    CSessionParameters parameters;
    parameters.name = "HandlerClient";
    parameters.mode = kSessionModeClient;
    CSession client(parameters);
    // Joining and leaving gives the client a departure like the host's, so only the session mode
    // differs.
    client.AddMachine(2);
    client.RemoveMachine(2);
    m_idler.SetSession(&client);
    CMultiplayerHandler handler(m_idler);
    handler.OnSessionEvent(kSessionEventPeersDeparted);
    EXPECT_TRUE(handler.GetLostNames().IsEmpty());
    EXPECT_TRUE(handler.GetLostCountries().empty());
    EXPECT_EQ(GetCurrentGameState().GetPlayers().GetSize(), 3);
    EXPECT_TRUE(m_idler.posted.empty()) << "no removal, controller change, pause or chat line";
    // The client session is a local that ends with this test, so the idler is handed back the
    // fixture's session before TearDown.
    m_idler.SetSession(&m_session);
}

} // namespace
