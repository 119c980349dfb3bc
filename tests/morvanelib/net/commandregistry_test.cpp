/*
 * Checks the registry that turns a type id into a new command by cloning a registered prototype.
 * The registry is reached through free functions and shared by the process, so the fixture fills
 * it before a test and empties it afterwards. Commands are created directly by id, or through the
 * factory while a reader walks a stream of written commands.
 */
#include <gtest/gtest.h>

#include "morvanelib/net/commandregistry.h"
#include "tests/morvanelib/net/commandstream.h"

namespace
{

// 875 and 1386 share a bucket of the 511.
constexpr int kSameBucketType = kKeywordPausegame + 511;

class CommandRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterCommandPrototype(std::make_unique<CValueCommand>(kKeywordPausegame));
        RegisterCommandPrototype(std::make_unique<CValueCommand>(kSameBucketType));
    }
    // Runs also after the test that destroys the registry itself, so destroying an empty registry
    // has to work.
    void TearDown() override { DestroyCommandRegistry(); }

    std::unique_ptr<CCommand> Create(int type)
    {
        // The reader has nothing to read and is gone when Create returns, while the command lives
        // on with the caller.
        std::unique_ptr<CTokenReader> reader = MakeReader("", false);
        return CreateCommandByType(*reader, type);
    }
};

} // namespace

TEST_F(CommandRegistryTest, CreatesAFreshCopyOfThePrototypeOfTheId)
{
    const std::unique_ptr<CCommand> first = Create(kKeywordPausegame);
    const std::unique_ptr<CCommand> second = Create(kKeywordPausegame);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetType(), kKeywordPausegame);
    EXPECT_EQ(first->GetTickstamp(), CCommand::kUnstamped);
    EXPECT_EQ(first->GetIdentity(), 0u);

    const std::unique_ptr<CCommand> neighbour = Create(kSameBucketType);
    ASSERT_TRUE(neighbour);
    EXPECT_EQ(neighbour->GetType(), kSameBucketType);
    // 875 + 1022 = 1897 falls into the same bucket as both prototypes but is not registered. The
    // lookup must compare ids along the bucket and not take the first entry.
    EXPECT_EQ(Create(kKeywordPausegame + 2 * 511), nullptr);
}

TEST_F(CommandRegistryTest, DestroyedRegistryCreatesNothing)
{
    EXPECT_EQ(GetCommandPrototypeCount(), 2);
    DestroyCommandRegistry();
    EXPECT_EQ(GetCommandPrototypeCount(), 0);
    EXPECT_EQ(Create(kKeywordPausegame), nullptr);
}

TEST_F(CommandRegistryTest, FactoryReadsAStreamOfCommandsAndSkipsUnknownOnes)
{
    for (bool binary : {false, true}) {
        CValueCommand first;
        first.m_value = 1;
        // Type 1799 is not registered. It stands between two known commands so that the reader
        // must pass over its whole block to reach the last one.
        CValueCommand unknown(1799);
        CValueCommand last(kSameBucketType);
        last.m_value = 3;
        const std::string stream =
            WrittenCommand(first, binary) + WrittenCommand(unknown, binary) + WrittenCommand(last, binary);

        std::unique_ptr<CTokenReader> reader = MakeReader(stream, binary, CString("Peer"));
        std::vector<std::unique_ptr<CCommand>> read;
        for (int entry = 0; entry < 3; ++entry) {
            // Starts as null in each round, so an entry nobody can create leaves an empty slot and
            // the others keep their positions.
            CPersistent* object = nullptr;
            reader->ReadNewObject(&object, GetCommandFactory());
            read.emplace_back(static_cast<CCommand*>(object));
        }
        ASSERT_TRUE(read[0] && !read[1] && read[2]) << binary;
        EXPECT_EQ(static_cast<CValueCommand&>(*read[0]).m_value, 1);
        EXPECT_EQ(static_cast<CValueCommand&>(*read[2]).m_value, 3);
        EXPECT_EQ(read[2]->GetType(), kSameBucketType);
        EXPECT_STREQ(read[2]->GetSenderName().GetCharPtr(), "Peer");
        // The failure is remembered but did not stop the reading, since the third command arrived
        // with its value and sender name.
        EXPECT_FALSE(reader->IsOk()) << "the unknown command is reported";
    }
}
