// The in-game lobby of a multiplayer game: built when the game is entered,
// updated every frame, hidden once the start command ran, and deleted
// before the session it observes is replaced.
#include "source/app/ingameidler.h"

#include "morvanelib/net/session.h"
#include "source/app/kovapplication.h"
#include "source/game/ingamelobby.h"

namespace
{

// The lobby's sessions become the application's, and the screen posts to
// them from then on.
class CIdlerLobbyOwner : public TIngameLobbyOwner
{
public:
    CIdlerLobbyOwner(CInGameIdler& idler, CKovApplication& application) : m_idler(idler), m_application(application) {}

    CKovGui* GetLobbyGui() override { return m_idler.GetGui(); }

    void HandOverSession(std::unique_ptr<CSession> session) override
    {
        m_application.SetSession(session.release());
        m_idler.SetSession(m_application.GetSession());
    }

    CSession* GetCommandSession() override { return m_idler.GetSession(); }
    const CVersion& GetApplicationVersion() override { return m_application.GetVersion(); }
    void RequestGameEnd() override { m_idler.RequestGameOver(); }

private:
    CInGameIdler& m_idler;
    CKovApplication& m_application;
};

} // namespace

void CInGameIdler::OpenLobby()
{
    if (!IsMultiplayer() || m_application == nullptr || m_lobby)
        return;
    m_lobbyOwner = std::make_unique<CIdlerLobbyOwner>(*this, *m_application);
    m_lobby = std::make_unique<CIngameLobby>(*m_lobbyOwner, m_launch, m_chatBuffer.get());
    m_lobby->Show();
}

void CInGameIdler::UpdateLobby()
{
    if (!m_lobby)
        return;
    m_lobby->Update();
    if (m_lobby->IsFinished())
        m_lobby->Hide();
}

// A start that reaches a game without a lobby (single player, or one started
// already) changes nothing.
void CInGameIdler::RequestStart()
{
    if (!m_lobby || m_lobbyStarted)
        return;
    OnMultiplayerStarted();
    m_lobby->Dismiss();
}

void CInGameIdler::CloseLobby()
{
    m_lobby.reset();
    m_lobbyOwner.reset();
}
