// The game client's search for games hosted on the local network.

#include <enet/enet.h>

#include <algorithm>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/gameclient.h"
#include "morvanelib/net/localaddress.h"
#include "morvanelib/net/session.h"

namespace {

// The highest number put after the prefix. StartLocalSearch goes up to and including it, while
// ScanLocalGames stops one short, at 254.
constexpr int kNetworkSize = 255;

CLogStream Log(int line)
{
    return CLogStream("server", line, LOG_MESSAGING_DEBUG);
}

// A game status under which the incremental search lists a game.
bool IsListedStatus(int status)
{
    return status == 1 || status == 2;
}

} // namespace

CString CGameClient::GetSearchPrefix() const
{
    if (!m_searchPrefix.IsEmpty())
        return m_searchPrefix;
    const CString address = GetLocalAddressText();
    return address.Mid(0, address.ReverseFind('.', address.GetLength()) + 1);
}

// Only prepares the search: no packet leaves here, as the probes go out one per SearchLocalGames
// call. The results of an earlier search are dropped at this point, not when that search is
// stopped.
void CGameClient::StartLocalSearch()
{
    m_candidates.clear();
    m_foundGames.RemoveAll();
    m_listingLinks.clear();
    m_cursor = 0;
    m_searching = true;
    const CString prefix = GetSearchPrefix();
    for (int number = 1; number <= kNetworkSize; ++number) {
        const CString text = prefix + CString::FromInt(number);
        ENetAddress address{};
        enet_address_set_host_ip(&address, text.GetCharPtr());
        // The numeric address is kept so that FindCandidate can match it against the address of an
        // event's peer. Status -1 means no link has come up yet, and only a negative status is
        // probed.
        m_candidates.push_back({address.host, text, -1});
    }
}

// Begins a link without waiting for it; the outcome arrives later as an event. The result is null
// without a host, for a text that is no address, or when ENet has no free peer slot.
ENetPeer* CGameClient::Probe(const CString& addressText)
{
    ENetAddress address{};
    if (m_host == nullptr || enet_address_set_host_ip(&address, addressText.GetCharPtr()) != 0)
        return nullptr;
    address.port = GetPort();
    ENetPeer* peer = enet_host_connect(m_host, &address, kChannelCount, 0);
    if (peer != nullptr)
        ApplyPeerTimeouts(peer);
    return peer;
}

CList<CSessionConfiguration>& CGameClient::SearchLocalGames()
{
    // One address is taken per call. Each probe restarts the retry clock, so the wait before a new
    // pass counts from the last probe sent, not from the start of the pass.
    if (m_cursor < static_cast<int>(m_candidates.size())) {
        const CSearchCandidate& candidate = m_candidates[m_cursor++];
        if (candidate.status < 0) {
            Probe(candidate.text);
            m_retryStart = std::chrono::steady_clock::now();
        }
    } else if (m_retryStart && std::chrono::steady_clock::now() - *m_retryStart > kSearchRetryWait) {
        RetryUnanswered();
    }
    int gameType = 0;
    ENetEvent event;
    // Each turn waits up to m_serviceWait for an event, so the loop ends at the first wait in
    // which nothing arrives. Handling an event may also end it, which is why m_searching is tested
    // again every time.
    while (m_searching && m_host != nullptr && enet_host_service(m_host, &event, m_serviceWait) > 0)
        HandleSearchEvent(event, gameType);
    return m_foundGames;
}

// The links that never connected make room for a new pass.
void CGameClient::RetryUnanswered()
{
    Log(__LINE__) << "Local games: Retry...\n";
    for (size_t index = 0; index < m_host->peerCount; ++index) {
        ENetPeer& peer = m_host->peers[index];
        // Established links stay, since their servers may still answer or have a listed game whose
        // end is noticed through the disconnect event. The others hold peer slots that the new
        // probes need.
        if (peer.state != ENET_PEER_STATE_CONNECTED && peer.state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect(&peer, 0);
            enet_peer_reset(&peer);
        }
    }
    // The next pass walks all candidates again, but SearchLocalGames probes just those whose
    // status is still negative.
    m_cursor = 0;
}

void CGameClient::HandleSearchEvent(const ENetEvent& event, int& gameType)
{
    CSearchCandidate* candidate = FindCandidate(event.peer->address.host);
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        Log(__LINE__) << "Local games: Found server...\n";
        SendRecord(EControlType::GameInfoRequest, 0, GetPeerIndex(*event.peer), nullptr);
        // Zero marks a server that is linked but has not told its status: no longer probed, and
        // not yet fit for listing.
        if (candidate != nullptr)
            candidate->status = 0;
        return;
    case ENET_EVENT_TYPE_RECEIVE:
        if (candidate != nullptr && event.channelID == kControlChannel)
            HandleSearchAnswer(event, *candidate, gameType);
        // ENet hands a received packet over to the application, so it is released here whether or
        // not it was read.
        enet_packet_destroy(event.packet);
        return;
    case ENET_EVENT_TYPE_DISCONNECT: {
        const auto listing = m_listingLinks.find(event.peer);
        // Only a link that listed a game has an entry, so the end of any other link changes
        // nothing in the list.
        if (listing == m_listingLinks.end())
            return;
        const unsigned int address = listing->second;
        m_listingLinks.erase(listing);
        for (auto* node = m_foundGames.GetHead(); node != nullptr; node = node->next) {
            if (node->value.GetAddress() == address) {
                m_foundGames.RemoveNode(node);
                if (CSearchCandidate* gone = FindCandidate(address))
                    gone->status = -1;
                return;
            }
        }
        return;
    }
    default:
        return;
    }
}

void CGameClient::HandleSearchAnswer(const ENetEvent& event, CSearchCandidate& candidate, int& gameType)
{
    // The order of the test matters: ReadGameRecord first stores a type or status, and only a name
    // gets as far as the status check. A server sending type 3, status 1 and then its name is
    // listed with 3 and 1; a name that arrives before any status finds 0 and is passed over.
    if (!ReadGameRecord(event, gameType, candidate.status) && IsListedStatus(candidate.status))
        ListGame(event, candidate, gameType);
}

bool CGameClient::ReadGameRecord(const ENetEvent& event, int& type, int& status)
{
    const auto* data = event.packet->data;
    const int length = static_cast<int>(event.packet->dataLength);
    if (IsGameNamePacket(data, length))
        return false;
    ControlRecord record;
    CByteBuffer payload;
    // True here means "not a name", so a packet that cannot be decoded leaves both values alone
    // and is never listed as a game.
    if (!DecodeControlRecord(data, length, record, payload))
        return true;
    if (record.type == EControlType::TypeReply) {
        Log(__LINE__) << "Got gametype...\n";
        type = record.value;
    } else if (record.type == EControlType::GameStatus) {
        Log(__LINE__) << "Got gamestatus...\n";
        status = record.value;
    }
    return true;
}

// A name longer than any game's is no answer.
void CGameClient::ListGame(const ENetEvent& event, CSearchCandidate& candidate, int gameType)
{
    const int length = static_cast<int>(event.packet->dataLength);
    // The length of the whole packet is measured, before any of it is decoded as a name.
    if (length > kMaxGameNameLength) {
        Log(__LINE__) << "Local games: a name of " << length << " bytes from " << candidate.text << " refused\n";
        return;
    }
    Log(__LINE__) << "Added game...\n";
    const CSessionConfiguration game = MakeFoundGame(candidate.text, candidate.address,
                                                     DecodeGameNamePacket(event.packet->data, length), gameType,
                                                     candidate.status);
    bool listed = false;
    for (auto* node = m_foundGames.GetHead(); node != nullptr && !listed; node = node->next)
        listed = node->value.Equals(game);
    if (!listed)
        m_foundGames.AddTail(game);
    // Noted even when an equal game was already in the list, so that the end of this link removes
    // that entry.
    m_listingLinks[event.peer] = candidate.address;
    // 3 is not a listed status, so a repeated name does not list the game twice, and it is not
    // negative, so the address is not probed again.
    candidate.status = 3;
}

CSessionConfiguration CGameClient::MakeFoundGame(const CString& addressText, unsigned int address,
                                                 const CString& name, int type, int status) const
{
    return CSessionConfiguration(m_session->GetNameString(), addressText, GetPort(), name, address, type,
                                 kSessionModeClient, status, CVersion(), false);
}

// Null for an address outside the searched network; callers must check. The pointer goes into
// m_candidates and holds until StartLocalSearch refills it.
CGameClient::CSearchCandidate* CGameClient::FindCandidate(unsigned int address)
{
    const auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                                    [address](const CSearchCandidate& candidate) { return candidate.address == address; });
    return found != m_candidates.end() ? &*found : nullptr;
}

// The games found stay readable afterwards. The listing links are forgotten because resetting a
// peer raises no disconnect event that would clear them one by one.
void CGameClient::StopLocalSearch()
{
    m_searching = false;
    m_retryStart.reset();
    m_listingLinks.clear();
    DropAllLinks();
}

void CGameClient::DropAllLinks()
{
    if (m_host == nullptr)
        return;
    for (size_t index = 0; index < m_host->peerCount; ++index) {
        enet_peer_disconnect(&m_host->peers[index], 0);
        enet_peer_reset(&m_host->peers[index]);
    }
    enet_host_flush(m_host);
}

// Each server's answers are kept apart, so that a name is listed with its
// own server's type and status however the answers interleave.
CList<CSessionConfiguration> CGameClient::ScanLocalGames()
{
    CList<CSessionConfiguration> found;
    std::map<unsigned int, CGameAnswer> answers;
    const CString prefix = GetSearchPrefix();
    for (int number = 1; number < kNetworkSize && m_host != nullptr; ++number) {
        ENetPeer* peer = Probe(prefix + CString::FromInt(number));
        if (peer != nullptr)
            answers[peer->address.host];
        ENetEvent event;
        while (enet_host_service(m_host, &event, m_serviceWait) > 0)
            HandleScanEvent(event, answers, found);
    }
    DropAllLinks();
    return found;
}

void CGameClient::HandleScanEvent(const ENetEvent& event, std::map<unsigned int, CGameAnswer>& answers,
                                  CList<CSessionConfiguration>& found)
{
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        Log(__LINE__) << "Found server...\n";
        SendRecord(EControlType::GameInfoRequest, 0, GetPeerIndex(*event.peer), nullptr);
        return;
    }
    if (event.type != ENET_EVENT_TYPE_RECEIVE)
        return;
    const auto answer = answers.find(event.peer->address.host);
    if (answer != answers.end() && event.channelID == kControlChannel &&
        !ReadGameRecord(event, answer->second.type, answer->second.status)) {
        const int length = static_cast<int>(event.packet->dataLength);
        // Any status but 0 lists the game here, whereas the incremental search accepts only 1 and
        // 2.
        if (answer->second.status != 0 && length <= kMaxGameNameLength) {
            Log(__LINE__) << "Added game...\n";
            char text[16] = {};
            enet_address_get_host_ip(&event.peer->address, text, sizeof text);
            found.AddTail(MakeFoundGame(text, event.peer->address.host, DecodeGameNamePacket(event.packet->data, length),
                                        answer->second.type, answer->second.status));
        }
        // The status is used up by the name, so a second name from the same server is not listed
        // unless a new status came before it.
        answer->second.status = 0;
    }
    enet_packet_destroy(event.packet);
}
