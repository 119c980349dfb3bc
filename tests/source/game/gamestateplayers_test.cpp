/*
 * Checks how a game state keeps players, country controllers and AI objects in step, both on the
 * machine that drives the clock and on a client. The first fixture installs a test world in a
 * state and makes an idler with a session current; taking that session away turns the same machine
 * into a client. Tests then set controllers, start the AI or hand a country over, and read back
 * the player country, the controller and the AI objects. The last fixture loads countries and
 * texts instead, to check the names that reach the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/country/countryworld.h"
#include "tests/source/game/testworld.h"

namespace
{

constexpr int kOwnMachine = 1;
constexpr int kOtherMachine = 2;

class GameStatePlayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.Install(m_state);
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }
    // The current idler is a global pointer to a member of this fixture, so it is cleared before
    // the members are destroyed.
    void TearDown() override { SetCurrentIdler(nullptr); }

    // Makes this machine a client: it no longer drives the clock.
    void BecomeClient() { m_idler.SetSession(nullptr); }

    CPlayer Player(const char* name, int machine, int countryIndex)
    {
        CPlayer player(name, machine);
        player.tag = m_world.GetCountry(countryIndex).GetCountryTag();
        return player;
    }

    // Members are destroyed in reverse order: the idler goes before the session it points to, and
    // the state before the world installed in it.
    CTestWorld m_world{4, kSampleTags};
    CCurrentGameState m_state;
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
};

TEST_F(GameStatePlayersTest, TheLocalPlayerIsFoundByMachineElseTheDefault)
{
    // With no players at all the lookup still returns a usable player, whose tag has index 0.
    const CPlayer& nobody = m_state.GetLocalPlayer();
    EXPECT_EQ(nobody.tag.GetIndex(), 0);
    EXPECT_EQ(nobody.delegationLevel, CPlayer::kNoDelegation);

    m_state.AddPlayer(Player("Bert", kOtherMachine, 2));
    m_state.AddPlayer(Player("Anna", kOwnMachine, 1));
    // Reading the flag also clears it, so two additions give one true and the next call gives
    // false.
    EXPECT_TRUE(m_state.TestAndClearPlayersChanged());
    EXPECT_FALSE(m_state.TestAndClearPlayersChanged());
    // Anna was added second, so she is found by her machine and not by her place in the list.
    EXPECT_EQ(m_state.GetLocalPlayer().name, CString("Anna"));

    m_state.ForgetMachine(kOwnMachine);
    EXPECT_EQ(m_state.GetLocalPlayer().tag.GetIndex(), 0);
    // This player shares just the machine number with Bert; the name is empty and the tag is the
    // null one.
    m_state.RemovePlayer(Player("", kOtherMachine, 0));
    EXPECT_EQ(m_state.GetPlayers().GetSize(), 1);
    EXPECT_TRUE(m_state.TestAndClearPlayersChanged());
}

TEST_F(GameStatePlayersTest, TheLocalPlayerIsTheOneOfTheSessionsMachine)
{
    m_state.AddPlayer(Player("Anna", kOwnMachine, 1));
    m_state.AddPlayer(Player("Bert", kOtherMachine, 2));
    // Only the session's machine id changes here. The same two players now give Bert, because the
    // id is looked up at the time of the call.
    m_session.AssignMachineId(kOtherMachine);
    EXPECT_EQ(m_state.GetLocalPlayer().name, CString("Bert"));
    // Alone, without a session, this machine has the first machine id.
    BecomeClient();
    EXPECT_EQ(m_state.GetLocalPlayer().name, CString("Anna"));
}

TEST_F(GameStatePlayersTest, OnlyTheLocalHumanControllerMovesThePlayer)
{
    const CCountryTag& france = m_world.GetCountry(2).GetCountryTag();
    // Controller 5 is neither the local player nor the AI, so the country counts as human but the
    // player country stays at 0.
    m_state.SetController(france, 5);
    EXPECT_EQ(m_state.GetPlayerCountry().GetIndex(), 0);
    EXPECT_FALSE(m_state.IsAIControlled(france));
    m_state.SetController(france, CGameState::kLocalController);
    EXPECT_EQ(m_state.GetPlayerCountry().GetIndex(), 2);
    // Handing the country to the AI changes its controller alone; the player country keeps index
    // 2.
    m_state.SetController(france, CGameState::kAIController);
    EXPECT_EQ(m_state.GetPlayerCountry().GetIndex(), 2);
    EXPECT_TRUE(m_state.IsAIControlled(france));

    // A tag beyond the countries changes nothing.
    m_state.SetController(CCountryTag("ZZZ", 99), CGameState::kLocalController);
    EXPECT_EQ(m_state.GetPlayerCountry().GetIndex(), 2);

    // The AI holds the country at this point, so local control is restored first. Otherwise the
    // check after ClearPlayers() would pass without it doing anything.
    m_state.SetController(france, CGameState::kLocalController);
    m_state.ClearPlayers();
    EXPECT_TRUE(m_state.IsAIControlled(france));
    EXPECT_EQ(m_state.GetPlayerCountry().GetIndex(), 0);
}

TEST_F(GameStatePlayersTest, ControllersOfAbsentPlayersGoToTheAI)
{
    CLogRecorder log;
    m_state.AddPlayer(Player("Anna", kOwnMachine, 1));
    m_state.SetController(m_world.GetCountry(1).GetCountryTag(), CGameState::kLocalController);
    // No player was added for country 3, so its controller 7 is the orphan, while Anna stands
    // behind country 1.
    m_state.SetController(m_world.GetCountry(3).GetCountryTag(), 7);
    m_state.ReleaseOrphanedControllers();
    EXPECT_FALSE(m_state.IsAIControlled(m_world.GetCountry(1).GetCountryTag()));
    EXPECT_TRUE(m_state.IsAIControlled(m_world.GetCountry(3).GetCountryTag()));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{"Human controller set for ENG, human does not exist. AI takes over\n"});
}

TEST_F(GameStatePlayersTest, TheDrivingMachineRunsEveryAICountry)
{
    CLogRecorder log;
    m_state.SetController(m_world.GetCountry(1).GetCountryTag(), CGameState::kLocalController);
    m_state.SetController(m_world.GetCountry(2).GetCountryTag(), 3);
    // The null country adds one object and country 2, held by controller 3, takes one away, so the
    // total equals the country count. The local player's country gets an object too, but an idle
    // one.
    m_state.StartAI();
    // Every country but the other machine's player's, the null one included.
    EXPECT_EQ(m_state.GetAIObjectCount(), m_world.GetCountryCount());
    EXPECT_FALSE(m_state.FindAI(1)->IsComputerControlled());
    EXPECT_EQ(m_state.FindAI(2), nullptr);
    EXPECT_TRUE(m_state.FindAI(3)->IsComputerControlled());
    const std::vector<std::string> lines = log.GetLines(LOG_AI);
    // The test must stop here on an empty list, as front() needs at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Starting AI\n");
}

TEST_F(GameStatePlayersTest, AClientMakesOnlyTheIdleAIOfItsOwnCountry)
{
    BecomeClient();
    m_state.SetController(m_world.GetCountry(4).GetCountryTag(), CGameState::kLocalController);
    m_state.StartAI();
    ASSERT_EQ(m_state.GetAIObjectCount(), 1);
    EXPECT_FALSE(m_state.FindAI(4)->IsComputerControlled());

    // Handing a country to the AI on a client only changes its controller.
    m_state.SetAIController(m_world.GetCountry(4).GetCountryTag());
    EXPECT_TRUE(m_state.IsAIControlled(m_world.GetCountry(4).GetCountryTag()));
    // Country 5 had no AI object on this client, and the handover does not create one: the count
    // stays at 1.
    m_state.SetAIController(m_world.GetCountry(5).GetCountryTag());
    EXPECT_EQ(m_state.GetAIObjectCount(), 1);
}

TEST_F(GameStatePlayersTest, TheAITakesOverOnTheDrivingMachineOnce)
{
    CLogRecorder log;
    const CCountryTag& italy = m_world.GetCountry(4).GetCountryTag();
    m_state.SetController(italy, CGameState::kLocalController);
    // StartAI() was not called, so the first handover creates the object itself. The second finds
    // the AI already in control and adds neither an object nor a log line.
    m_state.SetAIController(italy);
    m_state.SetAIController(italy);
    EXPECT_EQ(m_state.GetAIObjectCount(), 1);
    EXPECT_TRUE(m_state.FindAI(4)->IsComputerControlled());
    EXPECT_EQ(log.GetLines(LOG_AI), std::vector<std::string>{"AI takes over control of ITA\n"});
    m_state.Reset();
    EXPECT_EQ(m_state.GetAIObjectCount(), 0);
}

// The countries of the database, named in the player's language, on the
// machine that drives the clock.
class StartAITest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        auto* texts = new CTextDatabase();
        texts->Load(CTextTable(CString("GER;Germany;\nFRA;France;\n"), 1), 1);
        SetTextDatabase(texts);
        LoadCountries("GER = { }\nFRA = { }\n");
        // The state takes its countries as a list of pointers, gathered here in the order of the
        // database's indices.
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        m_state->SetCountries(countries);
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }
    void TearDown() override
    {
        // The order matters: the idler is unhooked first, then the state goes while the countries
        // it points to still exist, and the base fixture is taken down last.
        SetCurrentIdler(nullptr);
        m_state.reset();
        SetTextDatabase(nullptr);
        DestroySettings();
        CCountryWorldTest::TearDown();
    }

    // Held by pointer so that TearDown() can destroy the state before the base fixture's own
    // TearDown() runs.
    std::unique_ptr<CCurrentGameState> m_state = std::make_unique<CCurrentGameState>();
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
};

TEST_F(StartAITest, EachNewAIIsLoggedWithItsCountrysName)
{
    m_state->StartAI();
    const std::vector<std::string> lines = log.GetLines(LOG_AI);
    // The lines are searched for, not compared by position, since other AI messages share the
    // channel.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AI created for Germany\n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AI created for France\n"), lines.end());
}

} // namespace
