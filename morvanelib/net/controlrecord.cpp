#include "morvanelib/net/controlrecord.h"

#include <cstring>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

int ReadInt32(const unsigned char* bytes)
{
    const unsigned int value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                               static_cast<unsigned int>(bytes[3]) << 24;
    return static_cast<int>(value);
}

bool IsKnownType(int type)
{
    switch (static_cast<EControlType>(type)) {
    case EControlType::MachineId:
    case EControlType::BackupHostAddress:
    case EControlType::MachineJoined:
    case EControlType::MachineLeft:
    case EControlType::TickReset:
    case EControlType::TickHeartbeat:
    case EControlType::BackupHost:
    case EControlType::ConnectionRequest:
    case EControlType::Rejoin:
    case EControlType::NotMigrating:
    case EControlType::TypeRequest:
    case EControlType::VersionRequest:
    case EControlType::TypeReply:
    case EControlType::GameState:
    case EControlType::DropMachine:
    case EControlType::Banned:
    case EControlType::VersionMessage:
    case EControlType::GameStatus:
    case EControlType::GameInfoRequest:
    case EControlType::LoginChallenge:
        return true;
    }
    return false;
}

bool HasPayload(EControlType type)
{
    return type == EControlType::GameState || type == EControlType::VersionMessage ||
           type == EControlType::LoginChallenge;
}

void LogRefused(const char* reason, int length)
{
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
        << "Dropped control packet of " << length << " bytes: " << reason << "\n";
}

} // namespace

CByteBuffer EncodeControlRecord(const ControlRecord& record, const CByteBuffer& payload)
{
    CByteBuffer packet(kControlRecordSize + payload.GetSize());
    packet.AppendInt32(static_cast<int>(record.type));
    packet.AppendInt32(record.value);
    packet.AppendBuffer(payload);
    return packet;
}

bool DecodeControlRecord(const unsigned char* data, int length, ControlRecord& record,
                         CByteBuffer& payload)
{
    if (length < kControlRecordSize) {
        LogRefused("shorter than a record", length);
        return false;
    }
    if (length > kMaxPacketSize) {
        LogRefused("too large", length);
        return false;
    }
    const int type = ReadInt32(data);
    if (!IsKnownType(type)) {
        LogRefused("unknown type", length);
        return false;
    }
    if (length > kControlRecordSize && !HasPayload(static_cast<EControlType>(type))) {
        LogRefused("payload after a record that has none", length);
        return false;
    }
    record.type = static_cast<EControlType>(type);
    record.value = ReadInt32(data + 4);
    payload = CByteBuffer();
    payload.Append(data + kControlRecordSize, length - kControlRecordSize);
    return true;
}

CByteBuffer EncodeLoginChallenge(const CLoginChallenge& challenge)
{
    CByteBuffer payload(CLoginChallenge::kNonceSize + 4);
    payload.Append(challenge.nonce, CLoginChallenge::kNonceSize);
    payload.AppendInt32(challenge.passwordCost);
    return payload;
}

bool DecodeLoginChallenge(const CByteBuffer& payload, CLoginChallenge& challenge)
{
    if (payload.GetSize() != CLoginChallenge::kNonceSize + 4)
        return false;
    std::memcpy(challenge.nonce, payload.GetData(), CLoginChallenge::kNonceSize);
    challenge.passwordCost = ReadInt32(payload.GetData() + CLoginChallenge::kNonceSize);
    return true;
}

bool IsGameNamePacket(const unsigned char* data, int length)
{
    if (length < kControlRecordSize)
        return true;
    const int type = ReadInt32(data);
    return type != static_cast<int>(EControlType::TypeReply) &&
           type != static_cast<int>(EControlType::GameStatus);
}

CByteBuffer EncodeGameNamePacket(const CString& name)
{
    CByteBuffer packet;
    packet.Append(name.GetCharPtr(), name.GetLength());
    return packet;
}

// A zero byte, which no name holds, ends the name.
CString DecodeGameNamePacket(const unsigned char* data, int length)
{
    if (data == nullptr || length <= 0)
        return CString();
    const auto* text = reinterpret_cast<const char*>(data);
    return CString(text, static_cast<int>(strnlen(text, length)));
}
