#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "morvanelib/net/netconnection.h"

class CVersion;

// The role of a joining session (mode 0): one ENet link to the host, which
// gives this machine its id, the machines of the game, the tick and the
// set-up history, and relays every command of the game back numbered. The
// commands posted here go to the host at the end of each update; none runs
// here before the host has numbered it. Every wait is bounded on the real
// clock.
class CGameClient : public CNetConnection
{
public:
    static constexpr int kClientServiceWait = 35;
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};
    static constexpr std::chrono::milliseconds kAnswerTimeout{30000};
    static constexpr std::chrono::milliseconds kTypeQueryTimeout{5000};
    static constexpr std::chrono::milliseconds kLinkCloseTimeout{3000};

    // A host name or dotted address of the host to join.
    CGameClient(CSession* session, const CString& address, unsigned short port, int peerCount,
                int incomingBandwidth, int outgoingBandwidth);
    // The host's IPv4 address as a number. Without an address text the type
    // query asks the backup host the host named, once there is one.
    CGameClient(CSession* session, unsigned int address, unsigned short port, int peerCount,
                int incomingBandwidth, int outgoingBandwidth);
    ~CGameClient() override;

    // Joins the host: true once it answered with a state the caller reads
    // (6 game state received, 4 running, 9 refused, 10 version mismatch).
    bool Connect(bool flag, int number) override;
    void Disconnect(int wait) override;
    // The first queued command carries identity 2; asynchronous ones go at once.
    void PostCommand(CCommand* command) override;
    void Update(bool flag) override;
    // The host's session type after a version check; 0 when none answered.
    int GetServerType() override;
    unsigned int GetHostAddress() override { return m_serverAddress; }
    void SendTickCommands() override;

    // The type query and the join without blocking the frame: each begins,
    // then the session's updates carry it and each poll says how far it is.
    // A query ends with the host's type, or 0 once kTypeQueryTimeout has
    // passed on the platform's clock, which the frames read too; a join
    // with the host's settling answer (see Connect), or a failure after
    // kConnectTimeout for the link and kAnswerTimeout for the answer.
    enum class EProgress
    {
        Pending,
        Done,
        Failed,
    };
    void BeginTypeQuery();
    EProgress PollTypeQuery(int& type);
    void BeginConnect();
    EProgress PollConnect();

    // The lobby host's latest challenge to this machine, which the login
    // proof answers; none before the host sent one.
    const std::optional<CLoginChallenge>& GetLoginChallenge() const { return m_loginChallenge; }

    // A packet from the host, as the update hands each on.
    void ReceivePacket(int channel, const unsigned char* data, int length);

    // The games hosted on this machine's /24 network, on this client's port:
    // every address of the network is asked for its game's type, status and
    // name. The search runs one step per frame while it is set, and the
    // client's own update does nothing meanwhile.
    void StartLocalSearch() override;
    // One probe, then the answers that have come; the games listed so far.
    CList<CSessionConfiguration>& SearchLocalGames() override;
    void StopLocalSearch() override;
    bool IsSearching() override { return m_searching; }
    // The whole network at once, which blocks for a wait per address.
    CList<CSessionConfiguration> ScanLocalGames();
    // The text the addresses begin with; by default this machine's address
    // up to its last ".".
    void SetSearchPrefix(const CString& prefix) { m_searchPrefix = prefix; }
    // The probes wait at most this long before the next one.
    static constexpr std::chrono::seconds kSearchRetryWait{5};
    // The longest game name a server may answer.
    static constexpr int kMaxGameNameLength = 255;

private:
    void CreateClientHost(int incomingBandwidth, int outgoingBandwidth);
    bool WaitForLink(ENetPeer& link);
    bool WaitForAnswer();
    void HandleCommand(const unsigned char* data, int length);
    void HandleControlRecord(const unsigned char* data, int length);
    void HandleMachineId(int machineId);
    void HandleHeartbeat(int tick);
    void HandleGameState(const CByteBuffer& payload);
    void HandleDropMachine(int machineId);
    void HandleLoginChallenge(const CByteBuffer& payload);
    // The answers to a type query on its own link.
    void HandleQueryAnswer(const ENetEvent& event, ENetPeer& link, int& type);
    void CompareVersion(const CByteBuffer& payload);
    bool CloseLink(ENetPeer& link, int wait);
    void LogUpdateGap();
    // Events of a pending join's or query's link; false for another peer's.
    bool HandlePendingLink(const ENetEvent& event);
    void DropServerLink();

    // An address of the network to ask, and what became of it.
    struct CSearchCandidate
    {
        unsigned int address;
        CString text;
        int status;
    };
    // What a server answered so far, by its address.
    struct CGameAnswer
    {
        int type = 0;
        int status = 0;
    };
    CString GetSearchPrefix() const;
    ENetPeer* Probe(const CString& addressText);
    void HandleSearchEvent(const ENetEvent& event, int& gameType);
    void HandleSearchAnswer(const ENetEvent& event, CSearchCandidate& candidate, int& gameType);
    // A type or status answer read into the values; false for a name.
    bool ReadGameRecord(const ENetEvent& event, int& type, int& status);
    void ListGame(const ENetEvent& event, CSearchCandidate& candidate, int gameType);
    void HandleScanEvent(const ENetEvent& event, std::map<unsigned int, CGameAnswer>& answers,
                         CList<CSessionConfiguration>& found);
    CSessionConfiguration MakeFoundGame(const CString& addressText, unsigned int address, const CString& name,
                                        int type, int status) const;
    CSearchCandidate* FindCandidate(unsigned int address);
    void RetryUnanswered();
    // Resets every link of the host at once.
    void DropAllLinks();

    CString m_serverAddressText;
    unsigned int m_serverAddress = 0;
    ENetPeer* m_serverLink = nullptr;
    CList<CCommand*> m_outgoingQueue;
    unsigned int m_localCommandCounter = 1;
    int m_lastHeartbeatTick = 0;
    bool m_leaveAtUpdateEnd = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastUpdate;
    CString m_searchPrefix;
    std::vector<CSearchCandidate> m_candidates;
    CList<CSessionConfiguration> m_foundGames;
    // The links whose answer listed a game, with that game's address.
    std::map<ENetPeer*, unsigned int> m_listingLinks;
    bool m_searching = false;
    std::optional<std::chrono::steady_clock::time_point> m_retryStart;
    int m_cursor = 0;
    std::optional<CLoginChallenge> m_loginChallenge;
    // The polled query's link and answer, and the polled join's progress.
    ENetPeer* m_queryLink = nullptr;
    int m_queryType = 0;
    double m_queryStartSeconds = 0.0;
    std::chrono::steady_clock::time_point m_pendingStart;
    bool m_linkPending = false;
    bool m_linkUp = false;
};

// The session's role when it joins a host; null for the other roles.
CGameClient* GetGameClient(CSession* session);
