#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/tokens/referenceobject.h"

class CLargeFileTransfer;
class CSession;
class CTcpException;
class CTcpLink;

// What receives the transfers of a machine and hears of their progress: the
// game set-up screen, registered under the fixed id that the transfer
// commands look for.
class CLargefileHandlerInterface : public CReferenceObject
{
public:
    static constexpr CID kID{26, 27};

    CLargefileHandlerInterface() : CReferenceObject(kID) {}

    // A receiver's report, on every machine of the session in the same order.
    virtual void OnProgress(int machineId, float progress, bool done) = 0;
    // A receiver refused what it got: no more is coming from it.
    virtual void OnTransferRefused(int machineId) = 0;
    // A transfer announced to this machine; the handler owns it from now on.
    virtual void OnTransferStarted(CLargeFileTransfer* transfer) = 0;
    // The session through which this machine's transfers report.
    virtual CSession* GetSession() = 0;
};

// The handler registered under its id, or null.
CLargefileHandlerInterface* FindLargefileHandler();

// One blob (a compressed saved game) from one machine of a session to
// another, known on both under the same id: the announcement and the
// progress reports go as commands through the session, the data in chunks
// inside commands (this class) or as one frame over the process's TCP link
// (CTcpFileTransfer). Transfer ids come from a counter of their own, so
// that they leave no trace in the numbering of the game's objects.
class CLargeFileTransfer : public CReferenceObject
{
public:
    static constexpr int kChunkSize = 1024;
    // The most a blob may hold: what a compressed save may grow to.
    static constexpr int kMaxBlobSize = 50000000;
    static constexpr int kMaxChunkCount = (kMaxBlobSize + kChunkSize - 1) / kChunkSize;
    // The type of the ids that transfers made here carry.
    static constexpr unsigned int kIdType = 0xFFF0;

    // A new id for the null id; any other is taken as it is.
    CLargeFileTransfer(const CID& id, int targetMachineId);
    ~CLargeFileTransfer() override;

    virtual void SetSession(CSession* session) { m_session = session; }
    // Queues the blob's chunks and announces them.
    virtual void SendBlob(const CByteBuffer& blob);
    virtual void SendNextChunk();
    virtual bool IsComplete() const { return m_done == m_total; }
    virtual const CByteBuffer* GetBlob() { return &m_blob; }
    virtual void Update() {}

    // done / total; 0 without a total.
    float GetProgress() const;
    void MarkComplete() { m_done = m_total; }
    void SetName(const CString& name, int dataValue);
    // The SHA-256 (hex) by which the owner names what the blob holds; the
    // announcement carries it.
    void SetDigest(const CString& digest) { m_digest = digest; }
    const CString& GetDigest() const { return m_digest; }
    // Sets the total, which the announcement gave.
    void SetTotal(int total) { m_total = total; }
    int GetTotal() const { return m_total; }
    const CString& GetName() const { return m_name; }
    int GetDataValue() const { return m_dataValue; }
    int GetTargetMachineId() const { return m_targetMachineId; }

    bool IsOk() const { return m_ok; }
    // False for the first call after a new error, true afterwards: the
    // caller shows each error once.
    bool TakeFirstReport();
    const CString& GetErrorText() const { return m_errorText; }
    void SetError(const CTcpException& error);
    void AcceptChunk(const CByteBuffer& chunk);
    // This machine has the whole blob.
    void SendChunkReceived();
    // This machine will not take the blob; said once to every machine.
    void Refuse();
    bool IsRefused() const { return m_refused; }

protected:
    void PostProgress(float progress, bool done);
    void PostStart(int type);
    CSession* GetSession() const { return m_session; }

    int m_total = 0;
    int m_done = 0;

private:
    CList<CByteBuffer> m_chunks;
    CByteBuffer m_blob;
    CSession* m_session = nullptr;
    int m_targetMachineId;
    CString m_name;
    int m_dataValue = -1;
    CString m_digest;
    bool m_ok = true;
    CString m_errorText = "undefined error";
    bool m_errorReported = true;
    bool m_refused = false;
};

// A transfer whose data goes as one frame over the process's TCP link: a
// server on the host, a client that connects to the host elsewhere.
class CTcpFileTransfer : public CLargeFileTransfer
{
public:
    CTcpFileTransfer(const CID& id, int targetMachineId) : CLargeFileTransfer(id, targetMachineId) {}
    // Closes the target's connection; the last transfer closes the link
    // unless it is kept open.
    ~CTcpFileTransfer() override;

    // Stores the session and opens the link or shares the one open.
    void SetSession(CSession* session) override;
    // Hands a copy of the blob to the link, or keeps it until the target
    // has connected, and announces it.
    void SendBlob(const CByteBuffer& blob) override;
    void SendNextChunk() override {}
    // The completed frame on the receiving machine, or null.
    const CByteBuffer* GetBlob() override { return m_receivedData.get(); }
    // Once per frame: the link's traffic, the waiting data, and on the
    // receiving machine the progress reports.
    void Update() override;

private:
    void RetryPendingSends();
    void ReportReceived();
    void HandleTcpError(const CTcpException& error, const char* text);

    std::vector<std::unique_ptr<CByteBuffer>> m_pendingSends;
    bool m_usesLink = false;
    int m_lastReported = 0;
    std::unique_ptr<CByteBuffer> m_receivedData;
};

// Whether a receiver reports: its share grew by more than 1 % since the
// last report.
bool IsReportDue(int done, int lastReported, int total);

// The link stays open without transfers until released.
void KeepLargeFileServer();
// Closes the link when no transfer uses it.
void ReleaseLargeFileServer();

// The port of the link: the host listens on it, the others connect to it.
void SetLargeFilePort(unsigned short port);
unsigned short GetLargeFilePort();
// The process's link, opened for the session when there is none: a server
// on the host, a client of the host elsewhere. Throws CTcpException.
CTcpLink& OpenLargeFileLink(CSession& session);
// Null while none is open.
CTcpLink* GetLargeFileLink();
