#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// The configuration of the online lobby, client and server side: the
// server's name and address, the game it serves and its port.
class CMetaserverSettings : public CPersistent
{
public:
    const CString& GetName() const { return m_name; }
    const CString& GetAddress() const { return m_address; }
    // Chooses the table names of the lobby database.
    const CString& GetGame() const { return m_game; }
    int GetPort() const { return m_port; }
    const CString& GetVersionText() const { return m_versionText; }

private:
    CString m_name = "metaserver";
    CString m_address = "localhost";
    CString m_game = "vellary";
    CString m_versionText;
    int m_port = 1635;
};

// The one settings object of the process, made with its defaults on first use.
CMetaserverSettings& GetMetaserverSettings();
void DestroyMetaserverSettings();
