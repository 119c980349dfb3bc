#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/net/version.h"
#include "morvanelib/tokens/persistent.h"

class CMetaserverChannel;

// The configuration of the online lobby, client and server side: the
// server's name and address, the game it serves, its port, the version of
// the program it admits and the chat channels it opens with. The server
// also reads its database, its message of the day and its games' port.
class CMetaserverSettings : public CPersistent
{
public:
    CMetaserverSettings();
    ~CMetaserverSettings() override;

    const CString& GetName() const { return m_name; }
    const CString& GetAddress() const { return m_address; }
    // Chooses the table names of the lobby database.
    const CString& GetGame() const { return m_game; }
    int GetPort() const { return m_port; }
    // The port the lobby tells players to reach a game's host on.
    unsigned short GetGamePort() const { return m_gamePort; }
    // The server announces it; a client of another version is not admitted.
    const CVersion& GetVersion() const { return m_version; }
    // "sqlite:FILE" or "postgres:CONNINFO"; empty when not configured. It
    // may hold a password, so it is never written back or logged.
    const CString& GetDatabase() const { return m_database; }
    const CString& GetMotd() const { return m_motd; }
    const std::vector<std::unique_ptr<CMetaserverChannel>>& GetChannels() const { return m_channels; }
    // The channels, for the server to own; the settings keep none.
    std::vector<std::unique_ptr<CMetaserverChannel>> TakeChannels();

    void SetName(const CString& name) { m_name = name; }
    void SetGame(const CString& game) { m_game = game; }
    void SetPort(int port) { m_port = port; }
    void SetGamePort(unsigned short port) { m_gamePort = port; }

    // "channellist" when there are channels, "name", "address", "game",
    // "port", "version" as a record both ways, "motd" and "game_port";
    // "database" is read only.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

private:
    void ReadGamePort(CTokenReader& reader);

    std::vector<std::unique_ptr<CMetaserverChannel>> m_channels;
    CString m_name = "metaserver";
    CString m_address = "localhost";
    CString m_game = "vellary";
    CVersion m_version;
    CString m_database;
    CString m_motd;
    int m_port = 1635;
    unsigned short m_gamePort = 1638;
};

// The one settings object of the process, made with its defaults on first use.
CMetaserverSettings& GetMetaserverSettings();
void DestroyMetaserverSettings();
