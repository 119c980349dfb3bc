/*
 * Checks that a CBufferedFile hands out a file's bytes one by one across the borders of its
 * chunks, and that its other calls leave the data, the read position and the file on disc alone.
 * The sizes are built from CHUNK_SIZE itself, so the borders follow when it changes.
 */
#include "morvanelib/io/bufferedfile.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// The values run from 0 to 250 and start again, so byte 251 is 0. No byte is 0xff, which ReadChar
// would give as -1, like the end.
std::string Pattern(int size)
{
    std::string bytes;
    for (int index = 0; index < size; ++index)
        bytes += static_cast<char>(index % 251);
    return bytes;
}

TEST(BufferedFileTest, ReadsEveryByteAcrossChunksAndTurnsBadOnlyAfterTheLast)
{
    const int sizes[] = {1, CBufferedFile::CHUNK_SIZE - 1, CBufferedFile::CHUNK_SIZE,
        CBufferedFile::CHUNK_SIZE + 1, 2 * CBufferedFile::CHUNK_SIZE};
    CTempDirectory directory;
    for (const int size : sizes) {
        const std::string bytes = Pattern(size);
        WriteFileBytes(directory / "data.bin", bytes);
        CBufferedFile file((directory / "data.bin").c_str(), 0, false);
        std::string read;
        for (int index = 0; index < size; ++index)
            read += file.ReadChar();
        EXPECT_EQ(read, bytes) << size;
        EXPECT_TRUE(file.IsGood()) << size;
        // Reading the last byte leaves the state good; only the read after it turns it bad.
        EXPECT_EQ(file.ReadChar(), -1) << size;
        EXPECT_FALSE(file.IsGood()) << size;
        EXPECT_EQ(file.ReadChar(), -1) << size;
    }
}

TEST(BufferedFileTest, EverythingButReadingCharactersDoesNothing)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "data.txt", "abc");
    CBufferedFile file((directory / "data.txt").c_str(), 0, true);
    file.WriteString("x");
    file.Write("x", 1);
    char destination = 'd';
    CByteBuffer buffer;
    EXPECT_TRUE(file.Read(&destination, 1));
    EXPECT_EQ(destination, 'd');
    EXPECT_TRUE(file.ReadIntoBuffer(buffer));
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_TRUE(file.Seek(2));
    EXPECT_TRUE(file.Rewind());
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetHandle(), nullptr);
    EXPECT_FALSE(file.IsBinary());
    // A Seek(2) that worked would give 'c' here.
    EXPECT_EQ(file.ReadChar(), 'a');
    EXPECT_EQ(ReadFileBytes(directory / "data.txt"), "abc");
}

} // namespace
