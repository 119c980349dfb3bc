#pragma once

#include <memory>
#include <set>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/net/largefile.h"

class CByteBuffer;

// The game set-up's part in sending a loaded game to the machines that
// join, without its screen, until the front end comes: the host sends each
// other machine the compressed save with its name and checksum over the
// large-file link; a joining machine checks what it got, writes it into the
// save folder and loads it. Every machine registers one under the handler's
// fixed id. Main thread only.
class CSaveTransfers : public CLargefileHandlerInterface
{
public:
    explicit CSaveTransfers(CSession& session);
    // Deletes the transfers and lets the link close.
    ~CSaveTransfers() override;

    void OnProgress(int machineId, float progress, bool done) override;
    void OnTransferStarted(CLargeFileTransfer* transfer) override;
    CSession* GetSession() override { return &m_session; }

    // Keeps the link open for transfers to come and opens it now; its port.
    // Throws CTcpException.
    unsigned short OpenLink();
    // The host sends "save games/<name>.brel" to every other machine of the
    // session; false when the save cannot be read or packed.
    bool SendSaveGame(const CString& name);
    // Once per frame: the transfers' traffic, their errors, and a received
    // save checked, written and loaded.
    void Update();
    // Every machine but this one has reported the whole save.
    bool HaveAllReceived() const;
    bool HasLoaded() const { return m_loaded; }
    // A save refused or a transfer failed.
    bool HasFailed() const { return m_failed; }
    // Ends the transfers, so that none lives once the game starts.
    void EndTransfers();

private:
    void Receive(CLargeFileTransfer& transfer);
    // The bytes to load, or false after logging why they are refused.
    bool AcceptSave(CLargeFileTransfer& transfer, CByteBuffer& content);
    void Refuse(const CString& name, const char* reason);

    CSession& m_session;
    std::vector<std::unique_ptr<CLargeFileTransfer>> m_transfers;
    std::set<int> m_received;
    bool m_loaded = false;
    bool m_failed = false;
};

// The sum of the bytes, which names a save along with its file name.
int GetByteChecksum(const CByteBuffer& content);
