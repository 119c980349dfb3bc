#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CMetaserverChannel;

// The configuration of the online lobby, client and server side: the
// server's name and address, the game it serves, its port and the chat
// channels it opens with.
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
    const CString& GetVersionText() const { return m_versionText; }
    const std::vector<std::unique_ptr<CMetaserverChannel>>& GetChannels() const { return m_channels; }
    // The channels, for the server to own; the settings keep none.
    std::vector<std::unique_ptr<CMetaserverChannel>> TakeChannels();

    void SetName(const CString& name) { m_name = name; }
    void SetGame(const CString& game) { m_game = game; }
    void SetPort(int port) { m_port = port; }
    void SetGamePort(unsigned short port) { m_gamePort = port; }

    // "channellist" when there are channels, "name", "address", "game",
    // "port" and "version", the version as its text both ways.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

private:
    std::vector<std::unique_ptr<CMetaserverChannel>> m_channels;
    CString m_name = "metaserver";
    CString m_address = "localhost";
    CString m_game = "vellary";
    CString m_versionText;
    int m_port = 1635;
    unsigned short m_gamePort = 1638;
};

// The one settings object of the process, made with its defaults on first use.
CMetaserverSettings& GetMetaserverSettings();
void DestroyMetaserverSettings();
