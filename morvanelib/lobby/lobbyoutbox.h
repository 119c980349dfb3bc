#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"

class CCommand;
struct CPeerAddress;

// Where the lobby server's answers and notices go: by default the session of
// that name (FindNamedReference, then PostCommand); tests put their own.
class TLobbyOutbox
{
public:
    virtual ~TLobbyOutbox() = default;
    virtual void Post(const CString& sessionName, std::unique_ptr<CCommand> message) = 0;
    // One message for several peers: by default a copy posted for each.
    virtual void PostToPeers(const CString& sessionName, std::unique_ptr<CCommand> message,
                             const std::vector<CPeerAddress>& peers);
};

// Not owned; null restores the named sessions.
void SetLobbyOutbox(TLobbyOutbox* outbox);
// A message for a session that does not exist is dropped.
void PostLobbyMessage(const CString& sessionName, std::unique_ptr<CCommand> message);
// A notice for each of the peers, in their order, written only once.
void PostLobbyNotice(const CString& sessionName, std::unique_ptr<CCommand> message,
                     const std::vector<CPeerAddress>& peers);

// The name under which the lobby server's own session is registered.
inline constexpr char kMetaserverSessionName[] = "METASESSION";
