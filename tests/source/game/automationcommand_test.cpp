/*
 * Checks a command that sets one automation flag of a player: who may send it, which area and
 * value pairs it accepts, and what executing it changes. The fixture installs a small world, seats
 * one player on the local machine and one on another, and puts an idler in place that counts
 * requests to reopen the panel. Table tests build the command afresh for each row and compare one
 * verdict. The results are then read from the player records of the current game state, which the
 * commands and the fixture share.
 */
#include "source/game/automationcommand.h"

#include <gtest/gtest.h>

#include <memory>

#include "source/app/kovidler.h"
#include "source/game/gamestate.h"
#include "tests/source/game/testworld.h"

namespace
{

constexpr int kLocalMachine = 1;
constexpr int kClientMachine = 2;
constexpr int kGermany = 1;
constexpr int kFrance = 2;

// Counts the reopen requests that executed commands make.
class CReopenCountingIdler : public CKovIdler
{
public:
    void RequestPanelReopen() override { ++reopens; }
    int reopens = 0;
};

// The local player Bob leads GER, machine 2's player FRA.
class SetAutomationCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world goes in first, because AddPlayer takes each tag from it and then sets that
        // country's controller in the state.
        m_world.Install(State());
        AddPlayer("Bob", kLocalMachine, kGermany, CGameState::kLocalController);
        AddPlayer("Eve", kClientMachine, kFrance, CGameState::kRemoteController);
        SetCurrentIdler(&m_idler);
    }
    void TearDown() override
    {
        // The idler is a member of the fixture and dies with it, so it is withdrawn as the current
        // one before that happens.
        SetCurrentIdler(nullptr);
        CCurrentGameState::DestroyInstance();
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }
    const CCountryTag& Tag(int index) const { return m_world.GetCountry(index).GetCountryTag(); }

    void AddPlayer(const char* name, int machine, int countryIndex, int controller)
    {
        CPlayer player(name, machine);
        player.tag = Tag(countryIndex);
        State().AddPlayer(player);
        State().SetController(player.tag, controller);
    }

    CTestWorld m_world{kSampleTags};
    CReopenCountingIdler m_idler;
};

TEST_F(SetAutomationCommandTest, OnlyThePlayersOwnMachineMaySendItForTheCountryItHolds)
{
    struct Case
    {
        int sender;
        int claimedMachine;
        int country;
        bool allowed;
    };
    // The sender must be the machine the command claims, and that machine's player must hold the
    // country. Row three fails on the country alone, rows four and five claim the other machine
    // (even the host may not do that), and machine 3 has no player.
    const Case cases[] = {
        {kLocalMachine, kLocalMachine, kGermany, true},
        {kClientMachine, kClientMachine, kFrance, true},
        {kClientMachine, kClientMachine, kGermany, false},
        {kClientMachine, kLocalMachine, kGermany, false},
        {kLocalMachine, kClientMachine, kFrance, false},
        {3, 3, kGermany, false},
    };
    for (const Case& c : cases) {
        CSetAutomationCommand command(Tag(c.country), c.claimedMachine, 1, 1);
        EXPECT_EQ(command.IsAllowedFrom(CCommandSender{c.sender, c.sender == kLocalMachine}), c.allowed)
            << c.sender << " for " << c.claimedMachine << ", country " << c.country;
    }
}

TEST_F(SetAutomationCommandTest, AnAreaOrValueOutsideTheirRangesAndAPlayerWithoutTheCountryAreRefused)
{
    struct Case
    {
        int machine;
        int country;
        int area;
        int value;
        bool valid;
    };
    // Areas -1 and 8 fall just outside the range. The value's limit depends on the area: area 7
    // takes 3 but not 4, while area 1 refuses 2. The last two rows hold a good pair but name a
    // country the player lacks, or a machine without a player.
    const Case cases[] = {
        {kLocalMachine, kGermany, 0, 1, true},  {kLocalMachine, kGermany, 4, 0, true},
        {kLocalMachine, kGermany, -1, 1, false}, {kLocalMachine, kGermany, 8, 1, false},
        {kLocalMachine, kGermany, 7, 4, false},  {kLocalMachine, kGermany, 7, 3, true},
        {kLocalMachine, kGermany, 1, 2, false},  {kLocalMachine, kGermany, 1, -1, false},
        {kLocalMachine, kFrance, 1, 1, false},   {7, kGermany, 1, 1, false},
    };
    for (const Case& c : cases) {
        CSetAutomationCommand command(Tag(c.country), c.machine, c.area, c.value);
        EXPECT_EQ(command.IsValid(), c.valid) << c.machine << " " << c.country << " " << c.area << " " << c.value;
        // Refused commands are executed too, so the loop below also shows that Execute leaves the
        // record alone when the command is not valid.
        command.Execute();
    }
    // Area 0 was set to 1 and area 4 to 0. Area 1 was tried four times, each time refused, and so
    // must still read 0.
    for (int area = 0; area < CPlayer::kAutomationCount; ++area)
        EXPECT_EQ(State().FindPlayer(kLocalMachine).GetAutomationFlag(area), area == 0 ? 1 : 0) << area;
}

TEST_F(SetAutomationCommandTest, ExecutingSetsThatPlayersRecordAndReopensOnlyItsOwnScreensView)
{
    CSetAutomationCommand(Tag(kFrance), kClientMachine, 3, 1).Execute();
    EXPECT_EQ(State().FindPlayer(kClientMachine).GetAutomationFlag(3), 1);
    EXPECT_EQ(State().GetLocalPlayer().GetAutomationFlag(3), 0);
    EXPECT_EQ(m_idler.reopens, 0);
    CSetAutomationCommand(Tag(kGermany), kLocalMachine, 1, 1).Execute();
    EXPECT_EQ(State().GetLocalPlayer().GetAutomationFlag(1), 1);
    EXPECT_EQ(m_idler.reopens, 1);
}

} // namespace
