/*
 * Measures two costs of the lobby's networking: taking messages from 1,000 connected peers into
 * the host's inbox, and rebuilding command objects from packet bytes. The first runs a real
 * session and a crowd of ENet clients in one thread, so both sides advance only when the benchmark
 * steps them: connect, then ask for admission, then send in batches. The other two benchmarks
 * write a packet once and read it back in each iteration. All three need the lobby's message
 * classes registered first and kept registered to the end.
 */
#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbymessagetable.h"
#include "morvanelib/lobby/metaserverhost.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/id.h"
#include "tests/morvanelib/net/networkpeers.h"

namespace
{

// The lobby's message classes in the registry for one benchmark's life.
class CLobbyRegistration
{
public:
    CLobbyRegistration()
    {
        // The ID system is started before any prototype is made, and shut down only after the
        // registry is gone.
        InitIDSystem(0, 1);
        for (int type : GetLobbyMessageTypes())
            RegisterCommandPrototype(CreateLobbyMessage(type));
    }
    ~CLobbyRegistration()
    {
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }
};

// Many lobby clients on 127.0.0.1, several to one ENet host.
class CClientCrowd
{
public:
    CClientCrowd(unsigned short port, int hosts, int peersPerHost)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        // Connecting only begins here; the handshakes complete while Service and the lobby's
        // update are called in turn. Peers are stored host after host, which SendFrom relies on.
        for (int index = 0; index < hosts; ++index) {
            ENetHost* host = enet_host_create(nullptr, peersPerHost, CNetConnection::kChannelCount, 0, 0);
            m_hosts.push_back(host);
            for (int peer = 0; peer < peersPerHost; ++peer)
                m_peers.push_back(enet_host_connect(host, &address, CNetConnection::kChannelCount, 0));
        }
    }
    ~CClientCrowd()
    {
        // Destroying a host frees its peers too, so m_peers needs no cleanup.
        for (ENetHost* host : m_hosts)
            enet_host_destroy(host);
    }

    // Takes what came and counts the connections made.
    int Service()
    {
        ENetEvent event;
        for (ENetHost* host : m_hosts) {
            // The service call moves network traffic and yields at most one event; the inner loop
            // then takes the events already queued without touching the socket again. With a
            // timeout of 0 neither waits.
            while (enet_host_service(host, &event, 0) > 0) {
                do {
                    if (event.type == ENET_EVENT_TYPE_CONNECT)
                        ++m_connected;
                    else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                        enet_packet_destroy(event.packet);
                } while (enet_host_check_events(host, &event) > 0);
            }
        }
        // The count runs over the crowd's whole life and is not lowered by a disconnect.
        return m_connected;
    }

    void SendToAll(int channel, const CByteBuffer& bytes)
    {
        for (int host = 0; host < GetHostCount(); ++host)
            SendFrom(host, channel, bytes);
    }

    // From the peers of one of the ENet hosts.
    void SendFrom(int host, int channel, const CByteBuffer& bytes)
    {
        // With 1,000 peers on 10 hosts perHost is 100, so host 3 sends from peers 300 to 399.
        const int perHost = GetSize() / GetHostCount();
        // ENet takes over a packet once it is queued, so each peer gets one of its own.
        for (int peer = host * perHost; peer < (host + 1) * perHost; ++peer)
            enet_peer_send(m_peers[peer], channel,
                           enet_packet_create(bytes.GetData(), bytes.GetSize(), ENET_PACKET_FLAG_RELIABLE));
        // Puts the packets on the wire now rather than at the next Service, which would fall
        // inside the timed part.
        enet_host_flush(m_hosts[host]);
    }

    int GetHostCount() const { return static_cast<int>(m_hosts.size()); }
    int GetSize() const { return static_cast<int>(m_peers.size()); }

private:
    std::vector<ENetHost*> m_hosts;
    std::vector<ENetPeer*> m_peers;
    int m_connected = 0;
};

// The lobby host's update takes one message from each of 1,000 admitted
// clients into its inbox, and the server takes them out. The clients'
// sending runs on their own machines and is left out of the time, all but
// their resending of what the system dropped.
void BM_LobbyHostInboxFromAThousandPeers(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the crowd and the session that uses the
    // registered commands.
    CLobbyRegistration registration;
    CSession lobby(NetworkSessionParameters("Lobby", kSessionModeLobbyHost, 0, 1100));
    lobby.GetConnection().SetServiceWait(0);
    auto& host = static_cast<CMetaserverHost&>(lobby.GetConnection());
    CClientCrowd crowd(lobby.GetPort(), 10, 100);
    if (!StepUntil([&] { lobby.Update(); crowd.Service(); }, [&] { return crowd.Service() == crowd.GetSize(); })) {
        state.SkipWithError(("connected " + std::to_string(crowd.Service())).c_str());
        return;
    }
    crowd.SendToAll(CNetConnection::kControlChannel, EncodeControlRecord({EControlType::ConnectionRequest, 0}));
    if (!StepUntil([&] { lobby.Update(); crowd.Service(); },
                   [&] { return lobby.GetMachines().GetSize() == crowd.GetSize(); })) {
        state.SkipWithError(("admitted " + std::to_string(lobby.GetMachines().GetSize())).c_str());
        return;
    }
    CMetaserverChatMessage message("hello", 5, "bob", "secret");
    const CByteBuffer packet = WriteCommandPacket(message);
    for (auto _ : state) {
        // A hundred clients at a time, as they come to a server in turn
        // rather than all in one instant.
        for (int sender = 0; sender < crowd.GetHostCount(); ++sender) {
            state.PauseTiming();
            crowd.SendFrom(sender, CNetConnection::kCommandChannel, packet);
            // Counted from what the inbox already holds: the first batch waits for 100 and the
            // tenth for 1,000, as the inbox is emptied only after the last batch.
            const int expected = host.GetInboxSize() + crowd.GetSize() / crowd.GetHostCount();
            state.ResumeTiming();
            // Datagrams the system dropped come again only once their
            // sender runs its timers.
            if (!StepUntil([&] { lobby.Update(); crowd.Service(); },
                           [&] { return host.GetInboxSize() == expected; })) {
                state.SkipWithError(("queued " + std::to_string(host.GetInboxSize())).c_str());
                return;
            }
        }
        // Emptied within the timed part, and completely, so that the next iteration counts from 0
        // again.
        while (host.TakeInboxEntry())
            ;
    }
    state.SetItemsProcessed(state.iterations() * crowd.GetSize());
}
BENCHMARK(BM_LobbyHostInboxFromAThousandPeers)->Unit(benchmark::kMillisecond);

void BM_PumpRecreatesAChatMessage(benchmark::State& state)
{
    CLobbyRegistration registration;
    CMetaserverChatMessage message("hello everybody", 5, "bob", "secret");
    const CByteBuffer packet = WriteCommandPacket(message);
    const CString session("Lobby");
    // The result is a temporary, so its destruction is timed along with the reading.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCommandPacket(packet.GetData(), packet.GetSize(), session));
}
BENCHMARK(BM_PumpRecreatesAChatMessage);

void BM_PumpRecreatesAGameListOf100Games(benchmark::State& state)
{
    CLobbyRegistration registration;
    std::vector<std::unique_ptr<CMetaserverGame>> games;
    // The list is built from plain pointers; games keeps the ownership and outlives the writing of
    // the packet.
    std::vector<CMetaserverGame*> shared;
    for (int index = 0; index < 100; ++index) {
        games.push_back(std::make_unique<CMetaserverGame>(1, 0x0A000001, 1638, "Game " + CString::FromInt(index),
                                                          "creator" + CString::FromInt(index), true, "",
                                                          CMetaserverDateTime{2009, 8, 6, 14, 5}));
        games.back()->players.Add("creator" + CString::FromInt(index));
        games.back()->players.Add("guest");
        shared.push_back(games.back().get());
    }
    CMetaserverGameList list(0, 0, shared, false, 1);
    const CByteBuffer packet = WriteCommandPacket(list);
    const CString session("Lobby");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCommandPacket(packet.GetData(), packet.GetSize(), session));
}
BENCHMARK(BM_PumpRecreatesAGameListOf100Games)->Unit(benchmark::kMicrosecond);

} // namespace
