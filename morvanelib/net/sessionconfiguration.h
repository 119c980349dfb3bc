#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/net/version.h"
#include "morvanelib/tokens/persistent.h"

// How a game session shows itself to other machines: name, address, port,
// kind and status. A value, copied into sessions, game lists and screens.
class CSessionConfiguration : public CPersistent
{
public:
    CSessionConfiguration() = default;
    CSessionConfiguration(const CString& sessionName, const CString& stringAddress, int port,
                          const CString& gameText, unsigned int address, int type, int basicType,
                          int status, const CVersion& version, bool flag);
    // Address and type 0.
    CSessionConfiguration(const CString& sessionName, const CString& stringAddress, int port,
                          const CString& gameText, int status, int basicType,
                          const CVersion& version, bool flag);

    // The seven keyed fields without a block of their own.
    void Write(CTokenWriter& writer) override;
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // The same address text, port and address; names, types and statuses
    // may differ.
    bool Equals(const CSessionConfiguration& other) const;

    const CString& GetSessionName() const { return m_sessionName; }
    const CString& GetGameText() const { return m_gameText; }
    const CString& GetStringAddress() const { return m_stringAddress; }
    unsigned int GetAddress() const { return m_address; }
    int GetType() const { return m_type; }
    int GetStatus() const { return m_status; }
    bool HasStatus() const { return m_status != 0; }
    int GetPort() const { return m_port; }
    int GetBasicType() const { return m_basicType; }
    const CVersion& GetVersion() const { return m_version; }
    bool GetFlag() const { return m_flag; }

private:
    CString m_sessionName = "INVALID";
    CString m_gameText = "NO_GAME";
    CString m_stringAddress;
    unsigned int m_address = 0;
    int m_type = 0;
    int m_status = 0;
    int m_port = 0;
    int m_basicType = 2;
    CVersion m_version;
    bool m_flag = false;
};
