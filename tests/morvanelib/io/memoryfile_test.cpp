/*
 * Checks CMemoryFile, which offers the calls of a disc file on top of a CByteBuffer. It works on
 * the caller's buffer through a pointer, so writes show up there while the file is still open, and
 * the buffer has to stay alive as long as the file is used. The mode comes last in this
 * constructor, after the writing flag.
 */
#include "morvanelib/io/memoryfile.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "tests/morvanelib/io/bufferbytes.h"

namespace {

TEST(MemoryFileTest, WritesAppendAtTheEndAndCountThePosition)
{
    CByteBuffer buffer = MakeBuffer("old");
    CMemoryFile file(&buffer, true, 0);
    EXPECT_TRUE(file.IsBinary());
    file.WriteString("ab");
    file.WriteLong(258);
    file.WriteByte('\n');
    file.Write("xy", 2);
    EXPECT_EQ(Bytes(buffer), std::string("oldab\x02\x01\0\0\nxy", 12));
    // The position counts what went through this file, 2 + 4 + 1 + 2 = 9, while the size also
    // includes the three bytes of "old".
    EXPECT_EQ(file.GetPosition(), 9);
    EXPECT_EQ(file.GetSize(), 12);
}

TEST(MemoryFileTest, ReadingPastTheEndGives255AndStopsOneBeyond)
{
    CByteBuffer buffer = MakeBuffer("ab");
    CMemoryFile file(&buffer, false, 1);
    EXPECT_FALSE(file.IsBinary());
    EXPECT_EQ(file.ReadChar(), 'a');
    EXPECT_EQ(file.ReadChar(), 'b');
    EXPECT_TRUE(file.IsGood());
    // At position 2 all data is read and the state is still good. This read moves to 3, one beyond
    // the data, which turns the state bad; more reads do not move it further.
    EXPECT_EQ(file.ReadChar(), -1);
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_FALSE(file.IsGood());
    for (int index = 0; index < 10; ++index)
        file.ReadChar();
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Rewind());
    EXPECT_EQ(file.ReadChar(), 'a');
}

TEST(MemoryFileTest, SeekStaysInsideTheData)
{
    CByteBuffer buffer = MakeBuffer("abc");
    CMemoryFile file(&buffer, false, 0);
    EXPECT_TRUE(file.Seek(1));
    EXPECT_EQ(file.ReadChar(), 'b');
    EXPECT_FALSE(file.Seek(4));
    EXPECT_FALSE(file.Seek(-1));
    // The failed seeks leave the position where reading 'b' had put it. The end itself, 3, is a
    // valid target, but 4 is not.
    EXPECT_EQ(file.GetPosition(), 2);
    EXPECT_TRUE(file.Seek(3));
    EXPECT_EQ(file.ReadChar(), -1);
}

TEST(MemoryFileTest, BlockReadsNeverGoPastTheData)
{
    CByteBuffer buffer = MakeBuffer("abc");
    CMemoryFile file(&buffer, false, 0);
    char block[4] = {};
    EXPECT_TRUE(file.Read(block, 1));
    // Three bytes are asked for and two are left: the read takes nothing at all, not the two it
    // could have.
    EXPECT_FALSE(file.Read(block, 3));
    EXPECT_EQ(file.GetPosition(), 1);
    EXPECT_FALSE(file.Read(block, -1));
    EXPECT_TRUE(file.Read(block, 2));
    EXPECT_EQ(std::string(block, 2), "bc");
    EXPECT_TRUE(file.Read(block, 0));
    file.ReadChar();
    // An empty block succeeds at the end, position 3, but no longer after ReadChar has stepped
    // beyond it to 4.
    EXPECT_FALSE(file.Read(block, 0));
}

TEST(MemoryFileTest, LinesAreCountedWithPushBack)
{
    CByteBuffer buffer = MakeBuffer("x\ny");
    CMemoryFile file(&buffer, false, 1);
    file.ReadChar();
    file.ReadChar();
    file.PutBack('\n');
    EXPECT_EQ(file.GetLine(), 0);
    EXPECT_EQ(file.ReadChar(), '\n');
    EXPECT_EQ(file.ReadChar(), 'y');
    EXPECT_EQ(file.GetLine(), 2);
}

TEST(MemoryFileTest, SixteenBitTextHasItsMark)
{
    CByteBuffer written;
    CMemoryFile writer(&written, true, 2);
    // Opening for writing puts the mark in at once, and it counts in the position. Its bytes are
    // in the reverse order of those CDiscFile writes.
    EXPECT_EQ(Bytes(written), "\xfe\xff");
    EXPECT_EQ(writer.GetPosition(), 2);

    struct Case
    {
        std::string bytes;
        int position;
    };
    // When reading, either order of the mark is skipped. A single fe is no complete mark, so
    // reading starts at 0.
    const Case cases[] = {{"\xfe\xff" "A", 2}, {"\xff\xfe" "A", 2}, {"AB", 0}, {"\xfe", 0}, {"", 0}};
    for (const Case& c : cases) {
        CByteBuffer buffer = MakeBuffer(c.bytes);
        EXPECT_EQ(CMemoryFile(&buffer, false, 2).GetPosition(), c.position) << c.bytes;
    }
}

TEST(MemoryFileTest, ReadIntoBufferTakesTheWholeContent)
{
    CByteBuffer buffer = MakeBuffer("abc");
    CMemoryFile file(&buffer, false, 0);
    file.ReadChar();
    CByteBuffer target = MakeBuffer("old");
    target.SetName("name");
    EXPECT_TRUE(file.ReadIntoBuffer(target));
    // The 'a' is included although it was already read: the position does not matter, and the
    // target's old bytes and name are replaced.
    EXPECT_EQ(Bytes(target), "abc");
    EXPECT_TRUE(target.GetName().IsEmpty());
    EXPECT_EQ(file.GetPosition(), 4);
}

TEST(MemoryFileTest, NoBufferThrows)
{
    try {
        CMemoryFile file(nullptr, false, 0);
        FAIL() << "made a memory file without a buffer";
    } catch (const CFileException& exception) {
        EXPECT_EQ(exception.GetDescription(), "Could not open file Memfile");
    }
}

} // namespace
