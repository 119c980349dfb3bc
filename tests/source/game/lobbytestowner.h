#pragma once

#include <memory>

#include "morvanelib/net/session.h"
#include "morvanelib/net/version.h"
#include "source/game/ingamelobby.h"

class CKovGui;

// The in-game screen as the lobby sees it: the application's session is the
// last one handed over.
class CLobbyTestOwner : public TIngameLobbyOwner
{
public:
    CKovGui* GetLobbyGui() override { return gui; }
    void HandOverSession(std::unique_ptr<CSession> session) override { application = std::move(session); }
    CSession* GetCommandSession() override { return application.get(); }
    const CVersion& GetApplicationVersion() override { return version; }
    void RequestGameEnd() override { ++endRequests; }

    CKovGui* gui = nullptr;
    std::unique_ptr<CSession> application;
    CVersion version{"test"};
    int endRequests = 0;
};
