/*
 * Checks the byte forms of single commands, command lists and versions by writing them and reading
 * them back, whole and damaged. A damaged, oversized or foreign payload must be refused as a
 * whole: no command is returned or left allocated, and the caller's list or version stays as it
 * was. The fixture registers the test commands, so that reading can create them by type, and
 * records the log, since refusals are expected to leave a line there.
 */
#include "morvanelib/net/sessionpayload.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/io/memoryfile.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/version.h"
#include "morvanelib/tokens/keywordids.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

// The name becomes the sender name of the command that is read.
std::unique_ptr<CCommand> Read(const CByteBuffer& packet, const CString& name = "Receiver")
{
    return ReadCommandPacket(packet.GetData(), packet.GetSize(), name);
}

CByteBuffer Prefix(const CByteBuffer& bytes, int length)
{
    return bytes.CopyRange(0, length);
}

class SessionPayloadTest : public testing::Test
{
protected:
    SessionPayloadTest() { SetLogManager(new CRecordingLog(&m_log)); }
    ~SessionPayloadTest() override { SetLogManager(nullptr); }

    // Takes over the commands given and deletes them once written, so that later live counts show
    // only what reading creates.
    CByteBuffer CommandListOf(std::initializer_list<CCommand*> commands)
    {
        CList<CCommand*> list;
        for (CCommand* command : commands)
            list.AddTail(command);
        CByteBuffer bytes = WriteCommandList(list);
        list.DeleteAll();
        return bytes;
    }

    std::vector<CString> m_log;
    CTestCommandRegistration m_registration;
};

TEST_F(SessionPayloadTest, CommandRoundTripsWithItsBaseFields)
{
    CTestCommand sent(-42, true);
    sent.SetIdentity(7);
    sent.SetTickstamp(12);
    sent.SetSenderName("Sender");
    std::unique_ptr<CCommand> received = Read(WriteCommandPacket(sent));
    ASSERT_NE(received, nullptr);
    auto* command = dynamic_cast<CTestCommand*>(received.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetType(), CTestCommand::kType);
    EXPECT_EQ(command->GetValue(), -42);
    EXPECT_EQ(command->GetIdentity(), 7u);
    EXPECT_EQ(command->GetTickstamp(), 12);
    EXPECT_TRUE(command->IsTargetAsynchronous());
    // The sender name is the one the reader was given, not the "Sender" set before writing.
    EXPECT_EQ(command->GetSenderName(), CString("Receiver"));
}

// Covers each length from 0 to one byte short of the packet; the whole packet at the end shows
// that the cut was the reason for the refusals.
TEST_F(SessionPayloadTest, EveryCutOfACommandPacketIsRefused)
{
    CTestCommand sent(5);
    const CByteBuffer packet = WriteCommandPacket(sent);
    for (int length = 0; length < packet.GetSize(); ++length)
        EXPECT_EQ(Read(Prefix(packet, length)), nullptr) << length;
    EXPECT_NE(Read(packet), nullptr);
}

// The first two cases begin with a command that is valid by itself, so what follows it must cause
// the refusal. Type 1700 is not registered, and the last case holds a version instead of a
// command.
TEST_F(SessionPayloadTest, PacketMustHoldOneCommandOfAKnownType)
{
    CTestCommand first(1);
    CTestCommand unknown(2, false, 1700);
    CByteBuffer twoCommands = WriteCommandPacket(first);
    twoCommands.AppendBuffer(WriteCommandPacket(first));
    CByteBuffer trailingByte = WriteCommandPacket(first);
    trailingByte.AppendByte(0);
    CVersion version("v");
    const CByteBuffer cases[] = {twoCommands, trailingByte, WriteCommandPacket(unknown),
                                 WriteVersionPayload(version)};
    for (const CByteBuffer& packet : cases)
        EXPECT_EQ(Read(packet), nullptr);
    EXPECT_GE(m_log.size(), std::size(cases));
}

TEST_F(SessionPayloadTest, OversizedPayloadsAreRefusedUnread)
{
    CByteBuffer oversized;
    // One byte over the limit is enough; each of the three readers then logs exactly one line.
    oversized.Resize(kMaxPacketSize + 1);
    CList<CCommand*> commands;
    CVersion version;
    EXPECT_EQ(Read(oversized), nullptr);
    EXPECT_FALSE(ReadCommandList(oversized, "Joiner", commands));
    EXPECT_FALSE(ReadVersionPayload(oversized, version));
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(SessionPayloadTest, CommandListRoundTripsInOrder)
{
    const CByteBuffer payload =
        CommandListOf({new CTestSetupCommand(1), new CTestCommand(2), new CTestSetupCommand(3)});
    CList<CCommand*> commands;
    // Already in the list before reading: new commands are added behind it, and its empty sender
    // name must stay untouched.
    commands.AddTail(new CTestCommand(0));
    ASSERT_TRUE(ReadCommandList(payload, "Joiner", commands));
    std::vector<int> values;
    for (auto* node = commands.GetHead(); node != nullptr; node = node->next) {
        values.push_back(static_cast<CTestCommand*>(node->value)->GetValue());
        EXPECT_EQ(node->value->GetSenderName(), node == commands.GetHead() ? "" : "Joiner");
    }
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(commands.GetTailData()->GetType(), CTestSetupCommand::kType);
    commands.DeleteAll();
}

// No bytes are a valid list, whereas a command packet or a version of no bytes is refused.
TEST_F(SessionPayloadTest, EmptyCommandListIsNoBytes)
{
    EXPECT_EQ(CommandListOf({}).GetSize(), 0);
    CList<CCommand*> commands;
    EXPECT_TRUE(ReadCommandList(CByteBuffer(), "Joiner", commands));
    EXPECT_TRUE(commands.IsEmpty());
}

// In the list with the unknown type the first command is good, so it may already exist when the
// second fails; the live count shows that it is deleted again. Cuts start at length 1, because 0
// bytes would be a valid empty list.
TEST_F(SessionPayloadTest, BrokenCommandListAddsNothing)
{
    const CByteBuffer payload = CommandListOf({new CTestSetupCommand(1), new CTestCommand(2)});
    CByteBuffer withUnknown =
        CommandListOf({new CTestCommand(1), new CTestCommand(2, false, 1700)});
    CByteBuffer trailing = payload;
    trailing.AppendBuffer(payload);
    std::vector<CByteBuffer> cases = {withUnknown, trailing};
    for (int length = 1; length < payload.GetSize(); ++length)
        cases.push_back(Prefix(payload, length));
    const int live = CTestCommand::LiveCount();
    for (const CByteBuffer& bytes : cases) {
        CList<CCommand*> commands;
        EXPECT_FALSE(ReadCommandList(bytes, "Joiner", commands)) << bytes.GetSize();
        EXPECT_TRUE(commands.IsEmpty());
        EXPECT_EQ(CTestCommand::LiveCount(), live);
    }
}

TEST_F(SessionPayloadTest, VersionRoundTrips)
{
    CVersion sent("Brel v1.1b");
    sent.SetExecutableChecksum(-17);
    sent.SetDataChecksum(123456);
    CFixedPoint minimum;
    minimum.SetRaw(1010);
    sent.SetMinimumValue(minimum);
    CVersion received;
    ASSERT_TRUE(ReadVersionPayload(WriteVersionPayload(sent), received));
    EXPECT_TRUE(received.IsSame(sent));
    EXPECT_EQ(received.GetMinimumValue().GetRaw(), 1010);
}

TEST_F(SessionPayloadTest, VersionMessageMustBeOneVersionBlock)
{
    CVersion sent("v");
    CTestCommand command(1);
    // A well-formed version block whose key is off by one, so only the key can be the reason to
    // refuse it.
    CByteBuffer underOtherKey;
    {
        CTokenWriter writer(new CMemoryFile(&underOtherKey, true, 0));
        writer.WriteObject(kKeywordVersion + 1, sent);
    }
    const CByteBuffer full = WriteVersionPayload(sent);
    std::vector<CByteBuffer> cases = {underOtherKey, WriteCommandPacket(command), CByteBuffer()};
    for (int length = 1; length < full.GetSize(); ++length)
        cases.push_back(Prefix(full, length));
    for (const CByteBuffer& bytes : cases) {
        // The name set beforehand shows that a failed read leaves the caller's version unchanged.
        CVersion received("kept");
        EXPECT_FALSE(ReadVersionPayload(bytes, received)) << bytes.GetSize();
        EXPECT_EQ(received.GetName(), CString("kept"));
    }
}

} // namespace
