#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// The machine that a command came from, as the machine that admits it into
// the game knows it.
struct CCommandSender
{
    int machineId = 0;
    // The hosting machine, which stamps and relays every command.
    bool isHost = false;
};

// One change that every machine of a game applies in the same order: built by
// a screen, the AI or the clock, posted to the session, written in the
// keyword-token format under its type id, re-created on the other machines
// through the command registry, checked with IsValid and run with Execute.
// The base keeps what the session and the transport need of every command;
// each class adds the fields of its own change.
class CCommand : public CPersistent
{
public:
    // The tickstamp of a command that no hosting machine has stamped.
    static constexpr unsigned short kUnstamped = 0xFFFF;
    // Session ticks above this are stamped as 0.
    static constexpr int kHighestTickstamp = 0x7FFF;

    // type is the keyword id of the command's class. Game commands are
    // synchronous and have no target; lobby and file-transfer messages are
    // asynchronous and go to the one peer named by address and port.
    explicit CCommand(int type, bool isTargetAsynchronous = false, unsigned int targetAddress = 0,
                      unsigned short targetPort = 0);
    // Copies everything but the sender name, which stays empty.
    CCommand(const CCommand& other);
    CCommand& operator=(const CCommand&) = delete;
    ~CCommand() override = default;

    // "tickstamp", "istargetasynchronous", "identity"; each class's own keys
    // go before or after them as its written form requires.
    void WriteFields(CTokenWriter& writer) override;
    // The base keys; every other key is passed over without an error. A key
    // that reaches it gives an empty sender name the reader's session name.
    void ReadField(CTokenReader& reader, int key) override;

    virtual void Execute() {}
    // True when the command may run now; commands that name objects resolve
    // them here and are invalid when one no longer exists.
    virtual bool IsValid() = 0;
    // Set-up commands that the session keeps and replays to machines that
    // join later.
    virtual bool IsSessionCommand() const = 0;
    // A new command of the same class with the same fields and an empty
    // sender name; the name is for the classes that take it as their sender.
    virtual std::unique_ptr<CCommand> Clone(const CString& name) const = 0;
    // Whether that machine may send the command: a command acts only for
    // what its sender controls. The host asks before it stamps and relays a
    // command, so a refused one reaches no machine. The engine's own messages
    // answer yes; the game's commands say who may send them.
    virtual bool IsAllowedFrom(const CCommandSender&) { return true; }
    // Called on the host once it has admitted the command, before it relays
    // it: what every machine must measure alike is stamped here.
    virtual void OnAdmitted() {}
    // The index of the country the command acts for in the game's country
    // table, so that a country's AI posts only for its own; kNoActingCountry
    // for the engine's messages and the commands of the game as a whole.
    static constexpr int kNoActingCountry = -1;
    virtual int GetActingCountryIndex() { return kNoActingCountry; }

    // The keyword id of the command's class: its key in the written form and
    // the key under which the registry files its prototype.
    int GetType() const { return m_type; }

    unsigned int GetTargetAddress() const { return m_targetAddress; }
    unsigned short GetTargetPort() const { return m_targetPort; }
    void SetTarget(unsigned int address) { m_targetAddress = address; }
    void SetTargetPort(unsigned short port) { m_targetPort = port; }

    bool IsTargetAsynchronous() const { return m_isTargetAsynchronous; }
    unsigned short GetTickstamp() const { return m_tickstamp; }
    void SetTickstamp(unsigned short tickstamp) { m_tickstamp = tickstamp; }
    // The hosting machine's stamp: the session tick, or 0 once it passes
    // kHighestTickstamp.
    void StampTick(int sessionTick);
    // A copy of the command for that peer.
    std::unique_ptr<CCommand> CloneFor(unsigned int address, unsigned short port) const;
    unsigned int GetIdentity() const { return m_identity; }
    void SetIdentity(unsigned int identity) { m_identity = identity; }

    // The session, or file, that the command was read from.
    const CString& GetSenderName() const { return m_senderName; }
    void SetSenderName(const CString& name) { m_senderName = name; }

private:
    CString m_senderName;
    unsigned int m_targetAddress;
    unsigned short m_targetPort;
    int m_type;
    unsigned short m_tickstamp = kUnstamped;
    bool m_isTargetAsynchronous;
    unsigned int m_identity = 0;
};
