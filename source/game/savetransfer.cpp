#include "source/game/savetransfer.h"

#include <algorithm>

#include "morvanelib/core/exception.h"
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

// The file's bytes, or false when it cannot be read.
bool ReadSave(const CString& path, CByteBuffer& content)
{
    try {
        CDiscFile file(path, 0, false);
        return file.ReadIntoBuffer(content);
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

int GetByteChecksum(const CByteBuffer& content)
{
    unsigned int sum = 0;
    for (int index = 0; index < content.GetSize(); ++index)
        sum += content.GetData()[index];
    return static_cast<int>(sum);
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
    if (done)
        m_received.insert(machineId);
}

void CSaveTransfers::OnTransferStarted(CLargeFileTransfer* transfer)
{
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
    if (!ReadSave(GetSaveGamePath(kSaveGameFolder, name), content) || !CompressBuffer(content, packed)) {
        LogError(__LINE__) << "Could not send the saved game " << name << "\n";
        return false;
    }
    KeepLargeFileServer();
    for (auto* node = m_session.GetMachines().GetHead(); node != nullptr; node = node->next) {
        if (node->value == m_session.GetMachineId())
            continue;
        auto transfer = std::make_unique<CTcpFileTransfer>(CID{}, node->value);
        transfer->SetSession(&m_session);
        transfer->SetName(name, GetByteChecksum(content));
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
        if (!m_session.IsHost() && !m_loaded && !m_failed && transfer->IsComplete() && transfer->GetBlob() != nullptr)
            Receive(*transfer);
    }
}

void CSaveTransfers::Receive(CLargeFileTransfer& transfer)
{
    CByteBuffer content;
    if (!AcceptSave(transfer, content)) {
        m_failed = true;
        return;
    }
    const CString path = GetSaveGamePath(kSaveGameFolder, transfer.GetName());
    if (!GetCurrentGameState().LoadSaveGame(content, path)) {
        Refuse(transfer.GetName(), "it does not load");
        m_failed = true;
        return;
    }
    m_loaded = true;
    transfer.SendChunkReceived();
}

// A save goes only into the save folder, under a plain name, and never over
// a different save of that name; one that is there already is used.
bool CSaveTransfers::AcceptSave(CLargeFileTransfer& transfer, CByteBuffer& content)
{
    const CString& name = transfer.GetName();
    if (!IsPlainName(name)) {
        Refuse(name, "its name is no plain file name");
        return false;
    }
    if (!DecompressBuffer(*transfer.GetBlob(), content)) {
        Refuse(name, "it does not unpack");
        return false;
    }
    if (GetByteChecksum(content) != transfer.GetDataValue()) {
        Refuse(name, "its bytes miss the checksum");
        return false;
    }
    const CString path = GetSaveGamePath(kSaveGameFolder, name);
    CByteBuffer existing;
    if (ReadSave(path, existing)) {
        if (existing.GetSize() == content.GetSize() &&
            std::equal(existing.GetData(), existing.GetData() + existing.GetSize(), content.GetData()))
            return true;
        Refuse(name, "a different save of that name is here");
        return false;
    }
    CDiscFile::CreateDirectories(path);
    try {
        WriteSaveGameContent(content, path);
    } catch (const CFileException& failure) {
        Refuse(name, failure.GetDescription().GetCharPtr());
        return false;
    }
    return true;
}

void CSaveTransfers::Refuse(const CString& name, const char* reason)
{
    LogError(__LINE__) << "Refused the saved game \"" << name << "\" from the host: " << reason << "\n";
}

bool CSaveTransfers::HaveAllReceived() const
{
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
