/*
 * Checks that a raw block keeps whatever pairs, lists and nested blocks it reads and writes them
 * back in one settled layout. Text goes in through Read, comes out through Write, and the result
 * is compared as a string. The text form is the yardstick for the binary form too, and broken
 * input must still leave a block that can be written.
 */
#include "source/common/rawblock.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/source/common/blockbytes.h"

namespace {

std::string Write(CRawBlock& block, bool binary = false)
{
    return WriteNamedBlock("block", block, binary);
}

void Read(CRawBlock& block, const std::string& bytes, bool binary = false)
{
    ReadBlockBytes(block, bytes, binary);
}

TEST(RawBlockTest, KeepsPairsListsAndNestedBlocksInTextAndBinary)
{
    const std::string input = "block = {\n"
                              "  name = \"Panzer Lehr\" level = 3 ratio = 0.250 yes_word = yes\n"
                              "  1936.1.1 = { add = { 1 -2 3.5 } }\n"
                              "  list = { a \"b c\" { x = 1 } 7 }\n"
                              "  empty = { } last = -4\n"
                              "}\n";
    CRawBlock block;
    Read(block, input);
    const std::string text = Write(block);
    // Layout is normalised but spelling is not: 0.250 keeps its trailing zero and quoted strings
    // keep their quotes. Pairs of the outermost block are not indented, deeper ones by four spaces
    // a level.
    EXPECT_EQ(text, "block={\n"
                    "name=\"Panzer Lehr\"\n"
                    "level=3\n"
                    "ratio=0.250\n"
                    "yes_word=yes\n"
                    "1936.1.1={\n"
                    "    add={\n"
                    "        1 -2 3.5 \n"
                    "    }\n"
                    "}\n"
                    "list={\n"
                    "    a \"b c\" \n"
                    "    {\n"
                    "        x=1\n"
                    "    }\n"
                    "    7 \n"
                    "}\n"
                    "empty={\n"
                    "}\n"
                    "last=-4\n"
                    "}\n");
    CRawBlock again;
    Read(again, text);
    EXPECT_EQ(Write(again), text);
    CRawBlock fromBinary;
    // Written in binary and read back, then compared as text, so a loss in either binary direction
    // shows.
    Read(fromBinary, Write(block, true), true);
    EXPECT_EQ(Write(fromBinary), text);
}

TEST(RawBlockTest, ReadingReplacesWhatWasKept)
{
    CRawBlock block;
    Read(block, "block = { a = 1 }");
    Read(block, "block = { b = 2 }");
    EXPECT_EQ(Write(block), "block={\nb=2\n}\n");
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

TEST(RawBlockTest, MalformedInputIsDroppedWithoutFault)
{
    struct Case
    {
        std::string input;
        // Empty means the output is not compared; the 1000 open braces only have to be read
        // without a crash.
        std::string written;
    } cases[] = {
        {"block = { a = }", "block={\n}\n"},
        {"block = { a = 1 b =", "block={\na=1\n}\n"},
        {"block = { a = { b = 1", "block={\na={\n    b=1\n}\n}\n"},
        {"block = { " + std::string(1000, '{'), ""},
    };
    for (const Case& c : cases) {
        CRawBlock block;
        Read(block, c.input);
        if (!c.written.empty()) {
            EXPECT_EQ(Write(block), c.written) << c.input;
        }
    }
}

} // namespace
