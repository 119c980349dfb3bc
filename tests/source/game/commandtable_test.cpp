/*
 * Checks the command table against the registry and the stream. One test compares the type ids
 * with their keywords and counts the registered prototypes; the other creates a command for each
 * table entry, writes it, reads it back and writes it again, as text and as binary. The fixture
 * builds the keyword tree and the registry first, as both tests rely on them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/commandtable.h"
#include "tests/morvanelib/net/commandstream.h"

namespace
{

bool IsLobbyMessageWithOwnIdentity(int type)
{
    return type == kKeywordLaunch || type == kKeywordUpdategame || type == kKeywordUpdategamestatus;
}

class CommandTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        RegisterAllCommands();
    }
    void TearDown() override { DestroyCommandRegistry(); }
};

} // namespace

TEST_F(CommandTableTest, TypeIdsAreTheKeywordsOfTheirClasses)
{
    std::set<int> types;
    std::map<int, int> bucketSizes;
    for (const CCommandTableEntry& entry : GetCommandTable()) {
        EXPECT_STREQ(GetKeywordText(entry.type).GetCharPtr(), entry.keyword);
        EXPECT_TRUE(types.insert(entry.type).second) << entry.keyword;
        // Types with the same remainder modulo 511 share a bucket: 5 and 516 both land in bucket
        // 5, and a fourth such type fails.
        EXPECT_LE(++bucketSizes[entry.type % 511], 3) << entry.keyword;
    }
    EXPECT_EQ(GetCommandPrototypeCount(), static_cast<int>(GetCommandTable().size()));
}

TEST_F(CommandTableTest, EveryRegisteredCommandSurvivesTheStream)
{
    for (bool binary : {false, true}) {
        for (const CCommandTableEntry& entry : GetCommandTable()) {
            std::unique_ptr<CTokenReader> empty = MakeReader("", binary);
            std::unique_ptr<CCommand> command = CreateCommandByType(*empty, entry.type);
            ASSERT_TRUE(command) << entry.keyword;
            EXPECT_EQ(command->GetTickstamp(), CCommand::kUnstamped) << entry.keyword;
            // A stamp other than kUnstamped makes a tickstamp lost on the way show up in the
            // comparison at the end.
            command->StampTick(17);
            // Lobby messages that carry an identity of their own read the
            // key into it, never into the command's.
            if (!IsLobbyMessageWithOwnIdentity(entry.type))
                command->SetIdentity(entry.type * 3);
            const std::string written = WrittenCommand(*command, binary);

            std::unique_ptr<CTokenReader> reader = MakeReader(written, binary);
            CPersistent* read = nullptr;
            reader->ReadNewObject(&read, GetCommandFactory());
            // ReadNewObject hands back a raw pointer, which this takes over so that an early
            // return from an assertion still frees the command.
            std::unique_ptr<CCommand> received(static_cast<CCommand*>(read));
            ASSERT_TRUE(received) << entry.keyword;
            EXPECT_TRUE(reader->IsOk()) << entry.keyword;
            EXPECT_EQ(received->IsTargetAsynchronous(), entry.kind == kMessage || entry.kind == kLobbyMessage)
                << entry.keyword;
            EXPECT_EQ(received->IsSessionCommand(), entry.kind == kSessionCommand || entry.kind == kMessage)
                << entry.keyword;
            EXPECT_EQ(WrittenCommand(*received, binary), written) << entry.keyword << " binary " << binary;
        }
    }
}
