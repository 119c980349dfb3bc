/*
 * Writes session configurations to memory through the token writer, in text and in binary form,
 * reads the binary form back, and checks which fields take part in equality.
 */
#include "morvanelib/net/sessionconfiguration.h"

#include <gtest/gtest.h>

#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "tests/morvanelib/io/bufferbytes.h"

namespace {

// The inner block destroys the writer, and with it whatever it does on closing, before the bytes
// are read.
std::string WrittenText(CPersistent& object)
{
    CByteBuffer bytes;
    {
        CTokenWriter writer(new CMemoryFile(&bytes, true, 1));
        object.Write(writer);
    }
    return Bytes(bytes);
}

TEST(SessionConfiguration, DefaultWritesItsSevenKeysWithoutABlock)
{
    CSessionConfiguration configuration;
    EXPECT_EQ(WrittenText(configuration),
              "port=0\ntype=0\nstring_address=\"\"\nstatus=0\nsession_name=\"INVALID\"\n"
              "address=0\nbasic_type=2\n");
}

TEST(SessionConfiguration, KeyedFieldsRoundTripInTheBinaryForm)
{
    // The numeric address is the same as the text one: C0 is 192, A8 is 168, then 1 and 5. Its top
    // bit is set, so it would be negative as a signed int.
    const CSessionConfiguration sent("Winter War", "192.168.1.5", 1638, "game text", 0xC0A80105u,
                                     3, 1, 2, CVersion("v"), true);
    CByteBuffer bytes;
    {
        CTokenWriter writer(new CMemoryFile(&bytes, true, 0));
        CSessionConfiguration copy = sent;
        copy.WriteFields(writer);
    }
    CTokenReader reader(new CBinaryLexer(new CMemoryFile(&bytes, false, 0)), "UNNAMED_SESSION");
    CSessionConfiguration received;
    received.Read(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(received.GetSessionName(), sent.GetSessionName());
    EXPECT_EQ(received.GetStringAddress(), sent.GetStringAddress());
    EXPECT_EQ(received.GetPort(), 1638);
    EXPECT_EQ(received.GetAddress(), 0xC0A80105u);
    EXPECT_EQ(received.GetType(), 3);
    EXPECT_EQ(received.GetBasicType(), 1);
    EXPECT_EQ(received.GetStatus(), 2);
    // The game text is not among the seven written keys, so the reader's object keeps its default.
    EXPECT_EQ(received.GetGameText(), CString("NO_GAME"));
}

// The first comparison changes everything but the two addresses and the port and still holds. The
// other three each change one of those and fail.
TEST(SessionConfiguration, EqualWhenAddressesAndPortMatch)
{
    const CVersion version("v");
    const CSessionConfiguration game("A", "10.0.0.1", 1638, "x", 1, 3, 1, 1, version, false);
    EXPECT_TRUE(game.Equals({"B", "10.0.0.1", 1638, "y", 1, 4, 0, 0, version, true}));
    EXPECT_FALSE(game.Equals({"A", "10.0.0.2", 1638, "x", 1, 3, 1, 1, version, false}));
    EXPECT_FALSE(game.Equals({"A", "10.0.0.1", 1639, "x", 1, 3, 1, 1, version, false}));
    EXPECT_FALSE(game.Equals({"A", "10.0.0.1", 1638, "x", 2, 3, 1, 1, version, false}));
}

} // namespace
