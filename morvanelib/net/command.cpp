/*
 * Implements what all commands share: their target, their tickstamp and identity, and the reading
 * and writing of the common keys. Target address and port are not written, so a command read back
 * keeps those it was constructed with.
 */
#include "morvanelib/net/command.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CCommand::CCommand(int type, bool isTargetAsynchronous, unsigned int targetAddress, unsigned short targetPort)
    : m_targetAddress(targetAddress), m_targetPort(targetPort), m_type(type),
      m_isTargetAsynchronous(isTargetAsynchronous)
{
}

// Each member is listed by hand: one added to the class must be added here too, or copies get its
// default.
CCommand::CCommand(const CCommand& other)
    : CPersistent(other), m_targetAddress(other.m_targetAddress), m_targetPort(other.m_targetPort),
      m_type(other.m_type), m_tickstamp(other.m_tickstamp), m_isTargetAsynchronous(other.m_isTargetAsynchronous),
      m_identity(other.m_identity)
{
}

void CCommand::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordTickstamp, m_tickstamp);
    writer.WriteBool(kKeywordIstargetasynchronous, m_isTargetAsynchronous);
    writer.WriteUnsigned(kKeywordIdentity, m_identity);
}

void CCommand::ReadField(CTokenReader& reader, int key)
{
    if (m_senderName.IsEmpty())
        m_senderName = reader.GetSessionName();
    switch (key) {
    case kKeywordTickstamp: {
        // The reader fills a signed short. The casts keep the bits, so kUnstamped, 0xFFFF, is -1
        // here and becomes 0xFFFF again.
        short tickstamp = static_cast<short>(m_tickstamp);
        reader.ReadShort(tickstamp);
        m_tickstamp = static_cast<unsigned short>(tickstamp);
        break;
    }
    case kKeywordIstargetasynchronous:
        reader.ReadBool(m_isTargetAsynchronous);
        break;
    case kKeywordIdentity:
        reader.ReadUnsigned(m_identity);
        break;
    default:
        // A class's own keys that it does not know, from newer or older
        // machines, are passed over without an error.
        reader.SkipValue();
        break;
    }
}

std::unique_ptr<CCommand> CCommand::CloneFor(unsigned int address, unsigned short port) const
{
    // The original keeps its own target, so one command can be copied for several peers in turn.
    std::unique_ptr<CCommand> copy = Clone(m_senderName);
    copy->SetTarget(address);
    copy->SetTargetPort(port);
    return copy;
}

void CCommand::StampTick(int sessionTick)
{
    // Tick 32767 is kept and 32768 becomes 0, so a tick from 0 up never yields kUnstamped.
    m_tickstamp = sessionTick > kHighestTickstamp ? 0 : static_cast<unsigned short>(sessionTick);
}
