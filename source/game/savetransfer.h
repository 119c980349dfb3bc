#pragma once

#include <memory>
#include <set>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/net/largefile.h"

class CByteBuffer;

// What tells two saves of one name apart: their size and SHA-256 (hex). The
// empty one (size -1) stands for a save that is not there.
struct CSaveFingerprint
{
    int size = -1;
    CString digest;

    bool operator==(const CSaveFingerprint& other) const { return size == other.size && digest == other.digest; }
};

// The whole file, or false when it cannot be read.
bool ReadSaveBytes(const CString& path, CByteBuffer& content);
CSaveFingerprint FingerprintOf(const CByteBuffer& content);
// The file's, or the empty one when it cannot be read.
CSaveFingerprint FingerprintOfFile(const CString& path);
// A save's transfer carries its name, its size as the data value and its
// digest.
void LabelSaveTransfer(CLargeFileTransfer& transfer, const CString& name, const CSaveFingerprint& fingerprint);
CSaveFingerprint GetTransferFingerprint(const CLargeFileTransfer& transfer);
// The bytes of a received save: a plain file name, and a packed blob that
// unpacks to exactly the announced size and digest. False, logged, for any
// other.
bool UnpackReceivedSave(const CString& name, const CSaveFingerprint& announced, const CByteBuffer* packed,
                        CByteBuffer& content);
bool UnpackReceivedSave(CLargeFileTransfer& transfer, CByteBuffer& content);
// Stores a checked save at the path, written aside and renamed into place,
// never over a different save of that name (the game is loaded from the
// received bytes). False, logged, when it is not there afterwards.
bool StoreReceivedSave(const CByteBuffer& content, const CString& path);

// The game set-up's part in sending a loaded game to the machines that
// join, for a program without the screen: the host sends each other machine
// the compressed save with its name and fingerprint over the large-file
// link; a joining machine checks what it got, stores it in the save folder
// and loads it. Every machine registers one under the handler's
// fixed id. Main thread only.
class CSaveTransfers : public CLargefileHandlerInterface
{
public:
    explicit CSaveTransfers(CSession& session);
    // Deletes the transfers and lets the link close.
    ~CSaveTransfers() override;

    void OnProgress(int machineId, float progress, bool done) override;
    // On the host a refusing machine fails the transfers: it will not have
    // the game.
    void OnTransferRefused(int machineId) override;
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
    // A save refused here or by another machine, or a transfer failed.
    bool HasFailed() const { return m_failed; }
    // Ends the transfers, so that none lives once the game starts.
    void EndTransfers();

private:
    void Receive(CLargeFileTransfer& transfer);

    CSession& m_session;
    std::vector<std::unique_ptr<CLargeFileTransfer>> m_transfers;
    std::set<int> m_received;
    bool m_loaded = false;
    bool m_failed = false;
};
