/*
 * Runs the lobby server by joining a network session, the application that holds users and
 * channels, and a pump that executes requests. The database and the settings are prepared by the
 * two free functions; the settings must be read before a server is constructed, because its
 * constructor takes the address, version, channels and message from them. After that the owner
 * calls Step again and again, and all network input, requests, logouts and periodic work happen
 * inside it.
 */
#include "lobbyserver/lobbyserver.h"

#include <filesystem>

#include "lobbyserver/lobbyperiodicwork.h"
#include "lobbyserver/postgresdatabase.h"
#include "lobbyserver/sqlitedatabase.h"
#include "morvanelib/core/exception.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/lobbyrequestpump.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaserverhost.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

std::unique_ptr<CMetaserverDatabase> OpenLobbyDatabase(const CString& spec, ELobbyIdColumn& idColumn,
                                                       CString& error)
{
    // Only the first colon divides the text, so the rest may hold more of them: "sqlite:C:/a.db"
    // gives "sqlite" and "C:/a.db".
    const int colon = spec.Find(':', 0);
    const CString kind = colon == -1 ? spec : spec.Mid(0, colon);
    const CString rest = colon == -1 ? CString() : spec.Mid(colon + 1, spec.GetLength());
    try {
        // SQLite needs a file name after the colon, while "postgres" is accepted with nothing
        // behind it and passes on an empty string.
        if (kind == "sqlite" && !rest.IsEmpty()) {
            idColumn = ELobbyIdColumn::IntegerPrimaryKey;
            return std::make_unique<CSqliteDatabase>(rest);
        }
        if (kind == "postgres") {
            idColumn = ELobbyIdColumn::Identity;
            return std::make_unique<CPostgresDatabase>(rest);
        }
        error = "The database must be sqlite:FILE or postgres:CONNINFO";
    } catch (const CDatabaseException& exception) {
        error = exception.GetText();
    }
    return nullptr;
}

bool ReadLobbySettings(const CString& path, CString& error)
{
    // With an error code the check reports failure by returning false instead of throwing. A
    // folder is refused as well.
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path.GetCharPtr(), failure)) {
        error = "Cannot read the settings file " + path;
        return false;
    }
    CTokenReader reader(new CTextLexer(new CBufferedFile(path, 1, false, CString())), CString("UNNAMED_SESSION"));
    GetMetaserverSettings().Read(reader);
    return true;
}

namespace {

CSessionParameters LobbySessionParameters(unsigned short port, int peerLimit)
{
    CSessionParameters parameters;
    parameters.name = kMetaserverSessionName;
    parameters.address = GetMetaserverSettings().GetAddress();
    parameters.mode = kSessionModeLobbyHost;
    parameters.port = port;
    parameters.peerLimit = peerLimit;
    parameters.version = GetMetaserverSettings().GetVersion();
    return parameters;
}

} // namespace

// The members are built in the order of their declaration, the application before the session. The
// pump has to wait for the body, because it needs the host that the session's connection provides.
CLobbyServer::CLobbyServer(unsigned short port, int passwordCost)
    : m_application(std::make_unique<CMetaserverApplication>()),
      m_session(std::make_unique<CSession>(LobbySessionParameters(port, kPeerLimit)))
{
    for (auto& channel : GetMetaserverSettings().TakeChannels())
        m_application->AddChannel(std::move(channel));
    // Every client joins "GENERAL" first: a server configured with no
    // channel opens that one.
    if (m_application->GetChannels().empty())
        m_application->AddChannel(std::make_unique<CMetaserverChannel>("GENERAL", 1, false));
    m_application->SetMotd(GetMetaserverSettings().GetMotd());
    m_application->SetPasswordCost(passwordCost);
    // The application keeps using the session's host from here on, which ties its lifetime to the
    // session's.
    m_application->SetChallengeSource(&GetHost());
    GetHost().SetPasswordCost(passwordCost);
    m_pump = std::make_unique<CLobbyRequestPump>(GetHost());
}

// The users go first: logging them out still needs the session.
CLobbyServer::~CLobbyServer()
{
    // The explicit order matters: left to themselves, the members would be destroyed in reverse
    // order of declaration, the session before the application. The pump goes before the session
    // because it was built on the session's host.
    m_application.reset();
    m_pump.reset();
    m_session.reset();
}

CMetaserverHost& CLobbyServer::GetHost()
{
    // The cast relies on the session being opened in lobby host mode; a connection of another kind
    // would throw std::bad_cast.
    return dynamic_cast<CMetaserverHost&>(m_session->GetConnection());
}

bool CLobbyServer::IsListening()
{
    return m_session->GetConnection().Connect(false, 0);
}

unsigned short CLobbyServer::GetPort()
{
    return static_cast<unsigned short>(m_session->GetPort());
}

void CLobbyServer::SetServiceWait(int milliseconds)
{
    m_session->GetConnection().SetServiceWait(milliseconds);
}

void CLobbyServer::Step()
{
    // Requests run before departures are handled, so what a peer sent just before leaving is
    // executed before its user is logged out.
    m_session->Update();
    m_pump->Run();
    LogOutDepartedPeers();
    const auto now = std::chrono::steady_clock::now();
    // The next period counts from the step that did the work, not from a fixed grid: if steps come
    // at 9 and 12 seconds, the work is done at 12 and not again before 22. The steady clock keeps
    // changes of the system time out of this.
    if (now - m_lastPeriod >= std::chrono::seconds(kLobbyPeriodSeconds)) {
        m_lastPeriod = now;
        DoLobbyPeriodicWork(*m_application);
    }
}

void CLobbyServer::LogOutDepartedPeers()
{
    for (const CDepartedPeer& peer : m_session->TakeDepartedPeers()) {
        // The try stands inside the loop so that a database failure for one peer does not keep the
        // others from being logged out.
        try {
            m_application->LogoutUser(m_application->FindUserOfPeer(peer.address, peer.port));
        } catch (const CDatabaseException& exception) {
            CLogStream(__FILE__, __LINE__, LOG_METASERVER)
                << "Failed to log out a departed user: " << exception.GetText() << "\n";
        }
    }
}
