/*
 * Checks how CCsvReader splits a semicolon-separated file into fields that are read one after
 * another as numbers or text. The fixture writes the bytes to a real file and hands the reader a
 * CDiscFile, which the reader then owns. A read returns false when the input ends before a
 * separator has closed the field.
 */
#include "morvanelib/io/csvreader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/io/discfile.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

class CsvReaderTest : public testing::Test
{
protected:
    CCsvReader Open(const std::string& bytes)
    {
        WriteFileBytes(m_path, bytes);
        return CCsvReader(std::make_unique<CDiscFile>(m_path.c_str(), 0, false));
    }

    CTempDirectory m_directory;
    std::string m_path = m_directory / "table.csv";
};

TEST_F(CsvReaderTest, FieldsOfARowEndingInCarriageReturnAndLineFeed)
{
    CCsvReader reader = Open("12;Paris;3\r\n-4;x\n");
    int number = 0;
    CString text;
    ASSERT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(number, 12);
    ASSERT_TRUE(reader.ReadString(text));
    EXPECT_EQ(text, "Paris");
    ASSERT_TRUE(reader.ReadString(text));
    // Only the line feed ends a row, so the carriage return stays in the last field.
    EXPECT_EQ(text, "3\r");
    ASSERT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(number, -4);
    // The field is "x", which is no number: the read succeeds and gives 0.
    ASSERT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(reader.ReadInt(number));
    EXPECT_EQ(number, 0);
}

TEST_F(CsvReaderTest, EndOfInputLeavesTheIntAndKeepsTheStringRead)
{
    CCsvReader reader = Open("7;ab");
    int number = 0;
    CString text;
    EXPECT_TRUE(reader.ReadInt(number));
    EXPECT_FALSE(reader.ReadString(text));
    EXPECT_EQ(text, "ab");
    number = 5;
    EXPECT_FALSE(reader.ReadInt(number));
    EXPECT_EQ(number, 5);
}

TEST_F(CsvReaderTest, ByteFFEndsTheInputInsideAField)
{
    // The byte 0xff reads as -1, just like the end of the file, so the field stops before "b".
    CCsvReader reader = Open("1;a\xff" "b;2\n");
    int number = 0;
    CString text;
    EXPECT_TRUE(reader.ReadInt(number));
    EXPECT_FALSE(reader.ReadString(text));
    EXPECT_EQ(text, "a");
}

TEST_F(CsvReaderTest, TellsWhetherAFieldEndedItsLine)
{
    CCsvReader reader = Open("1;2\n3;4;5\n");
    int number = 0;
    // The answer concerns the field just read: 2 and 5 stand before a line feed, the others before
    // a semicolon.
    const bool ends[] = {false, true, false, false, true};
    for (bool end : ends) {
        ASSERT_TRUE(reader.ReadInt(number));
        EXPECT_EQ(reader.HasEndedLine(), end) << number;
    }
}

TEST_F(CsvReaderTest, SkipLines)
{
    CCsvReader reader = Open("header;x\nsecond\n5;\n");
    EXPECT_TRUE(reader.SkipLines(0));
    EXPECT_TRUE(reader.SkipLines(2));
    int number = 0;
    EXPECT_TRUE(reader.ReadInt(number));
    EXPECT_EQ(number, 5);
    // What is left after "5;" is an empty rest of a line, which still counts as one line to skip.
    // After it there is none.
    EXPECT_TRUE(reader.SkipLines(1));
    EXPECT_FALSE(reader.SkipLines(1));
}

}  // namespace
