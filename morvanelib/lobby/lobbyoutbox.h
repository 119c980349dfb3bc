#pragma once

#include <memory>

#include "morvanelib/core/string.h"

class CCommand;

// Where the lobby server's answers and notices go: by default the session of
// that name (FindNamedReference, then PostCommand); tests put their own.
class TLobbyOutbox
{
public:
    virtual ~TLobbyOutbox() = default;
    virtual void Post(const CString& sessionName, std::unique_ptr<CCommand> message) = 0;
};

// Not owned; null restores the named sessions.
void SetLobbyOutbox(TLobbyOutbox* outbox);
// A message for a session that does not exist is dropped.
void PostLobbyMessage(const CString& sessionName, std::unique_ptr<CCommand> message);

// The name under which the lobby server's own session is registered.
inline constexpr char kMetaserverSessionName[] = "METASESSION";
