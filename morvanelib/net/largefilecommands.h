#pragma once

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"

// The commands of a large-file transfer (morvanelib/net/largefile.h): the
// host announces a transfer and sends chunks to one machine; each receiver
// tells every machine how far it got.

// A transfer begins: its id, its total, and the caller's name and number.
class CStartFileTransfer : public CCommand
{
public:
    static constexpr int kType = 344;
    static constexpr int kChunkedMode = 0;
    static constexpr int kTcpMode = 1;

    CStartFileTransfer() : CCommand(kType, true) {}
    CStartFileTransfer(const CID& transfer, int size, const CString& name, int dataValue, int mode,
                       int receiverMachineId);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Finds the transfer of that id here, or makes its twin and hands it
    // to the handler.
    void Execute() override;
    // A size within what a blob of the mode may hold, and a digest that is
    // none or one.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return sender.isHost; }

    void SetDigest(const CString& digest) { m_digest = digest; }
    int GetSize() const { return m_size; }
    const CString& GetDigest() const { return m_digest; }
    int GetMode() const { return m_mode; }
    const CID& GetTransfer() const { return m_transfer; }

private:
    int m_size = -1;
    CID m_transfer;
    int m_dataValue = -1;
    CString m_name;
    CString m_digest;
    int m_mode = kChunkedMode;
    int m_receiverMachineId = -1;
};

// One chunk of a chunked transfer.
class CSendChunk : public CCommand
{
public:
    static constexpr int kType = 345;

    CSendChunk() : CCommand(kType, true) {}
    CSendChunk(const CID& transfer, const CByteBuffer& chunk);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // 1 to 1024 bytes.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return sender.isHost; }

    const CByteBuffer& GetChunk() const { return m_chunk; }

private:
    CByteBuffer m_chunk;
    CID m_transfer;
};

// A receiver's progress, which every machine hears in the same order; or
// its refusal of what it got, so that nobody waits for it.
class CChunkReceived : public CCommand
{
public:
    static constexpr int kType = 346;

    CChunkReceived() : CCommand(kType) {}
    CChunkReceived(int user, float progress, bool done, bool refused = false);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // A named machine, a share of the blob that is a number within 0..1,
    // and never done and refused at once.
    bool IsValid() override
    {
        return m_user != -1 && m_progress >= 0.0f && m_progress <= 1.0f && !(m_done && m_refused);
    }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // A machine reports only for itself.
    bool IsAllowedFrom(const CCommandSender& sender) override { return sender.machineId == m_user; }

    int GetUser() const { return m_user; }
    float GetProgress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool IsRefused() const { return m_refused; }

private:
    int m_user = -1;
    float m_progress = 0;
    bool m_done = false;
    bool m_refused = false;
};
