/*
 * Runs a hosting set-up screen against two bare peers on loopback and checks what a kick, a ban
 * and a lost connection leave on the host and send to the peers. A test acts on the host's rows or
 * drops a peer, then calls Step, which alternates host frames with the peers' own servicing until
 * a condition holds. The commands each peer has collected show what crossed the network, while Row
 * shows the host's own list. The last test has no peers and calls a client-mode screen directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/net/session.h"
#include "source/country/chatbuffer.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/humanitem.h"
#include "source/game/playercommands.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/source/frontend/gamesetuptest.h"
#include "tests/source/frontend/joinedpeer.h"

namespace
{

using testing::Contains;

// The set-up hosts on 127.0.0.1 and two bare machines join it, Anna and
// Bert; each keeps what the host relays to it.
class GameSetupNetworkTest : public GameSetupTest
{
protected:
    void SetUp() override
    {
        GameSetupTest::SetUp();
        m_host = new CSession(NetworkSessionParameters("Host", kSessionModeServer, 0));
        // Host and peers take turns on one thread, so a wait inside the host's servicing would
        // only hold up the peers it waits for.
        m_host->GetConnection().SetServiceWait(0);
        SetFrontEndSession(*m_frontEnd, m_host);
        OpenSetup(1);
        RunFrame();
        Join(m_anna, "Anna");
        Join(m_bert, "Bert");
    }

    // Joining goes in three steps, each waiting for the one before: the link is up, the host has
    // given an id above 0, and the host shows a row for that id. The player command carries the
    // id, so it cannot be sent earlier. A failed ASSERT leaves just this function, but Google Test
    // then skips the test body.
    void Join(CJoinedPeer& machine, const char* name)
    {
        machine.peer.ConnectTo(m_host->GetPort());
        ASSERT_TRUE(Step([&machine] { return machine.peer.connected; }));
        machine.peer.SendRecord(EControlType::ConnectionRequest);
        ASSERT_TRUE(Step([&machine] { return machine.MachineId() > 0; }));
        machine.Send(CAddPlayer(CString(name), machine.MachineId(), true));
        ASSERT_TRUE(Step([this, &machine] { return Row(machine.MachineId()) != nullptr; }));
    }

    // Frames of the host and both machines' traffic until done holds.
    bool Step(const std::function<bool()>& done)
    {
        // Both machines are serviced on every pass, so m_bert is already serviced while Anna is
        // still joining.
        return StepUntil(
            [this] {
                RunFrame();
                m_anna.Service();
                m_bert.Service();
            },
            done);
    }

    // The chat lines relayed to the machine, oldest first.
    static std::vector<std::string> RelayedChat(const CJoinedPeer& machine)
    {
        std::vector<std::string> lines;
        for (const std::unique_ptr<CCommand>& command : machine.Commands()) {
            const auto* chat = dynamic_cast<const CChatMessageCommand*>(command.get());
            if (chat != nullptr && chat->GetEntry() != nullptr)
                lines.push_back(chat->GetEntry()->message.GetCharPtr());
        }
        return lines;
    }

    // The removals of players relayed to the machine, by machine id.
    static std::vector<int> RelayedRemovals(const CJoinedPeer& machine)
    {
        std::vector<int> removed;
        for (const std::unique_ptr<CCommand>& command : machine.Commands()) {
            const auto* added = dynamic_cast<const CAddPlayer*>(command.get());
            // The same command adds and removes players; a false value marks a removal, so the
            // joins are passed over.
            if (added != nullptr && !added->GetPlayer().value)
                removed.push_back(added->GetPlayer().machineId);
        }
        return removed;
    }

    // The loopback address in the form ENet keeps it, to be matched with the host's ban list.
    static unsigned int LoopbackHost()
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        return address.host;
    }

    CSession* m_host = nullptr;
    CJoinedPeer m_anna;
    CJoinedPeer m_bert;
};

TEST_F(GameSetupNetworkTest, AKickReachesTheThirdMachineAndDropsTheKickedOne)
{
    const int anna = m_anna.MachineId();
    const int bert = m_bert.MachineId();
    EXPECT_EQ(Row(m_host->GetMachineId())->GetButton("button_kick"), nullptr);
    for (int machine : {anna, bert})
        EXPECT_NE(Row(machine)->GetButton("button_kick"), nullptr) << machine;

    Click(Row(anna)->GetWindow(), "button_kick");
    // The removal and the chat line are separate commands, so both are awaited before either is
    // checked.
    ASSERT_TRUE(Step([&] { return !RelayedRemovals(m_bert).empty() && !RelayedChat(m_bert).empty(); }));
    EXPECT_EQ(RelayedRemovals(m_bert), std::vector<int>{anna});
    EXPECT_THAT(RelayedChat(m_bert), Contains("Anna was kicked"));
    // The kicked machine is told by a drop record that carries its own id.
    EXPECT_EQ(m_anna.FindRecord(EControlType::DropMachine), anna);
    EXPECT_EQ(Row(anna), nullptr);
    EXPECT_NE(Row(bert), nullptr);
    // This is what sets a kick apart from a ban: the address stays open.
    EXPECT_FALSE(m_host->IsBanned(LoopbackHost()));
}

TEST_F(GameSetupNetworkTest, ABanShutsTheAddressOutAndTheOthersHearIt)
{
    const int bert = m_bert.MachineId();
    Click(Row(bert)->GetWindow(), "button_ban");
    // Checked before any further frame, so the ban must take hold within the click. Anna shares
    // this address and is still expected to hear the news below.
    EXPECT_TRUE(m_host->IsBanned(LoopbackHost()));
    ASSERT_TRUE(Step([&] { return !RelayedChat(m_anna).empty(); }));
    EXPECT_EQ(RelayedRemovals(m_anna), std::vector<int>{bert});
    EXPECT_THAT(RelayedChat(m_anna), Contains("Bert was banned"));
    EXPECT_EQ(Row(bert), nullptr);
}

// Only the host tells the game of a machine that left: one removal and one
// line reach the machine that stays.
TEST_F(GameSetupNetworkTest, AMachineThatLeavesIsRemovedOnceByTheHost)
{
    const int anna = m_anna.MachineId();
    m_anna.peer.Disconnect();
    ASSERT_TRUE(Step([&] { return !RelayedChat(m_bert).empty(); }));
    // Ten more frames give a second removal or chat line time to arrive; the exact comparisons
    // below would then fail.
    for (int frame = 0; frame < 10; ++frame) {
        RunFrame();
        m_bert.Service();
    }
    EXPECT_EQ(RelayedRemovals(m_bert), std::vector<int>{anna});
    EXPECT_EQ(RelayedChat(m_bert), std::vector<std::string>{"The connection to Anna is lost"});
    EXPECT_EQ(Row(anna), nullptr);
}

// A joined client's screen leaves players to the host: it removes nobody,
// bans nobody and takes no departures.
TEST_F(GameSetupTest, AJoinedClientKicksBansAndRemovesNobody)
{
    auto* client = new CSession(NetworkSessionParameters("Client", kSessionModeClient, 1));
    SetFrontEndSession(*m_frontEnd, client);
    OpenSetup(2);
    CAddPlayer(CString("Host"), 3, true).Execute();
    CAddPlayer(CString("Anna"), 5, true).Execute();
    ASSERT_FALSE(client->IsHost());
    // Counted after both joins, so any line added by the kick, the ban or the departure shows up
    // as a difference.
    const std::size_t lines = ChatLines().size();
    const CPlayer anna = Row(5)->GetPlayer();
    Setup().KickPlayer(anna);
    Setup().BanPlayer(anna);
    // Leaves one departure waiting in the session; the screen then gets two chances to take it, by
    // the event and by the session update.
    client->AddMachine(5);
    client->RemoveMachine(5);
    Setup().OnSessionEvent(kSessionEventPeersDeparted);
    m_application->UpdateSession();

    EXPECT_NE(Row(5), nullptr);
    EXPECT_EQ(ChatLines().size(), lines);
    CList<int> departed;
    // Taking the list here still yields the one entry, which shows that the screen did not take it
    // first.
    client->TakeDepartedMachines(departed);
    EXPECT_EQ(departed.GetSize(), 1) << "the screen leaves the departure to the host";
}

} // namespace
