/*
 * Checks the bytes CTokenWriter puts out in its text form and in its binary form. Tests hand a
 * lambda to Written, which runs it on a writer over a memory buffer and returns the buffer's bytes
 * once that writer is gone; WrittenInRoot puts the root object around the lambda first. Expected
 * results are either spelled out as literals, which pin the format itself, or built by sending a
 * CToken through the same writer, which pins the direct number and id paths to the token path. The
 * last test goes through real files, where line ends and character width depend on the mode.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/tokens/binarytoken.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/referenceobject.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

using namespace std::string_literals;

namespace {

// The type comes first here, while the writer puts the number out first: Id(4713, 5) is written as
// id=5 and then type=4713.
CID Id(unsigned int type, unsigned int number)
{
    return CID{type, number};
}

// Text written inside the root object, one level below the file's top.
std::string WrittenInRoot(const std::function<void(CTokenWriter&)>& write)
{
    // The root adds no opening line but does add a closing one, so what the lambda writes comes
    // back followed by "}\n". Expected strings built for this helper must end with that line.
    return Written(false, [&](CTokenWriter& writer) {
        CWrittenFields root(write);
        writer.WriteRoot(root);
    });
}

// Builds a fixed point from its count of thousandths, so Raw(1500) prints as 1.500. The
// constructor takes whole units instead: CFixedPoint(2) prints as 2.000.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Lets a case spell its array inline. Ints({}) gives an empty array, which the list test needs.
CArray<int> Ints(std::initializer_list<int> values)
{
    CArray<int> array;
    for (int value : values)
        array.Add(value);
    return array;
}

} // namespace

// A fixed point behind a key or a name crosses the binary form as an integer of its thousandths:
// CFixedPoint(2) is 2000, so its bytes are D0 07 00 00. It carries the same 0C 00 type code as a
// plain int, while WriteFloat uses 0D 00 and the float's own bits.
TEST(TokenWriterTest, SingleValuesInTextAndBinary)
{
    struct Case {
        const char* name;
        std::function<void(CTokenWriter&)> write;
        std::string text;
        std::string binary;
    };
    // The s suffix keeps the zero bytes inside a literal, where a plain C string would end at the
    // first one. Some literals are split because a hex escape takes in every hex digit that
    // follows: "\x00" directly before "flag" would swallow the f, while a G or an H ends the
    // escape by itself.
    const Case cases[] = {
        {"int", [](CTokenWriter& w) { w.WriteInt(kKeywordTickstamp, 5); }, "tickstamp=5\n",
         "\xC3\x00\x01\x00\x0C\x00\x05\x00\x00\x00"s},
        {"fixed point", [](CTokenWriter& w) { w.WriteFixedPoint(kKeywordDir, Raw(-250)); }, "dir=-0.250\n",
         "\x18\x00\x01\x00\x0C\x00\x06\xFF\xFF\xFF"s},
        {"bool", [](CTokenWriter& w) { w.WriteBool(kKeywordDir, true); }, "dir=yes\n",
         "\x18\x00\x01\x00\x0E\x00\x01"s},
        {"float", [](CTokenWriter& w) { w.WriteFloat(kKeywordDir, 1.5f); }, "dir=1.500000\n",
         "\x18\x00\x01\x00\x0D\x00\x00\x00\xC0\x3F"s},
        {"unsigned", [](CTokenWriter& w) { w.WriteUnsigned(kKeywordDir, 4294967295u); }, "dir=4294967295\n",
         "\x18\x00\x01\x00\x14\x00\xFF\xFF\xFF\xFF"s},
        {"string", [](CTokenWriter& w) { w.WriteString(kKeywordDir, "Hello World"); }, "dir=\"Hello World\"\n",
         "\x18\x00\x01\x00\x0F\x00\x0B\x00Hello World"s},
        {"keyword", [](CTokenWriter& w) { w.WriteKeyword(kKeywordLanguage, kKeywordLEnglish); }, "language=l_english\n",
         "\xB8\x00\x01\x00\xB9\x00"s},
        {"named fixed point", [](CTokenWriter& w) { w.WriteFixedPointNamed("GER", CFixedPoint(2)); }, "GER=2.000\n",
         "\x0F\x00\x03\x00GER\x01\x00\x0C\x00\xD0\x07\x00\x00"s},
        {"named keyword", [](CTokenWriter& w) { w.WriteKeywordNamed("flag", 443); }, "flag=yes\n",
         "\x0F\x00\x04\x00" "flag\x01\x00\xBB\x01"s},
        {"named unsigned", [](CTokenWriter& w) { w.WriteUnsignedNamed("HOS", 7); }, "HOS=7\n",
         "\x0F\x00\x03\x00HOS\x01\x00\x14\x00\x07\x00\x00\x00"s},
        {"named string", [](CTokenWriter& w) { w.WriteStringNamed("law", "a b"); }, "law=\"a b\"\n",
         "\x0F\x00\x03\x00law\x01\x00\x0F\x00\x03\x00" "a b"s},
        {"quoted pair", [](CTokenWriter& w) { w.WriteQuotedPair("a b", "c"); }, "\"a b\"=\"c\"\n",
         "\x0F\x00\x03\x00" "a b\x01\x00\x0F\x00\x01\x00" "c"s},
        {"id", [](CTokenWriter& w) { w.WriteKeyID(kKeywordDir, Id(4713, 5)); }, "dir={\nid=5\ntype=4713\n}\n",
         "\x18\x00\x01\x00\x03\x00\x0B\x00\x01\x00\x14\x00\x05\x00\x00\x00"
                     "\xD9\x00\x01\x00\x14\x00\x69\x12\x00\x00\x04\x00"s},
    };
    // Each lambda runs twice, on a fresh writer each time, so the two forms are compared for the
    // same call.
    for (const Case& c : cases) {
        EXPECT_EQ(Written(false, c.write), c.text) << c.name;
        EXPECT_EQ(Written(true, c.write), c.binary) << c.name;
    }
}

// Indentation is four spaces for each level below the first. Fields at depth 1 get none, which is
// why the named object written at depth 0 has its fields flush left, while the same pair inside an
// object of the root, at depth 2, gets four spaces.
TEST(TokenWriterTest, BlocksAreIndentedByDepth)
{
    // Several cases share this one object. It holds a function and no written text, so its two
    // fields are produced anew at the depth of each case.
    CWrittenFields pair([](CTokenWriter& w) {
        w.WriteInt(kKeywordDir, 1);
        w.WriteInt(kKeywordFile, 2);
    });
    struct Case {
        const char* name;
        std::string written;
        std::string text;
    };
    // The writing happens while this array is being built; the loop below only compares the stored
    // strings.
    const Case cases[] = {
        {"object at depth 1", WrittenInRoot([&](CTokenWriter& w) { w.WriteObject(kKeywordDir, pair); }),
         "dir={\n    dir=1\n    file=2\n}\n}\n"},
        {"named object", Written(false, [&](CTokenWriter& w) { w.WriteObjectNamed("GER", pair); }),
         "GER={\ndir=1\nfile=2\n}\n"},
        {"block without key", Written(false, [&](CTokenWriter& w) { w.Write(pair); }), "{\ndir=1\nfile=2\n}\n"},
        {"empty object", Written(false, [](CTokenWriter& w) {
             // An object without fields still gets its key and both braces, unlike an empty int
             // vector, which writes nothing.
             CWrittenFields empty([](CTokenWriter&) {});
             w.WriteObject(kKeywordDir, empty);
         }),
         "dir={\n}\n"},
        {"settings at depth 0", Written(false, [](CTokenWriter& w) {
             CWrittenFields gui([](CTokenWriter& g) { g.WriteKeyword(kKeywordLanguage, kKeywordLEnglish); });
             w.WriteObject(kKeywordGui, gui);
         }),
         "gui={\nlanguage=l_english\n}\n"},
        {"quoted pair is not indented", WrittenInRoot([&](CTokenWriter& w) {
             // This pair sits at depth 2, where WriteInt would put four spaces in front;
             // WriteQuotedPair leaves them out.
             CWrittenFields quoted([](CTokenWriter& q) { q.WriteQuotedPair("a", "b"); });
             w.WriteObject(kKeywordDir, quoted);
         }),
         "dir={\n\"a\"=\"b\"\n}\n}\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.text) << c.name;
}

TEST(TokenWriterTest, RootObjectHasNoOpeningBraceAndEndsWithOne)
{
    // The ID system has to be up before the reference object is made. The inner braces end that
    // object's life before ShutdownIDSystem runs, so keep it inside them.
    InitIDSystem(0, 1);
    {
        // The object gets no fields from the test. The id block in the expected text is what it
        // writes for itself, at depth 2 with its own fields at depth 3, hence four and eight
        // spaces.
        CReferenceObject identified(Id(4713, 5));
        const std::string text = WrittenInRoot([&](CTokenWriter& w) {
            w.WriteInt(kKeywordDir, 1);
            w.WriteObject(kKeywordFile, identified);
        });
        EXPECT_EQ(text, "dir=1\n"
                        "file={\n"
                        "    id={\n"
                        "        id=5\n"
                        "        type=4713\n"
                        "    }\n"
                        "}\n"
                        "}\n");
    }
    ShutdownIDSystem();
}

// The buffer goes to the sink in blocks, in the middle of an object too.
TEST(TokenWriterTest, AnObjectLargerThanABlockIsWrittenWhole)
{
    // The lines add up to 308,890 bytes: 20000 times eleven for the key, equals sign and line end,
    // plus 88,890 digits. A block lost, doubled or put out of order breaks the comparison.
    std::string expected;
    for (int value = 0; value < 20000; ++value)
        expected += "tickstamp=" + std::to_string(value) + "\n";
    const std::string text = WrittenInRoot([&](CTokenWriter& w) {
        for (int value = 0; value < 20000; ++value)
            w.WriteInt(kKeywordTickstamp, value);
    });
    EXPECT_EQ(text, expected + "}\n");
}

// Writers reuse the buffers of those gone before them: more writers open at
// once than are kept, nested in each other's writing and on two threads,
// each still puts out its own bytes, round after round.
TEST(TokenWriterTest, WritersOpenAtOnceOrOneAfterAnotherKeepTheirOwnBytes)
{
    // The returned lambda copies first, because it runs after this call has returned and a
    // reference to the parameter would dangle.
    const auto manyValues = [](int first) {
        return [first](CTokenWriter& w) {
            for (int value = first; value < first + 20000; ++value)
                w.WriteInt(kKeywordTickstamp, value);
        };
    };
    // Builds the expected lines without a writer. Its count of 20000 has to stay equal to the one
    // in manyValues.
    const auto linesOf = [](int first) {
        std::string text;
        for (int value = first; value < first + 20000; ++value)
            text += "tickstamp=" + std::to_string(value) + "\n";
        return text;
    };
    // Later rounds start after the writers of the earlier ones are gone, so they run on buffers
    // that have already held other text.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> inner;
        // The outer writer stays open while six others are made, filled and destroyed one after
        // the other inside its lambda. Their values start at 100000, 200000 and so on up to
        // 600000, so a line that strays into another writer's output can be told by its number.
        const std::string outer = WrittenInRoot([&](CTokenWriter& w) {
            manyValues(0)(w);
            for (int writer = 1; writer <= 6; ++writer)
                inner.push_back(WrittenInRoot(manyValues(writer * 100000)));
            // Written after the inner writers have gone, this line shows that the outer one still
            // continues in its own text.
            w.WriteInt(kKeywordTickstamp, -1);
        });
        EXPECT_EQ(outer, linesOf(0) + "tickstamp=-1\n}\n") << round;
        for (int writer = 1; writer <= 6; ++writer)
            EXPECT_EQ(inner[writer - 1], linesOf(writer * 100000) + "}\n") << round << " " << writer;

        std::string other;
        // Both threads write at the same time. Their ranges, 7 to 20006 and 8 to 20007, differ
        // only at the ends, but each result must match its own range exactly, so a line from the
        // other thread still shows.
        std::thread thread([&] { other = WrittenInRoot(manyValues(7)); });
        const std::string mine = WrittenInRoot(manyValues(8));
        // The thread stores into other by reference, so it may be read only after the join.
        thread.join();
        EXPECT_EQ(other, linesOf(7) + "}\n") << round;
        EXPECT_EQ(mine, linesOf(8) + "}\n") << round;
    }
}

// Ids go out as their bytes without a token made for them: each, keywords,
// punctuation, layout and the codes of values alike, as the token would.
TEST(TokenWriterTest, AnIdWrittenInBinaryIsTheBinaryFormOfItsToken)
{
    // Besides small codes and ordinary keywords the list has 70000 and -1, which do not fit in
    // sixteen bits. Whatever EncodeBinaryToken makes of them, WriteTokenId has to make too.
    for (const int id : {0, 1, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 195, 1854, 70000, -1}) {
        CToken token;
        unsigned char bytes[kMaxBinaryTokenSize];
        // The encoder fills the buffer and returns how many bytes it used. The expected string is
        // built with that count, since the bytes contain zeros and have no terminator.
        const int count = EncodeBinaryToken(token.SetText(id, "", 0), bytes);
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteTokenId(id); }),
                  std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count)))
            << id;
    }
}

// Numbers go out in binary straight from their bits, alike to the bytes of
// the token their text makes, to the ends of their ranges.
TEST(TokenWriterTest, ANumberWrittenInBinaryIsTheBinaryFormOfItsToken)
{
    // WriteKey puts out the key together with its equals sign, so adding the token gives the same
    // layout as the single call under test.
    const auto viaToken = [](const CToken& token) {
        return Written(true, [&](CTokenWriter& w) {
            w.WriteKey(kKeywordTickstamp);
            w.WriteToken(token);
        });
    };
    // INT_MIN is worth its place: its positive counterpart does not fit in an int, so code that
    // drops the sign first goes wrong there and nowhere else.
    for (const int value : {0, 1, -1, 7, -250, 123456789, INT_MAX, INT_MIN}) {
        CToken token;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteInt(kKeywordTickstamp, value); }),
                  viaToken(token.SetInt(value)))
            << value;
        // The expected token is an int and not a fixed point, because a keyed fixed point is sent
        // as its raw thousandths. Raw(-250) and the int -250 give the same bytes.
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteFixedPoint(kKeywordTickstamp, Raw(value)); }),
                  viaToken(token.SetInt(value)))
            << value;
    }
    // 2147483648 is the first value past INT_MAX, so a detour through a signed int would show here
    // and at UINT_MAX.
    for (const unsigned int value : {0u, 1u, 4713u, 2147483648u, UINT_MAX}) {
        CToken token;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteUnsigned(kKeywordTickstamp, value); }),
                  viaToken(token.SetUnsigned(value)))
            << value;
    }
}

// Lists, ids, named values and flags go out in binary straight from their
// values as well, alike to the bytes of the tokens their texts make.
TEST(TokenWriterTest, ValuesWrittenInBinaryAreTheBinaryFormsOfTheirTokens)
{
    // The layout of a list with a single entry: key, equals sign, opening brace, the token,
    // closing brace. Binary lists put no separators between entries, so nothing else is needed.
    const auto block = [](const CToken& token) {
        return Written(true, [&](CTokenWriter& w) {
            w.WriteKey(kKeywordDir);
            w.BeginBlock();
            w.WriteToken(token);
            w.EndBlock();
        });
    };
    // A name is sent as a string token, so the equals sign is written by hand here; WriteKey takes
    // only a keyword's id.
    const auto named = [](const CToken& token) {
        return Written(true, [&](CTokenWriter& w) {
            CToken name;
            w.WriteToken(name.SetString("GER"));
            w.WriteTokenId(kTokenEquals);
            w.WriteToken(token);
        });
    };
    // Fractions of each sign, the thousands around the point, floats that
    // cannot hold the value, and the ends of the 32 bits.
    for (const int value : {0, 1, -1, 7, -250, 999, -999, 1000, -1001, 16777217, -16777219, 123456789, INT_MAX,
                            INT_MIN, INT_MIN + 1}) {
        // Each SetInt or SetFixedPoint below refills this token and hands it on, so it holds the
        // right value for just the comparison it stands in.
        CToken token;
        CList<CFixedPoint> fixedList;
        fixedList.AddTail(Raw(value));
        CArray<CFixedPoint> fixedArray;
        fixedArray.Add(Raw(value));
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteIntVector(kKeywordDir, Ints({value})); }),
                  block(token.SetInt(value)))
            << value;
        // Entries of lists and vectors are expected as fixed-point tokens, which cross as floats,
        // whereas the named value further down is expected as an int of thousandths. The two forms
        // are not interchangeable: 1500 goes out as 1.5 in a list and as 1500 behind a name.
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteFixedPointVector(kKeywordDir, fixedArray); }),
                  block(token.SetFixedPoint(Raw(value))))
            << value;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteFixedPointList(kKeywordDir, fixedList); }),
                  block(token.SetFixedPoint(Raw(value))))
            << value;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteFixedPointNamed("GER", Raw(value)); }),
                  named(token.SetInt(value)))
            << value;
    }
    for (const unsigned int value : {0u, 1u, 65535u, 2147483648u, UINT_MAX}) {
        CToken token;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteUnsignedNamed("GER", value); }),
                  named(token.SetUnsigned(value)))
            << value;
        // Type and number are made to differ, as 1 and 4294967294 do, so writing them in the wrong
        // order is noticed. WriteID writes no key, only the block with the number first and the
        // type second.
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteID(Id(value, UINT_MAX - value)); }),
                  Written(true, [&](CTokenWriter& w) {
                      w.BeginBlock();
                      w.WriteKey(kTokenId);
                      w.WriteToken(token.SetUnsigned(UINT_MAX - value));
                      w.WriteKey(kKeywordType);
                      w.WriteToken(token.SetUnsigned(value));
                      w.EndBlock();
                  }))
            << value;
    }
    // Shorts go out as full ints and are unsigned: 65535 must arrive as 65535, where widening it
    // as a signed short would give -1.
    for (const unsigned short value : {0, 1, 32768, 65535}) {
        CArray<unsigned short> shorts;
        shorts.Add(value);
        CToken token;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteShortVector(kKeywordDir, shorts); }),
                  block(token.SetInt(value)))
            << value;
    }
    for (const bool value : {false, true}) {
        CToken token;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteBool(kKeywordDir, value); }),
                  Written(true, [&](CTokenWriter& w) {
                      w.WriteKey(kKeywordDir);
                      w.WriteToken(token.SetBool(value));
                  }))
            << value;
    }
}

// The decimals of the binary form are floats of the value cut to three
// places, as they have always been written.
TEST(TokenWriterTest, BinaryDecimalsKeepTheirFloatBits)
{
    // Each case holds only the value's own bytes, type code included; the comparison below adds
    // the key, equals sign and braces around them.
    struct Case {
        int raw;
        std::string bytes;
    };
    // The raw 1500 is 1.5, whose float bits are 3FC00000, lowest byte first. At the far ends a
    // float moves in steps of 0.25, so 2147483.647 and -2147483.648 both round to a magnitude of
    // 2147483.75 and their bytes differ only in the sign bit.
    const Case cases[] = {
        {0, "\x0D\x00\x00\x00\x00\x00"s},
        {1, "\x0D\x00\x6F\x12\x83\x3A"s},
        {-1, "\x0D\x00\x6F\x12\x83\xBA"s},
        {-250, "\x0D\x00\x00\x00\x80\xBE"s},
        {1500, "\x0D\x00\x00\x00\xC0\x3F"s},
        {INT_MAX, "\x0D\x00\x6F\x12\x03\x4A"s},
        {INT_MIN, "\x0D\x00\x6F\x12\x03\xCA"s},
    };
    for (const Case& c : cases) {
        CArray<CFixedPoint> values;
        values.Add(Raw(c.raw));
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteFixedPointVector(kKeywordDir, values); }),
                  "\x18\x00\x01\x00\x03\x00"s + c.bytes + "\x04\x00"s)
            << c.raw;
    }
}

// In text the entries share one line, each followed by a space, so the closing brace stands on
// that same line behind the last space. An empty int vector writes nothing at all, not even its
// key, and a point ends with an additional blank line.
TEST(TokenWriterTest, ListsAndPoints)
{
    CList<int> list;
    list.AddTail(7);
    list.AddTail(8);
    CArray<CString> strings;
    strings.Add("a");
    strings.Add("b c");
    CArray<CFixedPoint> fixed;
    fixed.Add(Raw(1500));
    struct Case {
        const char* name;
        std::string written;
        std::string text;
    };
    // The lists above must be filled before this array, because its initializers already do the
    // writing.
    const Case cases[] = {
        {"int vector", Written(false, [](CTokenWriter& w) { w.WriteIntVector(kKeywordDir, Ints({1, 2, 3})); }),
         "dir={\n1 2 3 }\n"},
        {"empty int vector", Written(false, [](CTokenWriter& w) { w.WriteIntVector(kKeywordDir, Ints({})); }), ""},
        {"int list at depth 1", WrittenInRoot([&](CTokenWriter& w) { w.WriteIntList(kKeywordDir, list); }),
         "dir={\n    7 8 }\n}\n"},
        // Only an entry that would not read back as one word is quoted.
        {"string vector", Written(false, [&](CTokenWriter& w) { w.WriteStringVector(kKeywordDir, strings); }),
         "dir={\na \"b c\" }\n"},
        {"fixed-point vector", Written(false, [&](CTokenWriter& w) { w.WriteFixedPointVector(kKeywordDir, fixed); }),
         "dir={\n1.500 }\n"},
        {"point", Written(false, [](CTokenWriter& w) { w.WritePoint(kKeywordDir, 10, 20); }), "dir={\nx=10\ny=20\n}\n\n"},
        {"fixed-point point",
         Written(false, [](CTokenWriter& w) { w.WriteFixedPointPoint(kKeywordDir, CFixedPoint(1), CFixedPoint(-2)); }),
         "dir={\nx=1.000\ny=-2.000\n}\n\n"},
        {"binary list has no separators", Written(true, [](CTokenWriter& w) { w.WriteIntVector(kKeywordDir, Ints({1})); }),
         "\x18\x00\x01\x00\x03\x00\x0C\x00\x01\x00\x00\x00\x04\x00"s},
        {"binary fixed-point vector crosses as decimals",
         Written(true, [&](CTokenWriter& w) { w.WriteFixedPointVector(kKeywordDir, fixed); }),
         "\x18\x00\x01\x00\x03\x00\x0D\x00\x00\x00\xC0\x3F\x04\x00"s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.text) << c.name;
}

// Tokens as a lexer made them keep their text: a string is quoted only when
// it is no single word, and a decimal crosses the binary form as text.
TEST(TokenWriterTest, ValueTokensAsReadKeepTheirText)
{
    // Reused for the first three cases. Each Case has a CToken member of its own that takes the
    // value over, so refilling this one does not disturb the earlier entries.
    CToken token;
    struct Case {
        CToken token;
        std::string text;
        std::string binary;
    };
    // The return type is deduced as a plain value, so a copy of the local token leaves the lambda
    // and not a reference to it.
    const auto number = [](const char* text) {
        CToken made{};
        return made.SetText(kTokenNumber, text, static_cast<int>(std::strlen(text)));
    };
    // A whole number becomes a binary int, so -12 is F4 FF FF FF. Numbers with a point go out as
    // strings, which keeps the trailing zero of 0.250 and lets the date 1936.1.1 through. An empty
    // string is quoted in text, since without quotes there would be nothing to read back.
    const Case cases[] = {
        {token.SetString("word"), "word", "\x0F\x00\x04\x00word"s},
        {token.SetString("two words"), "\"two words\"", "\x0F\x00\x09\x00two words"s},
        {token.SetString(""), "\"\"", "\x0F\x00\x00\x00"s},
        {number("-12"), "-12", "\x0C\x00\xF4\xFF\xFF\xFF"s},
        {number("0.250"), "0.250", "\x0F\x00\x05\x00" "0.250"s},
        {number("1936.1.1"), "1936.1.1", "\x0F\x00\x08\x00" "1936.1.1"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(false, [&](CTokenWriter& w) { w.WriteValueToken(c.token); }), c.text) << c.text;
        EXPECT_EQ(Written(true, [&](CTokenWriter& w) { w.WriteValueToken(c.token); }), c.binary) << c.text;
    }
}

TEST(TokenWriterTest, TextValuesAlwaysCloseTheirQuotes)
{
    // A text value is cut so that it fits together with its quotes: 253 characters and two quotes
    // make 255. The cut falls on the content, so the closing quote is still written.
    const std::string longValue(300, 'x');
    const std::string text = Written(false, [&](CTokenWriter& w) { w.WriteString(kKeywordDir, longValue.c_str()); });
    EXPECT_EQ(text, "dir=\"" + std::string(253, 'x') + "\"\n");
    // Double quotes inside the value become single ones, because a double quote there would end
    // the value early when it is read.
    EXPECT_EQ(Written(false, [](CTokenWriter& w) { w.WriteString(kKeywordDir, "say \"hi\""); }), "dir=\"say 'hi'\"\n");
    // The binary form has no quotes to protect.
    EXPECT_EQ(Written(true, [](CTokenWriter& w) { w.WriteString(kKeywordDir, "\""); }),
              "\x18\x00\x01\x00\x0F\x00\x01\x00\""s);
}

TEST(TokenWriterTest, ByteBufferIsWrittenAsBase64Pieces)
{
    CByteBuffer bytes;
    // The byte values differ from one another, so a piece that is lost or repeated changes the
    // text.
    for (int index = 0; index < 200; ++index)
        bytes.AppendByte(static_cast<unsigned char>(index));
    // The std::string copies the characters before the temporary returned by EncodeBase64 is
    // destroyed at the end of this statement.
    const std::string base64 = bytes.EncodeBase64().GetCharPtr();
    // Base64 turns each three bytes, or a started group of three, into four characters: 200 bytes
    // are 67 groups and so 268 characters. That is more than one binary piece holds, which the
    // checks below rely on.
    ASSERT_EQ(base64.size(), 268u);
    EXPECT_EQ(Written(false, [&](CTokenWriter& w) { w.WriteByteBuffer(kKeywordDir, bytes); }),
              "dir={\n" + base64 + "\n}\n");
    // The binary form splits the text into string tokens of at most 254 characters, here 254 and
    // 14, or FE and 0E in their lengths. The text form keeps all 268 on one line.
    const std::string binary = Written(true, [&](CTokenWriter& w) { w.WriteByteBuffer(kKeywordDir, bytes); });
    EXPECT_EQ(binary, "\x18\x00\x01\x00\x03\x00\x0F\x00\xFE\x00"s + base64.substr(0, 254) +
                          "\x0F\x00\x0E\x00"s + base64.substr(254) + "\x04\x00"s);
    // An empty buffer still writes its key and braces, with no string between them.
    EXPECT_EQ(Written(false, [](CTokenWriter& w) { w.WriteByteBuffer(kKeywordDir, CByteBuffer()); }), "dir={\n}\n");
}

TEST(TokenWriterTest, FilesAreWrittenInTheirMode)
{
    CTempDirectory directory;
    struct Case {
        const char* name;
        bool wide;
        bool binary;
        std::string bytes;
    };
    // The text file ends its line with a carriage return and a line feed, while the wide one
    // starts with a byte order mark, takes two bytes for each character and has a bare line feed.
    // The wide literal is split before the 5 because "\05" would be read as a single octal escape.
    const Case cases[] = {
        {"text", false, false, "tickstamp=5\r\n"},
        {"wide", true, false, "\xFF\xFEt\0i\0c\0k\0s\0t\0a\0m\0p\0=\0" "5\0\n\0"s},
        {"binary", false, true, "\xC3\x00\x01\x00\x0C\x00\x05\x00\x00\x00"s},
    };
    for (const Case& c : cases) {
        // The case's name doubles as its file name, so no case reads what another one wrote.
        const std::string path = directory / c.name;
        {
            // The writer lives in its own block so that it is destroyed, and its bytes are in the
            // file, before the file is read back.
            CTokenWriter writer(path.c_str(), c.wide, c.binary, 0);
            writer.WriteInt(kKeywordTickstamp, 5);
        }
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << c.name;
    }
    // With an empty file name there is no file to open, and the constructor reports that by
    // throwing.
    EXPECT_THROW(CTokenWriter((directory / "").c_str(), false, false, 0), CFileException);
}
