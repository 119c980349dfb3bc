/*
 * Pins the wire form of control records and game name packets by encoding and decoding them in
 * memory, with no session or socket involved. The record tests go from exact bytes to round trips,
 * then to types that carry a payload, and last to input the decoder has to refuse without touching
 * its output arguments. The name packet tests check that a name can be told from the records that
 * arrive in the same answer. Test data is held as std::string and handed to the decoder as a
 * pointer and a length.
 */
#include "morvanelib/net/controlrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/log/recordinglog.h"

namespace {

using namespace std::string_literals;

// The length is the string's own size, so zero bytes inside it count. Literals with zeros
// therefore need the s suffix; without it the string would end at the first zero.
bool Decode(const std::string& bytes, ControlRecord& record, CByteBuffer& payload)
{
    return DecodeControlRecord(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), record, payload);
}

TEST(ControlRecord, IsTypeThenValueLittleEndian)
{
    // The lowest byte goes first: 0x01020304 is sent as 04 03 02 01.
    EXPECT_EQ(Bytes(EncodeControlRecord({EControlType::TickReset, 0x01020304})),
              "\x04\0\0\0\x04\x03\x02\x01"s);
    // A payload follows the eight record bytes directly, with no length field, so "abc" makes a
    // packet of 11 bytes.
    EXPECT_EQ(Bytes(EncodeControlRecord({EControlType::GameState, 0}, MakeBuffer("abc"))),
              "\x0f\0\0\0\0\0\0\0abc"s);
}

TEST(ControlRecord, EveryTypeRoundTrips)
{
    const EControlType types[] = {
        EControlType::MachineId,      EControlType::BackupHostAddress,
        EControlType::MachineJoined,  EControlType::MachineLeft,
        EControlType::TickReset,      EControlType::TickHeartbeat,
        EControlType::BackupHost,     EControlType::ConnectionRequest,
        EControlType::Rejoin,         EControlType::NotMigrating,
        EControlType::TypeRequest,    EControlType::VersionRequest,
        EControlType::TypeReply,      EControlType::GameState,
        EControlType::DropMachine,    EControlType::Banned,
        EControlType::VersionMessage, EControlType::GameStatus,
        EControlType::GameInfoRequest};
    for (const EControlType type : types) {
        // The values sit at the edges of the sign: -1 and the last one have the top bit set and
        // have to come back as the same negative int.
        for (const int value : {0, -1, 0x7FFFFFFF, static_cast<int>(0xC0A80001u)}) {
            ControlRecord record;
            // The buffer starts filled because decoding a record without payload has to empty it,
            // not leave the old contents.
            CByteBuffer payload = MakeBuffer("stale");
            ASSERT_TRUE(Decode(Bytes(EncodeControlRecord({type, value})), record, payload));
            EXPECT_EQ(record.type, type);
            EXPECT_EQ(record.value, value);
            EXPECT_EQ(payload.GetSize(), 0);
        }
    }
}

TEST(ControlRecord, GameStateAndVersionCarryTheirPayload)
{
    // The payload holds a zero byte and 0xff, so it survives only if it is carried by length and
    // not as text.
    for (const EControlType type : {EControlType::GameState, EControlType::VersionMessage}) {
        ControlRecord record;
        CByteBuffer payload;
        ASSERT_TRUE(Decode(Bytes(EncodeControlRecord({type, 0}, MakeBuffer("\0\x01\xff"s))),
                           record, payload));
        EXPECT_EQ(record.type, type);
        EXPECT_EQ(Bytes(payload), "\0\x01\xff"s);
    }
}

TEST(ControlRecord, MalformedPacketsAreRefusedWithALogLine)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The short case has seven bytes, one less than a record. The last has nine, and its type
    // carries no payload, so the extra byte makes it malformed. Four 0xff bytes read as type -1,
    // which a check of the upper bound alone would let through.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut short", "\x04\0\0\0\x01\0\0"s},
        {"unused type 6", "\x06\0\0\0\0\0\0\0"s},
        {"unused type 19", "\x13\0\0\0\0\0\0\0"s},
        {"negative type", "\xff\xff\xff\xff\0\0\0\0"s},
        {"payload after a plain record", "\x00\0\0\0\x02\0\0\0x"s},
    };
    std::vector<CString> lines;
    SetLogManager(new CRecordingLog(&lines));
    for (const Case& c : cases) {
        // Recognisable starting values reveal a decoder that writes part of its result before it
        // refuses the packet.
        ControlRecord record{EControlType::Banned, 77};
        CByteBuffer payload = MakeBuffer("kept");
        EXPECT_FALSE(Decode(c.bytes, record, payload)) << c.name;
        EXPECT_EQ(record.type, EControlType::Banned) << c.name;
        EXPECT_EQ(record.value, 77) << c.name;
        EXPECT_EQ(Bytes(payload), "kept") << c.name;
    }
    // The recorder holds a pointer to the local vector, so it is taken out before the vector goes
    // away.
    SetLogManager(nullptr);
    EXPECT_EQ(lines.size(), cases.size());
}

TEST(ControlRecord, OversizedPacketIsRefused)
{
    // One buffer serves both sides of the limit: at its full length it is one byte too long, and
    // with the last byte left off it is exactly the largest packet accepted.
    std::vector<unsigned char> bytes(kMaxPacketSize + 1, 1);
    bytes[0] = static_cast<unsigned char>(EControlType::GameState);
    bytes[1] = bytes[2] = bytes[3] = 0;
    ControlRecord record;
    CByteBuffer payload;
    EXPECT_FALSE(DecodeControlRecord(bytes.data(), static_cast<int>(bytes.size()), record, payload));
    EXPECT_TRUE(DecodeControlRecord(bytes.data(), kMaxPacketSize, record, payload));
    EXPECT_EQ(payload.GetSize(), kMaxPacketSize - kControlRecordSize);
}

TEST(GameNamePacket, IsToldFromTheRecordsOfTheAnswer)
{
    const CByteBuffer typeReply = EncodeControlRecord({EControlType::TypeReply, 3});
    const CByteBuffer status = EncodeControlRecord({EControlType::GameStatus, 1});
    const CByteBuffer name = EncodeGameNamePacket("Winter War");
    // Three characters are shorter than a record and ten are longer, so names on both sides of the
    // record size are tried. An empty packet counts as an empty name.
    const CByteBuffer shortName = EncodeGameNamePacket("Rus");
    EXPECT_FALSE(IsGameNamePacket(typeReply.GetData(), typeReply.GetSize()));
    EXPECT_FALSE(IsGameNamePacket(status.GetData(), status.GetSize()));
    EXPECT_TRUE(IsGameNamePacket(name.GetData(), name.GetSize()));
    EXPECT_TRUE(IsGameNamePacket(shortName.GetData(), shortName.GetSize()));
    EXPECT_TRUE(IsGameNamePacket(nullptr, 0));
    EXPECT_EQ(DecodeGameNamePacket(name.GetData(), name.GetSize()), CString("Winter War"));
    EXPECT_EQ(DecodeGameNamePacket(nullptr, 0), CString());
}

TEST(GameNamePacket, NameEndsAtAZeroByte)
{
    const std::string bytes = "Ber\0lin"s;
    EXPECT_EQ(DecodeGameNamePacket(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size())),
              CString("Ber"));
}

} // namespace
