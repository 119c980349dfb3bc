#pragma once

#include <memory>
#include <vector>

#include "morvanelib/net/command.h"

// The name of the session through which a client talks to the lobby
// server; answers run only when read from it.
inline constexpr char kLobbyClientSessionName[] = "METASERVER_CLIENTSESSION";

// Every message between a lobby client and the lobby server: addressed to
// one peer, executed on arrival and never kept for machines that join later.
// Only a lobby session carries them: a game session admits none, so that
// no player of a game can pass one off as the lobby's.
class CLobbyMessage : public CCommand
{
public:
    explicit CLobbyMessage(int type, unsigned int targetAddress = 0, unsigned short targetPort = 0)
        : CCommand(type, true, targetAddress, targetPort)
    {
    }

    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return false; }
    bool IsAllowedFrom(const CCommandSender&) override { return false; }
};

// An answer or notice of the server: run on a client, it hands its content
// to the screen object registered for it, when the client read it from its
// lobby session and such an object exists.
class CLobbyAnswer : public CLobbyMessage
{
public:
    using CLobbyMessage::CLobbyMessage;

    void Execute() final;

protected:
    virtual void Dispatch() = 0;
};

// A request of a client: it carries the user's name and the digest of the
// user's password, never the password.
class CMetaserverCommand : public CLobbyMessage
{
public:
    CMetaserverCommand(int type, const CString& user, const CString& password, unsigned int targetAddress = 0,
                       unsigned short targetPort = 0);

    // The base keys, then "verifieduser" and "verifiedpass".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetVerifiedUser() const { return m_verifiedUser; }
    const CString& GetVerifiedPassword() const { return m_verifiedPassword; }
    // The proof of a logged-in client's request (CLobbyCredentials).
    void SetVerifiedPassword(const CString& proof) { m_verifiedPassword = proof; }
    void SetVerifiedUser(const CString& user) { m_verifiedUser = user; }

protected:
    // For the requests that carry no credentials of their own.
    void WriteCommandFields(CTokenWriter& writer) { CCommand::WriteFields(writer); }
    void ReadCommandField(CTokenReader& reader, int key) { CCommand::ReadField(reader, key); }

private:
    CString m_verifiedUser;
    CString m_verifiedPassword;
};

// Gives each message class its Clone, a copy of every field.
template <class TDerived, class TBase>
class TLobbyMessage : public TBase
{
public:
    using TBase::TBase;

    // The copy carries the name of the session it is made for.
    std::unique_ptr<CCommand> Clone(const CString& sessionName) const override
    {
        auto copy = std::make_unique<TDerived>(static_cast<const TDerived&>(*this));
        copy->SetSenderName(sessionName);
        return copy;
    }
};

// Records a message points to: the server's own, which it shares, or,
// once read, the message's own, which it deletes and whose copies are
// copies of the records.
template <class TRecord>
class TLobbyRecords
{
public:
    TLobbyRecords() = default;
    TLobbyRecords(std::vector<TRecord*> records, bool owned) : m_records(std::move(records)), m_owned(owned) {}
    TLobbyRecords(const TLobbyRecords& other) : m_owned(other.m_owned)
    {
        for (TRecord* record : other.m_records)
            m_records.push_back(m_owned ? new TRecord(*record) : record);
    }
    TLobbyRecords& operator=(const TLobbyRecords&) = delete;
    ~TLobbyRecords() { Clear(); }

    void Clear()
    {
        if (m_owned) {
            for (TRecord* record : m_records)
                delete record;
        }
        m_records.clear();
    }
    // The list then owns what it holds, as it does after a read.
    void AddOwned(std::unique_ptr<TRecord> record)
    {
        if (!m_owned) {
            m_records.clear();
            m_owned = true;
        }
        m_records.push_back(record.release());
    }

    const std::vector<TRecord*>& Get() const { return m_records; }
    bool IsOwned() const { return m_owned; }

private:
    std::vector<TRecord*> m_records;
    bool m_owned = false;
};

// One record held the same way.
template <class TRecord>
class TLobbyRecord
{
public:
    TLobbyRecord() = default;
    explicit TLobbyRecord(TRecord* shared) : m_record(shared) {}
    TLobbyRecord(const TLobbyRecord& other)
        : m_owned(other.m_owned ? std::make_unique<TRecord>(*other.m_owned) : nullptr),
          m_record(m_owned ? m_owned.get() : other.m_record)
    {
    }
    TLobbyRecord& operator=(const TLobbyRecord&) = delete;

    void SetOwned(std::unique_ptr<TRecord> record)
    {
        m_owned = std::move(record);
        m_record = m_owned.get();
    }
    // The record the message read, for the caller to keep; null when the
    // message holds none of its own.
    std::unique_ptr<TRecord> Take()
    {
        if (m_owned)
            m_record = nullptr;
        return std::move(m_owned);
    }

    TRecord* Get() const { return m_record; }

private:
    std::unique_ptr<TRecord> m_owned;
    TRecord* m_record = nullptr;
};
