#pragma once

#include <chrono>
#include <memory>

#include "morvanelib/core/string.h"
#include "lobbyserver/lobbyschema.h"

class CLobbyRequestPump;
class CMetaserverApplication;
class CMetaserverDatabase;
class CMetaserverHost;
class CSession;

// Opens "sqlite:FILE" or "postgres:CONNINFO"; null, with the reason in
// error, for anything else or a database that cannot be opened.
std::unique_ptr<CMetaserverDatabase> OpenLobbyDatabase(const CString& spec, ELobbyIdColumn& idColumn,
                                                       CString& error);

// Reads the settings file into the process's settings, over what they
// hold; false, with the reason in error, when it cannot be opened. Bad
// entries are logged with file and line and skipped.
bool ReadLobbySettings(const CString& path, CString& error);

// A running lobby server: the application, registered where the handlers
// find it, over the installed database, and its session "METASESSION" on
// the port, whose requests each Step executes. The database must stay
// installed while the server lives.
class CLobbyServer
{
public:
    static constexpr int kPeerLimit = 4000;

    CLobbyServer(unsigned short port, int passwordCost);
    ~CLobbyServer();
    CLobbyServer(const CLobbyServer&) = delete;
    CLobbyServer& operator=(const CLobbyServer&) = delete;

    // False when the port could not be bound.
    bool IsListening();
    unsigned short GetPort();
    // Takes in what the network brought, executes the requests and logs
    // out the users whose peers left.
    void Step();
    CMetaserverApplication& GetApplication() { return *m_application; }
    CMetaserverHost& GetHost();
    void SetServiceWait(int milliseconds);

private:
    void LogOutDepartedPeers();

    std::unique_ptr<CMetaserverApplication> m_application;
    std::unique_ptr<CSession> m_session;
    std::unique_ptr<CLobbyRequestPump> m_pump;
    std::chrono::steady_clock::time_point m_lastPeriod = std::chrono::steady_clock::now();
};
