/*
 * Routes the server's messages to an installed outbox or else to the session of the given name;
 * g_outbox makes that choice for single messages and notices alike.
 */
#include "morvanelib/lobby/lobbyoutbox.h"

#include "morvanelib/net/command.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/id.h"

namespace {

TLobbyOutbox* g_outbox = nullptr;

} // namespace

void SetLobbyOutbox(TLobbyOutbox* outbox)
{
    // Only the pointer is kept, so the outbox must be uninstalled before it is destroyed.
    g_outbox = outbox;
}

void PostLobbyMessage(const CString& sessionName, std::unique_ptr<CCommand> message)
{
    if (g_outbox != nullptr) {
        g_outbox->Post(sessionName, std::move(message));
        return;
    }
    // Ownership passes to the session only if one is found; otherwise the unique_ptr frees the
    // message on return.
    if (CSession* session = FindNamedReference(sessionName))
        session->PostCommand(message.release());
}

void TLobbyOutbox::PostToPeers(const CString& sessionName, std::unique_ptr<CCommand> message,
                               const std::vector<CPeerAddress>& peers)
{
    // Only copies are posted; the original is freed on return, even with no peers.
    for (const CPeerAddress& peer : peers)
        Post(sessionName, message->CloneFor(peer.address, peer.port));
}

void PostLobbyNotice(const CString& sessionName, std::unique_ptr<CCommand> message,
                     const std::vector<CPeerAddress>& peers)
{
    if (g_outbox != nullptr) {
        g_outbox->PostToPeers(sessionName, std::move(message), peers);
        return;
    }
    if (CSession* session = FindNamedReference(sessionName))
        session->PostCommandToPeers(std::move(message), peers);
}
