/*
 * Checks the reading that CDiscFile and CBufferedFile have in common, then the writing, seeking
 * and directory creation of CDiscFile. The typed suite runs each of its tests once per class, so
 * the two cannot drift apart in characters, line numbers, states or errors. DiscFileTest covers
 * the rest with files in a fresh temporary directory. Where a mode is passed, it stands between
 * the name and the writing flag: 0 is binary, 1 is text and 2 is sixteen-bit text.
 */
#include "morvanelib/io/discfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/io/bytebuffer.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// The result of one ReadChar, with the state and the line number taken right after it.
struct Read
{
    int character;
    bool good;
    int line;
};

// Both kinds of file read the same characters, lines and states.
template <typename TFile>
class FileReadingTest : public testing::Test
{
protected:
    // Makes exactly count reads and does not stop at the end, so that the expected lists can
    // include the failing read and its state.
    std::vector<Read> ReadAll(const std::string& bytes, int count)
    {
        const std::string path = m_directory / "data.txt";
        WriteFileBytes(path, bytes);
        TFile file(path.c_str(), 1, false);
        std::vector<Read> reads;
        for (int index = 0; index < count; ++index) {
            // Byte 0xff and the end of the file both arrive here as -1; only the good flag tells
            // them apart.
            const char character = file.ReadChar();
            reads.push_back({character, file.IsGood(), file.GetLine()});
        }
        return reads;
    }

    CTempDirectory m_directory;
};

bool operator==(const Read& a, const Read& b)
{
    return a.character == b.character && a.good == b.good && a.line == b.line;
}

// GoogleTest finds this function by its name and uses it when a comparison fails; without it a
// Read would be shown as raw bytes.
void PrintTo(const Read& read, std::ostream* out)
{
    *out << "{" << read.character << ", " << read.good << ", line " << read.line << "}";
}

using FileTypes = testing::Types<CDiscFile, CBufferedFile>;
// A class added to FileTypes goes through the whole suite, provided it has the same constructors
// and reading calls.
TYPED_TEST_SUITE(FileReadingTest, FileTypes);

TYPED_TEST(FileReadingTest, ByteFFReadsAsEndButLeavesTheFileGood)
{
    // The second and the fourth read both give -1, but only the fourth, at the real end, turns the
    // state bad. A loop that stops at -1 alone would miss the 0x62.
    const std::vector<Read> expected = {{0x61, true, 1}, {-1, true, 1}, {0x62, true, 1}, {-1, false, 1}};
    EXPECT_EQ(this->ReadAll("a\xff" "b", 4), expected);
}

TYPED_TEST(FileReadingTest, CarriageReturnIsACharacterAndNewlineCountsToItsLine)
{
    const std::vector<Read> expected = {
        {'a', true, 1}, {'\r', true, 1}, {'\n', true, 1}, {'b', true, 2}, {-1, false, 2}};
    EXPECT_EQ(this->ReadAll("a\r\nb", 5), expected);
}

TYPED_TEST(FileReadingTest, EmptyFileIsGoodUntilTheFirstRead)
{
    const std::string path = this->m_directory / "empty.txt";
    WriteFileBytes(path, "");
    TypeParam file(path.c_str(), false);
    EXPECT_TRUE(file.IsGood());
    EXPECT_EQ(file.ReadChar(), -1);
    EXPECT_FALSE(file.IsGood());
}

TYPED_TEST(FileReadingTest, PutBackDeliversTheNewlineAgainOnItsOwnLine)
{
    const std::string path = this->m_directory / "lines.txt";
    WriteFileBytes(path, "x\ny");
    TypeParam file(path.c_str(), false);
    file.ReadChar();
    EXPECT_EQ(file.ReadChar(), '\n');
    EXPECT_EQ(file.GetLine(), 1);
    file.PutBack('\n');
    // Putting a newline back takes one off the number, so it passes through 0 here. Reading the
    // newline again restores 1, and 'y' then gives 2 as if nothing had been put back.
    EXPECT_EQ(file.GetLine(), 0);
    EXPECT_EQ(file.ReadChar(), '\n');
    EXPECT_EQ(file.GetLine(), 1);
    EXPECT_EQ(file.ReadChar(), 'y');
    EXPECT_EQ(file.GetLine(), 2);
}

TYPED_TEST(FileReadingTest, MissingFileThrowsAndIsStillTheLastOpenedName)
{
    const std::string path = this->m_directory / "missing.txt";
    try {
        TypeParam file(path.c_str(), false);
        FAIL() << "opened a missing file";
    } catch (const CFileException& exception) {
        EXPECT_EQ(exception.GetDescription(), CString(("Could not open file: " + path).c_str()));
        // This source file is expected from both classes, the buffered one too.
        EXPECT_EQ(exception.GetFile(), "morvanelib/io/discfile.cpp");
    }
    // The name is remembered although the open failed, so it can still tell which file was asked
    // for last.
    EXPECT_EQ(LastOpenedFileName(), CString(path.c_str()));
}

TYPED_TEST(FileReadingTest, DirectoryDoesNotOpen)
{
    // The empty name leaves the path of the directory itself. On Linux fopen accepts a directory
    // for reading, so a class that relied on that alone would not throw here.
    EXPECT_THROW(TypeParam((this->m_directory / "").c_str(), false), CFileException);
}

TYPED_TEST(FileReadingTest, NameIsFoundWithBackslashesAndOtherLetterCase)
{
    WriteFileBytes(this->m_directory / "Map/Provinces.TXT", "p");
    const CString name = CString((this->m_directory / "").c_str()) + "map\\provinces.txt";
    TypeParam file(name, false);
    EXPECT_EQ(file.ReadChar(), 'p');
    // The name stays as it was asked for, backslash and small letters included, not as it was
    // found on disc.
    EXPECT_EQ(file.GetName(), name);
}

class DiscFileTest : public testing::Test
{
protected:
    CString Path(const std::string& name) const { return (m_directory / name).c_str(); }

    std::string WriteWith(int mode, const CString& text)
    {
        {
            // The inner block closes the file before it is read back; otherwise buffered bytes
            // could be missing from the result.
            CDiscFile file(Path("out.txt"), mode, true);
            file.WriteString(text);
        }
        return ReadFileBytes(m_directory / "out.txt");
    }

    CTempDirectory m_directory;
};

TEST_F(DiscFileTest, ModesWriteTheirOwnBytes)
{
    struct Case
    {
        int mode;
        CString text;
        std::string bytes;
    };
    // Mode 1 puts a carriage return before each newline. Mode 2 writes two bytes per character,
    // the low one first, so 0xa7 becomes a7 00; its mark ff fe is there even when the text is
    // empty.
    const Case cases[] = {
        {0, "a\nb", "a\nb"},
        {1, "a\nb", "a\r\nb"},
        {1, "\n\n", "\r\n\r\n"},
        {2, CString("A\xa7", 2), std::string("\xff\xfe" "A\0\xa7\0", 6)},
        {2, "", "\xff\xfe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteWith(c.mode, c.text), c.bytes) << "mode " << c.mode;
}

TEST_F(DiscFileTest, WritingCreatesTheDirectoriesOfTheName)
{
    // Neither "out" nor "sub" exists yet, and the backslashes have to count as separators for both
    // to be created.
    const CString name = CString((m_directory / "").c_str()) + "out\\sub\\f.bin";
    {
        CDiscFile file(name, 0, true);
        EXPECT_TRUE(file.IsBinary());
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_directory / "out/sub"));
    EXPECT_EQ(ReadFileBytes(m_directory / "out/sub/f.bin"), "");
}

TEST_F(DiscFileTest, WritingFindsAnExistingDirectoryInOtherLetterCase)
{
    std::filesystem::create_directories(m_directory / "Logs");
    CDiscFile(Path("logs/system.log"), true).WriteString("x");
    // The temporary file object above is gone at the end of its statement, so the text is on disc
    // by now. Had a new "logs" been created beside "Logs" instead, this read would find no file
    // and give an empty string.
    EXPECT_EQ(ReadFileBytes(m_directory / "Logs/system.log"), "x");
}

TEST_F(DiscFileTest, BinaryWritesAreLittleEndianAndByteForByte)
{
    {
        CDiscFile file(Path("out.bin"), 0, true);
        // 258 is 0x0102 and takes four bytes, 02 01 00 00. The newline byte after it gets no
        // carriage return in binary mode.
        file.WriteLong(258);
        file.WriteByte('\n');
        file.Write("\x01\x02", 2);
    }
    EXPECT_EQ(ReadFileBytes(m_directory / "out.bin"), std::string("\x02\x01\0\0\n\x01\x02", 7));
}

TEST_F(DiscFileTest, WriteOfNothingThrowsButEmptyStringSucceeds)
{
    CDiscFile file(Path("out.bin"), 0, true);
    file.WriteString("");
    try {
        // A block of zero bytes counts as a failed write, unlike the empty string above, so
        // callers must leave out empty blocks themselves.
        file.Write("x", 0);
        FAIL() << "wrote an empty block";
    } catch (const CFileException& exception) {
        EXPECT_EQ(exception.GetDescription(), "Error while writing data");
    }
}

TEST_F(DiscFileTest, FailedWritesThrowWithTheirTexts)
{
    // On Linux this device refuses written data as if the disc were full.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Long enough to overflow an ordinary stream buffer, so the failure shows during the call. A
    // short text might be accepted at first and fail only when the buffer is flushed.
    const std::string text(100000, 'x');
    CDiscFile file("/dev/full", 0, true);
    try {
        file.WriteString(text.c_str());
        FAIL() << "wrote to a full device";
    } catch (const CFileException& exception) {
        EXPECT_EQ(exception.GetDescription(), CString(("Error while writing string: " + text).c_str()));
    }
    EXPECT_THROW(file.Write(text.data(), static_cast<int>(text.size())), CFileException);
}

TEST_F(DiscFileTest, ReadOfABlockReportsTheEndThroughItsResult)
{
    WriteFileBytes(m_directory / "in.bin", "12345678");
    CDiscFile file(Path("in.bin"), 0, false);
    char block[8] = {};
    // Asking for nothing is reported as false, and the position stays: the next read begins with
    // '1'.
    EXPECT_FALSE(file.Read(block, 0));
    EXPECT_TRUE(file.Read(block, 3));
    EXPECT_EQ(std::string(block, 3), "123");
    // Eight bytes are asked for and five are left. Running short gives false, not an exception as
    // a failed write does.
    EXPECT_FALSE(file.Read(block, 8));
}

TEST_F(DiscFileTest, SizeSeekAndRewindKeepTheirPositions)
{
    WriteFileBytes(m_directory / "in.bin", "abcdef");
    CDiscFile file(Path("in.bin"), 0, false);
    file.ReadChar();
    // Finding the size must not move the position: the next read goes on with 'b'.
    EXPECT_EQ(file.GetSize(), 6);
    EXPECT_EQ(file.ReadChar(), 'b');
    EXPECT_TRUE(file.Seek(4));
    EXPECT_EQ(file.ReadChar(), 'e');
    EXPECT_TRUE(file.Rewind());
    EXPECT_EQ(file.ReadChar(), 'a');
    EXPECT_NE(file.GetHandle(), nullptr);
}

TEST_F(DiscFileTest, ReadIntoBufferTakesTheRestIntoABufferOfTheWholeSize)
{
    std::string bytes;
    for (int index = 0; index < 100; ++index)
        bytes += static_cast<char>(index);
    WriteFileBytes(m_directory / "in.bin", bytes);
    CDiscFile file(Path("in.bin"), 0, false);
    char skipped[10];
    file.Read(skipped, 10);
    CByteBuffer buffer;
    EXPECT_TRUE(file.ReadIntoBuffer(buffer));
    // The buffer gets the size of the whole file, 100, although only 90 bytes are left after the
    // ten skipped. Those 90 land at the front and the byte behind them is 0, so the size does not
    // tell how much was read.
    ASSERT_EQ(buffer.GetSize(), 100);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 90), bytes.substr(10));
    EXPECT_EQ(buffer.GetData()[90], 0);

    WriteFileBytes(m_directory / "empty.bin", "");
    CByteBuffer empty;
    EXPECT_TRUE(CDiscFile(Path("empty.bin"), 0, false).ReadIntoBuffer(empty));
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST_F(DiscFileTest, UnicodeModeForReadingOpensNothing)
{
    // Reading in mode 2 opens nothing, so even a missing name does not throw. The object then acts
    // as a file without content: reads give -1, the size is 0 and writing throws.
    CDiscFile file(Path("missing.txt"), 2, false);
    EXPECT_EQ(LastOpenedFileName(), Path("missing.txt"));
    EXPECT_EQ(file.ReadChar(), -1);
    EXPECT_FALSE(file.IsGood());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_THROW(file.WriteString("x"), CFileException);
}

TEST(DiscFileDirectoriesTest, EveryPrefixEndingAtASeparatorIsCreated)
{
    CTempDirectory directory;
    const CString root = (directory / "").c_str();
    // "name.txt" has no separator behind it and is therefore not created, while the double slash
    // adds no level of its own.
    CDiscFile::CreateDirectories(root + "a\\b/c//d/name.txt");
    EXPECT_TRUE(std::filesystem::is_directory(directory / "a/b/c/d"));
    EXPECT_FALSE(std::filesystem::exists(directory / "a/b/c/d/name.txt"));
}

} // namespace
