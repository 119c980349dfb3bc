#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>

#include "morvanelib/net/tcplink.h"

// The host's end of the large-file link: listens on its port, keeps up to 32
// connected clients, learns each one's machine id from its first 8 bytes and
// sends each the frame handed over for that id. A connection that names no
// id the host admits, or none within kIdWait, is closed, so that idle
// connections cannot lock the machines of the game out.
class CTcpServer : public CTcpLink
{
public:
    static constexpr int kRecordCount = 32;
    static constexpr int kPiecesPerUpdate = 100;
    static constexpr std::chrono::seconds kIdWait{10};

    // Whether a connection from the IPv4 address (network byte order) may
    // go by the machine id.
    using CAdmitId = std::function<bool(unsigned int address, int id)>;

    // Port 0 lets the system choose; GetPort tells which after Open.
    explicit CTcpServer(unsigned short port, CAdmitId admit = {});
    ~CTcpServer() override;

    // Binds every local address, listens; throws CTcpException.
    void Open() override;
    void CloseConnection(int clientId) override;
    void CloseAll() override;
    void Update() override;
    int GetConnectionCount() const override;
    // Only a client whose current frame has not begun to go out takes a new
    // one: a frame cut short would corrupt the stream.
    bool SetSendData(std::unique_ptr<CByteBuffer>& buffer, int clientId) override;
    unsigned short GetPort() const override { return m_port; }

    // How long a connection may wait before it names itself.
    void SetIdWait(std::chrono::milliseconds wait) { m_idWait = wait; }

private:
    struct CClientRecord
    {
        int socket = -1;
        unsigned int address = 0;
        std::unique_ptr<CByteBuffer> sendBuffer;
        // Bytes of the frame's 4-byte size, then of its data, gone out.
        int sizeBytesSent = 0;
        int bytesSent = 0;
        int clientId = -1;
        unsigned char idMessage[8] = {};
        int idBytesRead = 0;
        std::chrono::steady_clock::time_point accepted;
    };

    void AcceptConnections();
    void StoreSocket(int socket, unsigned int address);
    void CloseRecord(CClientRecord& record);
    void CloseIdleRecords();
    void ReadClientId(int index);
    void TakeClientId(int index);
    // False while the socket takes no more.
    bool SendFrameSize(CClientRecord& record);
    void SendPieces(int index);
    bool IsIdInUse(int id) const;

    unsigned short m_port;
    int m_state = 0;
    int m_listeningSocket = -1;
    CAdmitId m_admit;
    std::array<CClientRecord, kRecordCount> m_records;
    std::chrono::steady_clock::duration m_idWait = kIdWait;
};
