/*
 * Turns the announcement, the chunks and the progress reports of a transfer into commands that are
 * written and read back field by field, checked and executed. Execution ties them to the objects
 * of the machine it runs on: the announcement finds or creates the transfer under the shared id, a
 * chunk goes to the transfer found under that id, and a report goes to the registered handler
 * without looking for a transfer. The announcement must therefore run before the chunks, as a
 * chunk with an unknown id is dropped.
 */
#include "morvanelib/net/largefilecommands.h"

#include "morvanelib/core/sha256.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/largefile.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

CLogStream Log(int line)
{
    return CLogStream("largefile", line, LOG_MESSAGING_DEBUG);
}

// Shared by the announcement and the chunk, so that both name the transfer under the keyword that
// their ReadField expects.
void WriteTransferId(CTokenWriter& writer, const CID& transfer)
{
    writer.WriteKeyID(kKeywordHandler, transfer);
    writer.WriteTokenId(kTokenLineBreak);
}

} // namespace

CStartFileTransfer::CStartFileTransfer(const CID& transfer, int size, const CString& name, int dataValue, int mode,
                                       int receiverMachineId)
    : CCommand(kType, true), m_size(size), m_transfer(transfer), m_dataValue(dataValue), m_name(name), m_mode(mode),
      m_receiverMachineId(receiverMachineId)
{
}

void CStartFileTransfer::WriteFields(CTokenWriter& writer)
{
    // The receiver's machine id is not among the fields, so a command filled by ReadField keeps -1
    // there.
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordSize, m_size);
    WriteTransferId(writer, m_transfer);
    writer.WriteInt(kKeywordData, m_dataValue);
    writer.WriteString(kKeywordName, m_name);
    writer.WriteInt(kKeywordType, m_mode);
    // Left out when empty; the reader then keeps its empty default, which IsValid accepts.
    if (!m_digest.IsEmpty())
        writer.WriteString(kKeywordKey, m_digest);
}

void CStartFileTransfer::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordSize:
        reader.ReadInt(m_size);
        return;
    case kKeywordHandler:
        m_transfer = reader.ReadID();
        return;
    case kKeywordData:
        reader.ReadInt(m_dataValue);
        return;
    case kKeywordName:
        reader.ReadString(m_name);
        return;
    case kKeywordType:
        reader.ReadInt(m_mode);
        return;
    case kKeywordKey:
        reader.ReadString(m_digest);
        return;
    default:
        // Keys that are not this command's own belong to the base class, whose fields WriteFields
        // wrote first.
        CCommand::ReadField(reader, key);
    }
}

bool CStartFileTransfer::IsValid()
{
    // The size counts chunks in chunked mode and bytes otherwise: (50000000 + 1023) / 1024 allows
    // 48829 chunks. Any mode but the chunked one gets the byte limit, just as Execute treats it as
    // TCP.
    const int limit = m_mode == kChunkedMode ? CLargeFileTransfer::kMaxChunkCount : CLargeFileTransfer::kMaxBlobSize;
    // The type must be the one MakeTransferId gives, which keeps an announcement from claiming the
    // id of another kind of object. A transfer built under an id of another type fails here too.
    return m_size >= 0 && m_size <= limit && m_transfer.type == CLargeFileTransfer::kIdType &&
           (m_digest.IsEmpty() || IsSha256Hex(m_digest));
}

// The sending machine finds its own transfer and only takes the announced
// values; any other makes the twin under the same id, which a TCP transfer
// answers by connecting to the host, and hands it to the handler, whose it
// then is.
void CStartFileTransfer::Execute()
{
    Log(__LINE__) << "CStartFileTransfer Name: " << m_name << " size: " << m_size << "\n";
    // The cast gives null both for an unknown id and for an object that is no transfer.
    if (auto* own = dynamic_cast<CLargeFileTransfer*>(LookupPersistentObject(m_transfer))) {
        own->SetName(m_name, m_dataValue);
        own->SetTotal(m_size);
        return;
    }
    CLargefileHandlerInterface* handler = FindLargefileHandler();
    if (handler == nullptr) {
        Log(__LINE__) << "No handler for the transfer " << m_name << "\n";
        return;
    }
    // Owns the twin until the handler takes it, so an exception during the set-up does not leak
    // it.
    std::unique_ptr<CLargeFileTransfer> transfer;
    if (m_mode == kChunkedMode)
        transfer = std::make_unique<CLargeFileTransfer>(m_transfer, m_receiverMachineId);
    else
        transfer = std::make_unique<CTcpFileTransfer>(m_transfer, m_receiverMachineId);
    transfer->SetSession(handler->GetSession());
    transfer->SetName(m_name, m_dataValue);
    transfer->SetDigest(m_digest);
    // The total has to be in place before the twin's first Update: with 0, a frame of any size
    // would count as larger than announced and be refused.
    transfer->SetTotal(m_size);
    handler->OnTransferStarted(transfer.release());
}

std::unique_ptr<CCommand> CStartFileTransfer::Clone(const CString&) const
{
    return std::make_unique<CStartFileTransfer>(*this);
}

CSendChunk::CSendChunk(const CID& transfer, const CByteBuffer& chunk)
    : CCommand(kType, true), m_chunk(chunk), m_transfer(transfer)
{
    Log(__LINE__) << "Sening blob size " << chunk.GetSize() << "\n";
}

void CSendChunk::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteByteBuffer(kKeywordData, m_chunk);
    WriteTransferId(writer, m_transfer);
}

void CSendChunk::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordData)
        reader.ReadByteBuffer(m_chunk);
    else if (key == kKeywordHandler)
        m_transfer = reader.ReadID();
    else
        CCommand::ReadField(reader, key);
}

bool CSendChunk::IsValid()
{
    // An empty blob is announced with a total of 0 and has no chunks, so a chunk without bytes
    // never arises from SendBlob.
    return m_chunk.GetSize() >= 1 && m_chunk.GetSize() <= CLargeFileTransfer::kChunkSize;
}

void CSendChunk::Execute()
{
    // Whether the chunk still fits the announced total is decided by AcceptChunk, not here.
    if (auto* transfer = dynamic_cast<CLargeFileTransfer*>(LookupPersistentObject(m_transfer)))
        transfer->AcceptChunk(m_chunk);
}

std::unique_ptr<CCommand> CSendChunk::Clone(const CString&) const
{
    return std::make_unique<CSendChunk>(*this);
}

CChunkReceived::CChunkReceived(int user, float progress, bool done, bool refused)
    : CCommand(kType), m_user(user), m_progress(progress), m_done(done), m_refused(refused)
{
}

void CChunkReceived::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordUser, m_user);
    writer.WriteFloat(kKeywordUp, m_progress);
    writer.WriteBool(kKeywordAnnouncedone, m_done);
    // Written only for a refusal; without the key the reader keeps false, and the command is an
    // ordinary progress report.
    if (m_refused)
        writer.WriteBool(kKeywordAbort, m_refused);
}

void CChunkReceived::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUser)
        reader.ReadInt(m_user);
    else if (key == kKeywordUp)
        reader.ReadFloat(m_progress);
    else if (key == kKeywordAnnouncedone)
        reader.ReadBool(m_done);
    else if (key == kKeywordAbort)
        reader.ReadBool(m_refused);
    else
        CCommand::ReadField(reader, key);
}

void CChunkReceived::Execute()
{
    CLargefileHandlerInterface* handler = FindLargefileHandler();
    if (handler == nullptr)
        return;
    // A refusal passes on only the machine; the share it carries is not given to the handler.
    if (m_refused)
        handler->OnTransferRefused(m_user);
    else
        handler->OnProgress(m_user, m_progress, m_done);
}

std::unique_ptr<CCommand> CChunkReceived::Clone(const CString&) const
{
    return std::make_unique<CChunkReceived>(*this);
}
