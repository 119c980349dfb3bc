/*
 * Checks that lobby channel, game and user records survive being written as tokens and read back,
 * and that their text helpers, copies and player removal behave. WrittenRecord turns a record into
 * a string and ReadRecord parses such a string into a fresh record, so a round trip is one call
 * inside the other. The fixture sets up the keyword tree before a test writes or reads keys. Tests
 * without a round trip call the formatting functions or the records directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/metaserveruserinfo.h"
#include "tests/morvanelib/net/commandstream.h"

namespace {

// The record goes under the channel key whatever its type, which is why expected texts for user
// records also begin with "channel={".
std::string WrittenRecord(CPersistent& record, bool binary = false)
{
    return Written(binary, [&](CTokenWriter& writer) { writer.WriteObject(kKeywordChannel, record); });
}

template <class TRecord>
void ReadRecord(const std::string& written, TRecord& record, bool binary = false)
{
    std::unique_ptr<CTokenReader> reader = MakeReader(written, binary);
    // Steps onto the key that WrittenRecord put in front, so that ReadObject starts at the record
    // itself.
    reader->NextKey();
    reader->ReadObject(&record);
    EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText();
}

class MetaserverRecordsTest : public testing::Test
{
protected:
    void SetUp() override { InitKeywordTree(); }
};

TEST_F(MetaserverRecordsTest, ChannelWritesItsThreeFieldsAndReadsThemBack)
{
    CMetaserverChannel channel;
    EXPECT_EQ(WrittenRecord(channel), "channel={\nname=\"\"\ntype=1\npassword=\"\"\n}\n");
    // Type 0 differs from the default of 1, so a type lost on the way would show up below.
    CMetaserverChannel joined("Main", 0, true);
    joined.password = "door";
    for (bool binary : {false, true}) {
        CMetaserverChannel read;
        ReadRecord(WrittenRecord(joined, binary), read, binary);
        EXPECT_EQ(read.GetName(), "Main");
        EXPECT_EQ(read.type, 0);
        EXPECT_EQ(read.password, "door");
        // Neither this flag nor the members are among the three written fields, so the read
        // channel keeps its defaults.
        EXPECT_FALSE(read.createdOnJoin);
        EXPECT_TRUE(read.members.IsEmpty());
    }
    // The public form keeps name and type but blanks the password "door".
    CPublicChannel shown(joined);
    EXPECT_EQ(WrittenRecord(shown), "channel={\nname=\"Main\"\ntype=0\npassword=\"\"\n}\n");
}

TEST_F(MetaserverRecordsTest, DateTimesFormatToTheMinuteAndParseLoosely)
{
    EXPECT_EQ(FormatDateTime({2009, 8, 6, 14, 5}), "2009-08-06 14:05");
    EXPECT_EQ(FormatDateTime({2010, 1, 1, 0, 0}), "2010-01-01 00:00");
    struct Case
    {
        const char* text;
        CMetaserverDateTime time;
    };
    // Seconds are dropped, so "7:05:30" gives 7 and 5; parts absent from the text stay zero, as
    // for "2009".
    const Case cases[] = {
        {"2009-8-6 7:05:30", {2009, 8, 6, 7, 5}},
        {"2009-08-06 14:05", {2009, 8, 6, 14, 5}},
        {"", {}},
        {"2009", {2009, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDateTime(c.text), c.time) << c.text;
}

TEST_F(MetaserverRecordsTest, StatusAndKindTextsFallBackToTheirDefaults)
{
    EXPECT_EQ(GameStatusText(0), "NEW");
    EXPECT_EQ(GameStatusText(5), "PUBL_SAVED_LOBBY");
    EXPECT_EQ(GameStatusText(6), "");
    EXPECT_EQ(GameStatusText(-1), "");
    EXPECT_EQ(GameStatusFromText("created"), 0);
    EXPECT_EQ(GameStatusFromText("RUNNING_LOBBY"), 0);
    // The doubled N is part of the text that maps to 2; unmatched texts such as "created" give 0.
    EXPECT_EQ(GameStatusFromText("FINNISHED"), 2);
    EXPECT_EQ(GameKindText(3), "VELLARY_TOURNY");
    // Kind 0 shares its text with kind 1, so it reads back as 1 and not as 0.
    EXPECT_EQ(GameKindText(0), "VELLARY_NORMAL");
    EXPECT_EQ(GameKindFromText("VELLARY_NORMAL"), 1);
    EXPECT_EQ(GameKindFromText(""), 1);
    EXPECT_EQ(GameKindFromText("VELLARY_TOURNY"), 3);
}

TEST_F(MetaserverRecordsTest, GameWithoutPlayersOrSaveWritesNeither)
{
    CMetaserverGame game;
    EXPECT_EQ(game.identity, 0);
    const std::string written = WrittenRecord(game);
    // Both keys are left out entirely, not written empty. The outer key is "channel", so it can't
    // satisfy the search for "game=".
    EXPECT_EQ(written.find("userslist"), std::string::npos);
    EXPECT_EQ(written.find("game="), std::string::npos);
    CMetaserverGame read;
    ReadRecord(written, read);
    EXPECT_EQ(read.players.GetSize(), 0);
    EXPECT_EQ(read.save, nullptr);
    EXPECT_TRUE(read.ladder);
}

TEST_F(MetaserverRecordsTest, CopiesDropThePlayersAndKeepTheSave)
{
    CMetaserverGame game(1, 5, 1638, "Game", "alice", true, "pw", {2009, 8, 6, 14, 5});
    for (const char* player : {"alice", "bob", "carol"})
        game.players.Add(player);
    auto save = std::make_unique<CByteBuffer>();
    save->Append("abc", 3);
    game.SetSave(std::move(save));
    CMetaserverGame copy(game);
    EXPECT_EQ(copy.players.GetSize(), 0);
    ASSERT_TRUE(copy.save);
    // The copy has its own buffer with the same three bytes, so neither game depends on the
    // other's save.
    EXPECT_NE(copy.save.get(), game.save.get());
    EXPECT_EQ(copy.save->GetSize(), 3);
    EXPECT_EQ(copy.name, "Game");
    EXPECT_EQ(copy.creationTime, game.creationTime);
}

TEST_F(MetaserverRecordsTest, RemovingTheCreatorMarksItGone)
{
    CMetaserverGame game(1, 0, 0, "Game", "alice", true, "", {});
    game.players.Add("bob");
    game.players.Add("bob");
    // Alice was never added to the players, so the flag follows from her being the creator, not
    // from a list entry.
    game.RemovePlayer("alice");
    EXPECT_TRUE(game.creatorGone);
    game.RemovePlayer("bob");
    // One call removes one entry: of the two bobs, one remains.
    ASSERT_EQ(game.players.GetSize(), 1);
    EXPECT_EQ(game.players.GetAt(0), "bob");
}

TEST_F(MetaserverRecordsTest, UserWithoutLadderWritesFourKeys)
{
    CMetaserverUserInfo user;
    user.name = "bob";
    const std::string written = WrittenRecord(user);
    EXPECT_EQ(written, "channel={\nname=\"bob\"\ntype=0\nloggedin=no\nstatus=0\n}\n");
    CMetaserverUserInfo read;
    ReadRecord(written, read);
    EXPECT_EQ(read.name, "bob");
    // Ladder values absent from the text read as -1, which keeps them apart from a real count of
    // 0.
    for (int value : {read.started, read.finished, read.wins, read.losses, read.draws, read.score, read.rank})
        EXPECT_EQ(value, -1);
}

} // namespace
