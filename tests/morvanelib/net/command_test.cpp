/*
 * Checks the keys shared by network commands, using a command with one extra key, value. Commands
 * are written to a string and compared whole, or read from text through a token reader that routes
 * each key to ReadField. The remaining tests cover tick stamping, the sender name taken from the
 * reader, and what copies carry over.
 */
#include <gtest/gtest.h>

#include "morvanelib/net/command.h"
#include "tests/morvanelib/net/commandstream.h"

namespace
{

// Reads one keyed command block from the text into the command.
std::unique_ptr<CTokenReader> ReadInto(CCommand& command, const std::string& text)
{
    std::unique_ptr<CTokenReader> reader = MakeReader(text, false);
    // Steps onto the command's type keyword; ReadObject then reads the block that follows it. The
    // reader is handed back so that a test can still ask for its error state.
    reader->NextKey();
    reader->ReadObject(&command);
    return reader;
}

} // namespace

TEST(CommandTest, UnstampedCommandWritesItsBaseKeysFirst)
{
    CValueCommand command;
    command.m_value = 3;
    // A command never stamped writes 65535, and the derived key follows the base ones because
    // WriteFields calls the base first.
    EXPECT_EQ(WrittenCommand(command, false),
              "pausegame={\ntickstamp=65535\nistargetasynchronous=no\nidentity=0\nvalue=3\n}\n");
}

TEST(CommandTest, ReadsBaseKeysAndPassesOverUnknownOnes)
{
    struct Case
    {
        const char* name;
        std::string text;
        unsigned short tickstamp;
        bool asynchronous;
        unsigned int identity;
        bool ok;
    };
    // 70000 does not fit 16 bits and leaves 70000 - 65536 = 4464. The identity 4000000000 lies
    // above the signed 32-bit maximum, so it must be kept unsigned. An unknown block is passed
    // over with its nested braces, and the keys after it still count. A malformed flag marks the
    // reader as failed, yet value is still read.
    const Case cases[] = {
        {"all keys", "pausegame={ tickstamp=12 istargetasynchronous=yes identity=4000000000 value=7 }", 12, true,
         4000000000u, true},
        {"tickstamp keeps the low 16 bits", "pausegame={ tickstamp=70000 value=7 }", 4464, false, 0, true},
        {"unknown single value and block", "pausegame={ foo=1 bar={ a=1 { 2 } } tickstamp=5 value=7 identity=9 }", 5,
         false, 9, true},
        {"malformed flag leaves it unchanged", "pausegame={ istargetasynchronous=maybe value=7 }", CCommand::kUnstamped,
         false, 0, false},
    };
    for (const Case& c : cases) {
        CValueCommand command;
        std::unique_ptr<CTokenReader> reader = ReadInto(command, c.text);
        EXPECT_EQ(command.GetTickstamp(), c.tickstamp) << c.name;
        EXPECT_EQ(command.IsTargetAsynchronous(), c.asynchronous) << c.name;
        EXPECT_EQ(command.GetIdentity(), c.identity) << c.name;
        EXPECT_EQ(command.m_value, 7) << c.name;
        EXPECT_EQ(reader->IsOk(), c.ok) << c.name << ": " << reader->GetErrorText().GetCharPtr();
    }
}

TEST(CommandTest, HostStampsSessionTicksUpTo32767)
{
    // Ticks beyond 32767 become 0 and do not wrap: 100000 modulo 32768 would have given 1696.
    const std::pair<int, unsigned short> cases[] = {{0, 0}, {1, 1}, {32767, 32767}, {32768, 0}, {100000, 0}};
    for (const auto& [tick, stamp] : cases) {
        CValueCommand command;
        command.StampTick(tick);
        EXPECT_EQ(command.GetTickstamp(), stamp) << tick;
    }
}

TEST(CommandTest, SenderNameComesFromTheReaderOnlyWhenEmpty)
{
    CValueCommand unnamed;
    ReadInto(unnamed, "pausegame={ value=7 identity=1 }");
    // SESSION is the name MakeReader gives its reader by default.
    EXPECT_STREQ(unnamed.GetSenderName().GetCharPtr(), "SESSION");

    CValueCommand named;
    named.SetSenderName(CString("Host"));
    ReadInto(named, "pausegame={ value=7 identity=1 }");
    EXPECT_STREQ(named.GetSenderName().GetCharPtr(), "Host");
}

TEST(CommandTest, CopiesKeepEverythingButTheSenderName)
{
    CValueCommand command;
    command.SetSenderName(CString("Host"));
    command.StampTick(77);
    command.SetIdentity(5);
    command.SetTarget(0x7F000001);
    command.SetTargetPort(1638);
    command.m_value = 9;

    const CValueCommand copy(command);
    // This Clone ignores the name it is given and goes through the copy constructor, so both ways
    // must leave the sender name empty.
    const std::unique_ptr<CCommand> clone = command.Clone(CString("Other"));
    for (const CCommand* made : {static_cast<const CCommand*>(&copy), static_cast<const CCommand*>(clone.get())}) {
        EXPECT_TRUE(made->GetSenderName().IsEmpty());
        EXPECT_EQ(made->GetTickstamp(), 77);
        EXPECT_EQ(made->GetIdentity(), 5u);
        EXPECT_EQ(made->GetTargetAddress(), 0x7F000001u);
        EXPECT_EQ(made->GetTargetPort(), 1638);
        EXPECT_EQ(made->GetType(), kKeywordPausegame);
    }
}

TEST(CommandTest, WrittenCommandReadsBackUnchangedInBothForms)
{
    for (bool binary : {false, true}) {
        CValueCommand command;
        command.StampTick(300);
        command.SetIdentity(123456);
        command.m_value = -4;
        const std::string written = WrittenCommand(command, binary);

        CValueCommand read;
        std::unique_ptr<CTokenReader> reader = MakeReader(written, binary);
        reader->NextKey();
        EXPECT_EQ(reader->GetKey().type, kKeywordPausegame);
        reader->ReadObject(&read);
        EXPECT_TRUE(reader->IsOk());
        // Comparing the rewritten bytes covers all written keys at once: the fresh command starts
        // from defaults, so a key lost in reading would change the output.
        EXPECT_EQ(WrittenCommand(read, binary), written) << binary;
    }
}
