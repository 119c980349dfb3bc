/*
 * Sends a saved game from the host to the session's other machines and loads it there.
 * SendSaveGame makes one labelled transfer per machine; Update drives them and, on a joining
 * machine, hands a complete one to Receive, which unpacks, checks, stores and loads it. The
 * network callbacks add to m_transfers, m_received and m_failed, and the last two feed
 * HaveAllReceived and HasFailed. Once set, the loaded and failed flags stay set for the object's
 * life.
 */
#include "source/game/savetransfer.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sha256.h"
#include "morvanelib/io/buffercompression.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/tcplink.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"

namespace
{

CLogStream LogError(int line)
{
    return CLogStream(__FILE__, line, LOG_ERROR);
}

bool Refuse(const CString& name, const char* reason)
{
    LogError(__LINE__) << "Refused the saved game \"" << name << "\" from the host: " << reason << "\n";
    return false;
}

} // namespace

bool ReadSaveBytes(const CString& path, CByteBuffer& content)
{
    try {
        CDiscFile file(path, 0, false);
        return file.ReadIntoBuffer(content);
    } catch (const CFileException&) {
        return false;
    }
}

CSaveFingerprint FingerprintOf(const CByteBuffer& content)
{
    return {content.GetSize(), ComputeSha256Hex(content.GetData(), static_cast<std::size_t>(content.GetSize()))};
}

CSaveFingerprint FingerprintOfFile(const CString& path)
{
    // An empty file has size 0 and a digest, so it differs from an unreadable one, whose size
    // stays -1.
    CByteBuffer content;
    return ReadSaveBytes(path, content) ? FingerprintOf(content) : CSaveFingerprint{};
}

void LabelSaveTransfer(CLargeFileTransfer& transfer, const CString& name, const CSaveFingerprint& fingerprint)
{
    transfer.SetName(name, fingerprint.size);
    transfer.SetDigest(fingerprint.digest);
}

CSaveFingerprint GetTransferFingerprint(const CLargeFileTransfer& transfer)
{
    return {transfer.GetDataValue(), transfer.GetDigest()};
}

// The announced size bounds the unpacking before any byte is used.
bool UnpackReceivedSave(const CString& name, const CSaveFingerprint& announced, const CByteBuffer* packed,
                        CByteBuffer& content)
{
    // The name comes from the host and later becomes part of a path, so it is tested before
    // anything else.
    if (!IsPlainName(name))
        return Refuse(name, "its name is no plain file name");
    if (announced.size < 0 || announced.size > CLargeFileTransfer::kMaxBlobSize || !IsSha256Hex(announced.digest))
        return Refuse(name, "it comes without a size and digest");
    if (packed == nullptr || !DecompressBuffer(*packed, content))
        return Refuse(name, "it does not unpack");
    // Hashes the unpacked bytes, the same form the host labelled before packing.
    if (!(FingerprintOf(content) == announced))
        return Refuse(name, "its bytes miss the size or digest");
    return true;
}

bool UnpackReceivedSave(CLargeFileTransfer& transfer, CByteBuffer& content)
{
    return UnpackReceivedSave(transfer.GetName(), GetTransferFingerprint(transfer), transfer.GetBlob(), content);
}

bool StoreReceivedSave(const CByteBuffer& content, const CString& path)
{
    const CSaveFingerprint local = FingerprintOfFile(path);
    // The same bytes are already there, so nothing is written.
    if (local == FingerprintOf(content))
        return true;
    // A size of 0 or more means a readable file with other content; a missing one has -1 and goes
    // on to be written.
    if (local.size >= 0) {
        LogError(__LINE__) << "Kept the different local save " << path << "; the received game is loaded from memory\n";
        return false;
    }
    try {
        CDiscFile::CreateDirectories(path);
        WriteSaveGameContent(content, path);
    } catch (const CFileException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << "failed to store game locally\n";
        LogError(__LINE__) << failure.GetDescription() << "\n";
        return false;
    }
    return true;
}

CSaveTransfers::CSaveTransfers(CSession& session) : m_session(session)
{
}

CSaveTransfers::~CSaveTransfers()
{
    EndTransfers();
}

void CSaveTransfers::OnProgress(int machineId, float, bool done)
{
    // The ids form a set, so repeated reports from one machine count once.
    if (done)
        m_received.insert(machineId);
}

void CSaveTransfers::OnTransferRefused(int machineId)
{
    LogError(__LINE__) << "Machine " << machineId << " refused the saved game\n";
    if (m_session.IsHost())
        m_failed = true;
}

void CSaveTransfers::OnTransferStarted(CLargeFileTransfer* transfer)
{
    // Takes ownership: the transfer lives until EndTransfers clears the list.
    m_transfers.emplace_back(transfer);
}

unsigned short CSaveTransfers::OpenLink()
{
    KeepLargeFileServer();
    return OpenLargeFileLink(m_session).GetPort();
}

bool CSaveTransfers::SendSaveGame(const CString& name)
{
    CByteBuffer content;
    CByteBuffer packed;
    // Reading and packing come before any transfer is made, so a failure here leaves nothing
    // half-sent.
    if (!ReadSaveBytes(GetSaveGamePath(kSaveGameFolder, name), content) || !CompressBuffer(content, packed)) {
        LogError(__LINE__) << "Could not send the saved game " << name << "\n";
        return false;
    }
    KeepLargeFileServer();
    for (auto* node = m_session.GetMachines().GetHead(); node != nullptr; node = node->next) {
        if (node->value == m_session.GetMachineId())
            continue;
        auto transfer = std::make_unique<CTcpFileTransfer>(CID{}, node->value);
        transfer->SetSession(&m_session);
        LabelSaveTransfer(*transfer, name, FingerprintOf(content));
        transfer->SendBlob(packed);
        m_transfers.push_back(std::move(transfer));
    }
    return true;
}

void CSaveTransfers::Update()
{
    for (const std::unique_ptr<CLargeFileTransfer>& transfer : m_transfers) {
        transfer->Update();
        if (!transfer->IsOk() && !transfer->TakeFirstReport()) {
            LogError(__LINE__) << "Transfer of " << transfer->GetName() << ": " << transfer->GetErrorText() << "\n";
            m_failed = true;
        }
        // Once a save has loaded or anything has failed, later transfers are still updated but no
        // longer received. The host never receives.
        if (!m_session.IsHost() && !m_loaded && !m_failed && transfer->IsComplete() && transfer->GetBlob() != nullptr)
            Receive(*transfer);
    }
}

void CSaveTransfers::Receive(CLargeFileTransfer& transfer)
{
    CByteBuffer content;
    if (!UnpackReceivedSave(transfer, content)) {
        transfer.Refuse();
        m_failed = true;
        return;
    }
    const CString path = GetSaveGamePath(kSaveGameFolder, transfer.GetName());
    // The result is not needed: when a different local save is kept or the file cannot be written,
    // the game still loads from content.
    StoreReceivedSave(content, path);
    if (!GetCurrentGameState().LoadSaveGame(content, path)) {
        Refuse(transfer.GetName(), "it does not load");
        transfer.Refuse();
        m_failed = true;
        return;
    }
    m_loaded = true;
    // Acknowledged after the load, so a save that fails to load is refused instead of confirmed.
    transfer.SendChunkReceived();
}

bool CSaveTransfers::HaveAllReceived() const
{
    // Walks the current machine list, so one that is no longer in it is not waited for; with no
    // other machine the answer is true.
    for (auto* node = m_session.GetMachines().GetHead(); node != nullptr; node = node->next) {
        if (node->value != m_session.GetMachineId() && m_received.count(node->value) == 0)
            return false;
    }
    return true;
}

void CSaveTransfers::EndTransfers()
{
    m_transfers.clear();
    ReleaseLargeFileServer();
}
