#pragma once

#include "morvanelib/io/bytebuffer.h"

// The control records of the game session protocol: 8 bytes on channel 1, a
// little-endian int32 type and int32 value; GameState, VersionMessage and
// LoginChallenge carry a payload after them.
enum class EControlType : int
{
    MachineId = 0,
    BackupHostAddress = 1,
    MachineJoined = 2,
    MachineLeft = 3,
    TickReset = 4,
    TickHeartbeat = 5,
    BackupHost = 7,
    ConnectionRequest = 8,
    Rejoin = 9,
    NotMigrating = 11,
    TypeRequest = 12,
    VersionRequest = 13,
    TypeReply = 14,
    GameState = 15,
    DropMachine = 16,
    Banned = 17,
    VersionMessage = 18,
    GameStatus = 20,
    GameInfoRequest = 21,
    // A lobby host's fresh challenge for a peer it admitted, which the
    // peer's login proof answers.
    LoginChallenge = 22,
};

struct ControlRecord
{
    EControlType type = EControlType::MachineId;
    int value = 0;
};

constexpr int kControlRecordSize = 8;
// No packet of a game session comes near this; anything larger is dropped
// unread, and the hosts refuse it already at the transport.
constexpr int kMaxPacketSize = 32 * 1024 * 1024;

// The record's 8 bytes followed by the payload.
CByteBuffer EncodeControlRecord(const ControlRecord& record, const CByteBuffer& payload = {});

// Checks a packet received on channel 1 before anything reads it: a packet
// shorter than a record or above kMaxPacketSize, of a type the protocol does
// not use, or with a payload where its type has none, is logged and refused.
// The payload of GameState and VersionMessage goes to payload.
bool DecodeControlRecord(const unsigned char* data, int length, ControlRecord& record,
                         CByteBuffer& payload);

// The payload of LoginChallenge: the challenge's random bytes, then the
// work factor the lobby server asks of the proof, as a little-endian int32.
struct CLoginChallenge
{
    static constexpr int kNonceSize = 16;
    unsigned char nonce[kNonceSize] = {};
    int passwordCost = 0;

    friend bool operator==(const CLoginChallenge&, const CLoginChallenge&) = default;
};

CByteBuffer EncodeLoginChallenge(const CLoginChallenge& challenge);
// False for a payload of another size.
bool DecodeLoginChallenge(const CByteBuffer& payload, CLoginChallenge& challenge);

// The third packet of a game-info answer, the game's name without a
// terminating zero, is told from the records before it by its length or its
// first bytes.
bool IsGameNamePacket(const unsigned char* data, int length);
CByteBuffer EncodeGameNamePacket(const CString& name);
CString DecodeGameNamePacket(const unsigned char* data, int length);
