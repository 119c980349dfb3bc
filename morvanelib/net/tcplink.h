#pragma once

#include <memory>

class CByteBuffer;

// The link that carries large blobs (a saved game for a joining machine) next
// to the game session's traffic: a server on the host, a client on every
// other machine. The server hands each client's data over as frames, a
// 4-byte little-endian length and that many bytes; the client names itself
// first with 8 bytes, 0 and its machine id. Both ends run on non-blocking
// sockets, driven by Update once per frame, and never wait. Socket failures
// throw CTcpException.
class CTcpLink
{
public:
    // The port of the link when the settings give none.
    static constexpr unsigned short kDefaultPort = 1634;
    // The most a frame may hold: what a compressed save may grow to.
    static constexpr int kMaxFrameSize = 50000000;
    // The most bytes one send or read of frame data moves.
    static constexpr int kPieceSize = 1500;

    CTcpLink() = default;
    CTcpLink(const CTcpLink&) = delete;
    CTcpLink& operator=(const CTcpLink&) = delete;
    virtual ~CTcpLink() = default;

    virtual void Open() = 0;
    virtual void CloseConnection(int clientId) = 0;
    virtual void CloseAll() = 0;
    virtual void Update() = 0;
    virtual int GetConnectionCount() const = 0;
    // Takes the buffer for the client when it can; false leaves it with the
    // caller, who offers it again later.
    virtual bool SetSendData(std::unique_ptr<CByteBuffer>& buffer, int clientId);
    // The frame last completed, once; null until another one completes.
    virtual const CByteBuffer* TakeReceivedData() { return nullptr; }
    // Bytes of the current frame that have arrived.
    virtual int GetReceivedSize() const { return 0; }
    // The size the current frame announced.
    virtual int GetAnnouncedSize() const { return 0; }
    // The port the link listens on or connects to.
    virtual unsigned short GetPort() const = 0;
};
