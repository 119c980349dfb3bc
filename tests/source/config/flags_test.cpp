/*
 * Checks CFlags, a set of named flags that are either set or cleared, and its form as saved text.
 * The tests change flags directly or through ReadFromText, then compare the answers of HasFlag and
 * the exact output of WriteToText. Names match regardless of case, keep their spelling when
 * written, and appear in the text only while set.
 */
#include "source/config/flags.h"

#include <gtest/gtest.h>

#include "tests/source/common/tokentext.h"

namespace {

TEST(Flags, AskingCreatesAClearedFlagThatIsNotSaved)
{
    CFlags flags;
    EXPECT_FALSE(flags.HasFlag("treaty_signed"));
    // The record exists only because HasFlag asked for it just before.
    EXPECT_NE(flags.Find("treaty_signed"), nullptr);
    EXPECT_EQ(WriteToText(flags), "");
}

TEST(Flags, NamesIgnoreCase)
{
    CFlags flags;
    flags.SetFlag("rhineland_remilitarised");
    EXPECT_TRUE(flags.HasFlag("RHINELAND_REMILITARISED"));
    flags.ClrFlag("Rhineland_Remilitarised");
    EXPECT_FALSE(flags.HasFlag("rhineland_remilitarised"));
    EXPECT_EQ(WriteToText(flags), "");
}

TEST(Flags, SetFlagsAreWrittenInNameOrderAndReadBack)
{
    CFlags flags;
    flags.SetFlag("saar_vote");
    flags.SetFlag("Anschluss");
    flags.SetFlag("anschluss_talks");
    flags.ClrFlag("cleared");
    flags.SetFlag("Zollverein");
    const std::string text = WriteToText(flags);
    EXPECT_EQ(text, "Anschluss=yes\nanschluss_talks=yes\nsaar_vote=yes\nZollverein=yes\n");

    CFlags read;
    // Only yes sets a flag here: both no and the unknown word maybe read as cleared.
    ReadFromText(read, text + "cleared = no\nother = maybe\n");
    EXPECT_TRUE(read.HasFlag("anschluss"));
    EXPECT_TRUE(read.HasFlag("ANSCHLUSS_TALKS"));
    EXPECT_TRUE(read.HasFlag("saar_vote"));
    EXPECT_TRUE(read.HasFlag("zollverein"));
    EXPECT_FALSE(read.HasFlag("cleared"));
    EXPECT_FALSE(read.HasFlag("other"));
    EXPECT_EQ(WriteToText(read), text);
}

// Letters compare lowered, so "_" (0x5F) sorts before "b" and a name before
// the longer names it begins.
TEST(Flags, NamesSortLoweredAndAPrefixFirst)
{
    CFlags flags;
    flags.SetFlag("b");
    flags.SetFlag("a");
    flags.SetFlag("A_x");
    flags.SetFlag("ab");
    flags.ClrFlag("ab");
    EXPECT_EQ(WriteToText(flags), "a=yes\nA_x=yes\nb=yes\n");
}

TEST(Flags, ALaterRecordOfTheSameNameWins)
{
    CFlags flags;
    // PACT reaches the same record as pact, so its no replaces the yes.
    ReadFromText(flags, "pact = yes PACT = no");
    EXPECT_FALSE(flags.HasFlag("pact"));
}

TEST(Flags, RemoveAllForgetsEveryFlag)
{
    CFlags flags;
    flags.SetFlag("a");
    flags.RemoveAll();
    // Find has to be asked before HasFlag, which would create the record again.
    EXPECT_EQ(flags.Find("a"), nullptr);
    EXPECT_FALSE(flags.HasFlag("a"));
}

TEST(Flags, EmptyNameHasNoRecord)
{
    CFlags flags;
    flags.SetFlag("");
    EXPECT_FALSE(flags.HasFlag(""));
    ReadFromText(flags, "\"\" = yes");
    EXPECT_EQ(WriteToText(flags), "");
}

} // namespace
