#pragma once

#include <memory>

#include "morvanelib/net/tcplink.h"

// A joining machine's end of the large-file link: connects to the host,
// names itself by its machine id and collects the frames the host sends. A
// connection that fails or ends is made again on a new socket, and a frame
// cut short with it is dropped; a frame that announces more than
// kMaxFrameSize bytes closes the link, since nothing after it can be trusted.
class CTcpClient : public CTcpLink
{
public:
    // The address in network byte order.
    CTcpClient(unsigned int serverAddress, unsigned short port, unsigned int id);
    ~CTcpClient() override;

    // Starts connecting; throws CTcpException.
    void Open() override;
    void CloseConnection(int clientId) override;
    void CloseAll() override;
    void Update() override;
    int GetConnectionCount() const override { return m_state == 1 ? 1 : 0; }
    const CByteBuffer* TakeReceivedData() override;
    int GetReceivedSize() const override { return m_frameSize - m_bytesMissing; }
    int GetAnnouncedSize() const override { return m_frameSize; }
    unsigned short GetPort() const override { return m_port; }

private:
    void SendId();
    // True once the size is whole; a new frame starts with it.
    bool ReadFrameSize();
    void StartFrame(int size);
    void ReadFrameData();
    void Reconnect();

    unsigned short m_port;
    int m_state = 0;
    int m_socket = -1;
    unsigned int m_serverAddress;
    int m_frameSize = 0;
    bool m_frameComplete = false;
    std::unique_ptr<CByteBuffer> m_receiveBuffer;
    int m_bytesMissing = 0;
    unsigned char m_sizeBytes[4] = {};
    int m_sizeBytesRead = 0;
    unsigned int m_id;
    int m_idBytesSent = 0;
};
