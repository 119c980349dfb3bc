/*
 * Sends the commands that carry a random seed and a draw count through the wire format and back,
 * then checks that the count survives and that impossible counts are refused. The fixture sets up
 * the keywords and the command registry, which reading a command by its name depends on. Round
 * trips go from a command to bytes and through Read to a new object, in both text and binary form.
 * The refusal cases start from handwritten text instead, since they hold counts that are out of
 * bounds.
 */
#include "source/game/clockcommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/commandtable.h"
#include "source/game/controlcommands.h"
#include "tests/morvanelib/net/commandstream.h"

namespace
{

class ClockCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        RegisterAllCommands();
    }
    void TearDown() override { DestroyCommandRegistry(); }

    // The reader creates the object through the command factory, and the returned pointer takes
    // ownership of it. A parse error is only recorded as a failure and does not stop the test, so
    // callers check the pointer before using it. The cast relies on the factory making nothing but
    // commands.
    static std::unique_ptr<CCommand> Read(const std::string& bytes, bool binary)
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(bytes, binary);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText().GetCharPtr();
        return std::unique_ptr<CCommand>(static_cast<CCommand*>(read));
    }
};

// A long game's count passes what the binary form's 32-bit numbers hold:
// every machine must still compare and adopt the whole of it.
TEST_F(ClockCommandsTest, DrawCountsCrossTheWireWhole)
{
    // The values sit on both sides of the 32-bit limits: 2147483647 is the last that fits a signed
    // number and 2147483648 the first that does not. 4294967305 would come back as 9 if its upper
    // part were lost. The last value is still valid, so the limit itself is included.
    const int64_t counts[] = {
        0, 5, (int64_t{1} << 31) - 1, int64_t{1} << 31, (int64_t{1} << 32) + 9, kMostDrawsFromAnother};
    for (const int64_t count : counts) {
        for (const bool binary : {false, true}) {
            CHourlyTickCommand tick(-3, count);
            const std::unique_ptr<CCommand> tickRead = Read(WrittenCommand(tick, binary), binary);
            ASSERT_TRUE(tickRead) << count;
            EXPECT_TRUE(tickRead->IsValid()) << count;
            EXPECT_EQ(dynamic_cast<CHourlyTickCommand&>(*tickRead).GetCount(), count) << binary;
            EXPECT_EQ(dynamic_cast<CHourlyTickCommand&>(*tickRead).GetSeed(), -3);

            CSetRandomSeed seed(11, count);
            const std::unique_ptr<CCommand> seedRead = Read(WrittenCommand(seed, binary), binary);
            ASSERT_TRUE(seedRead) << count;
            EXPECT_TRUE(seedRead->IsValid()) << count;
            EXPECT_EQ(dynamic_cast<CSetRandomSeed&>(*seedRead).GetCount(), count) << binary;
        }
    }
    EXPECT_EQ(WrittenCommand(*std::make_unique<CHourlyTickCommand>(1, 700), false).find("count_high"),
              std::string::npos)
        << "a count below 2^31 is written as it always was";
}

// A follower out of step replays the draws up to the count it is sent: a
// count past any game's would stall it for good.
TEST_F(ClockCommandsTest, ANegativeOrEndlessCountFromAnotherMachineIsRefused)
{
    // Each text must parse, so the refusal comes from IsValid and not from the reader. A negative
    // lower part is refused even with a count_high beside it. A daily_tick without its range is
    // refused as well, whereas a setrandom without a count passes at the end as 0.
    const char* texts[] = {
        "daily_tick = { value = 1 range = -5 }",
        "daily_tick = { value = 1 }",
        "setrandom = { seed = 1 count = -1 count_high = 2 }",
        "daily_tick = { value = 1 range = 1 count_high = 32 }",
        "daily_tick = { value = 1 range = 2147483647 count_high = 4294967295 }",
        "setrandom = { seed = 1 count = 0 count_high = 33 }",
    };
    for (const char* text : texts) {
        const std::unique_ptr<CCommand> read = Read(text, false);
        ASSERT_TRUE(read) << text;
        EXPECT_FALSE(read->IsValid()) << text;
    }
    EXPECT_TRUE(Read("setrandom = { seed = 1 }", false)->IsValid()) << "no count is a count of 0";
}

} // namespace
