/*
 * Drives CTokenReader over texts held in memory and checks the values read, the errors recorded
 * and the place where the reader stops. A test steps to a key with NextKey and hands the value to
 * one read operation, or lets a CTestBlock read itself and call back into the reader for nested
 * blocks. Malformed and unexpected tokens collect in the reader's error text and make IsOk false,
 * while a number out of range or a file that ends inside a block is told to the log, which a
 * CLogRecorder in scope collects. A following "next" key shows that a block was consumed up to its
 * closing brace and no further.
 */
#include "morvanelib/tokens/tokenreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace
{

// Reads the value of the first pair of the input with the given operation.
template <class Read>
std::unique_ptr<CTokenReader> ReadFirstValue(const std::string& input, Read read)
{
    // The reader is returned so that the caller can look at its errors, its current value and the
    // keys that follow.
    std::unique_ptr<CTokenReader> reader = MakeTextReader(input);
    reader->NextKey();
    read(*reader);
    return reader;
}

std::string Errors(const CTokenReader& reader)
{
    return reader.GetErrorText().GetString();
}

} // namespace

TEST(TokenReaderTest, TypedValuesConvertOrRecordMalformed)
{
    struct Case
    {
        const char* input;
        std::string expected;
        bool ok;
    };
    // The first letter of the key picks the read operation, so one table covers them all. Outputs
    // start at -1 or 0, which is what a failed read leaves behind: "i = abc" stays -1.
    const auto readAll = [](CTokenReader& reader) {
        std::string out;
        bool b = false;
        int i = -1;
        unsigned int u = 0;
        short s = -1;
        float f = -1;
        char d = 0;
        CFixedPoint fixed;
        switch (reader.GetKey().text[0])
        {
        case 'b':
            reader.ReadBool(b);
            return std::to_string(b);
        case 'i':
            reader.ReadInt(i);
            return std::to_string(i);
        case 'u':
            reader.ReadUnsigned(u);
            return std::to_string(u);
        case 'h':
            reader.ReadHex(u);
            return std::to_string(u);
        case 's':
            reader.ReadShort(s);
            return std::to_string(s);
        case 'f':
            reader.ReadFloat(f);
            return std::to_string(f);
        case 'd':
            reader.ReadDigit(d);
            return std::to_string(d);
        default:
            reader.ReadFixedPoint(fixed);
            return std::to_string(fixed.GetRaw());
        }
    };
    // "h = ff" needs no prefix. "s = 70000" keeps the low 16 bits, 70000 - 65536 = 4464, and
    // counts as no error. "p = .5" fails because fixed-point values need a digit before the point.
    const Case cases[] = {
        {"b = YES", "1", true},      {"b = no", "0", true},         {"b = 1", "0", false},
        {"i = 42", "42", true},      {"i = 0x10", "16", true},      {"i = 010", "8", true},
        {"i = abc", "-1", false},    {"u = 7", "7", true},          {"h = ff", "255", true},
        {"s = 70000", "4464", true}, {"f = 1.5", "1.500000", true}, {"f = x", "-1.000000", false},
        {"d = 7", "7", true},        {"p = 1.5", "1500", true},     {"p = -0.25", "-250", true},
        {"p = .5", "0", false},
    };
    for (const Case& c : cases)
    {
        std::string value;
        auto reader = ReadFirstValue(c.input, [&](CTokenReader& r) { value = readAll(r); });
        EXPECT_EQ(value, c.expected) << c.input;
        EXPECT_EQ(reader->IsOk(), c.ok) << c.input;
    }
}

TEST(TokenReaderTest, MalformedErrorNamesTheValueAndLine)
{
    int value = 5;
    auto reader = ReadFirstValue("\n\nx = abc\n", [&](CTokenReader& r) { r.ReadInt(value); });
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Errors(*reader), "Malformed token: abc, near line: 3\n");
}

// A number past 32 bits is no error of the file's form: it is held to the
// range, one line says where, and the block stays good.
TEST(TokenReaderTest, ANumberOutsideThirtyTwoBitsIsHeldToThemAndLogged)
{
    struct Case
    {
        const char* input;
        int x;
        int y;
        std::vector<std::string> lines;
    };
    // -0x80000001 is -2147483649, one below the range, so it is held to INT_MIN. The third case
    // has both limits themselves, which fit and log nothing.
    const Case cases[] = {
        {"\np = { x = 3333333333 y = -2 }", INT_MAX, -2,
         {"Number out of range, held to 2147483647 in file  near line 2\n"}},
        {"p = { x = 1\ny = -0x80000001 }", 1, INT_MIN,
         {"Number out of range, held to -2147483648 in file  near line 2\n"}},
        {"p = { x = 2147483647 y = -2147483648 }", INT_MAX, INT_MIN, {}},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case keeps the lines of earlier cases out of the comparison.
        CLogRecorder log;
        int x = 0, y = 0;
        auto reader = ReadFirstValue(c.input, [&](CTokenReader& r) { r.ReadPoint(x, y); });
        EXPECT_EQ(x, c.x) << c.input;
        EXPECT_EQ(y, c.y) << c.input;
        EXPECT_TRUE(reader->IsOk()) << c.input;
        EXPECT_EQ(log.GetLines(LOG_ERROR), c.lines) << c.input;
    }

    CLogRecorder log;
    CList<int> list;
    auto reader = ReadFirstValue("l = { 1 99999999999 }", [&](CTokenReader& r) { r.ReadIntList(list); });
    // List entries go by the same rule as points: the large number is clamped, kept as an entry
    // and logged once.
    EXPECT_EQ(list.GetTailData(), INT_MAX);
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}

TEST(TokenReaderTest, StringsWithLineFeedsNeedPermission)
{
    CString text;
    auto reader =
        ReadFirstValue("t = \"two\nlines\"", [&](CTokenReader& r) { r.ReadString(text); });
    EXPECT_EQ(text, CString("Unreadable String"));
    EXPECT_EQ(Errors(*reader), "Malformed token: two\nlines, near line: 2\n");

    reader =
        ReadFirstValue("t = \"two\nlines\"", [&](CTokenReader& r) { r.ReadString(text, true); });
    EXPECT_EQ(text, CString("two\nlines"));
    EXPECT_TRUE(reader->IsOk());
}

// The entries handed one by one are those a string list keeps, a line feed
// refused in each as in a single string.
TEST(TokenReaderTest, EachStringOfABlockIsHandedAsAStringListKeepsIt)
{
    const std::string input = "l = { a \"two\nlines\" 1.5 } next = 1";
    CArray<CString> kept;
    auto listReader = ReadFirstValue(input, [&](CTokenReader& r) { r.ReadStringList(kept); });
    std::vector<std::string> handed;
    auto reader = ReadFirstValue(input, [&](CTokenReader& r) {
        // The text is copied out at once, since the callback gets a reference to the reader's
        // token.
        r.ReadEachString([&](const CToken& value) { handed.emplace_back(value.text); });
    });
    ASSERT_EQ(handed.size(), static_cast<std::size_t>(kept.GetSize()));
    for (int index = 0; index < kept.GetSize(); ++index)
        EXPECT_EQ(handed[index], kept.GetAt(index).GetString()) << index;
    // The refused entry is still handed over, with the replacement text, so the entries after it
    // keep their positions.
    EXPECT_EQ(handed[1], "Unreadable String");
    EXPECT_EQ(Errors(*reader), Errors(*listReader));
    EXPECT_EQ(Errors(*reader), "Malformed token: two\nlines, near line: 2\n");
    reader->NextKey();
    EXPECT_EQ(std::string(reader->GetKey().text), "next");
}

TEST(TokenReaderTest, ErrorTextListsErrorsOldestFirst)
{
    auto reader = MakeTextReader("a = x\nb = y\n");
    EXPECT_EQ(Errors(*reader), "");
    int value = 0;
    reader->NextKey();
    reader->ReadInt(value);
    reader->NextKey();
    // SkipUnexpected names the key in its error, while the malformed value above it is named by
    // its text.
    reader->SkipUnexpected();
    EXPECT_EQ(Errors(*reader),
              "Malformed token: x, near line: 1\nUnexpected token: b, near line: 2\n");
}

// The end of a file is no error of the outermost object; inside a block it
// is told once, by the innermost block cut, and what was read stays.
TEST(TokenReaderTest, AFileCutInsideABlockIsLoggedOnceWithItsLine)
{
    struct Case
    {
        const char* input;
        int innerX;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"x = 1\ny = { x = 2 }\n", 2, {}},
        {"x = 1\ny = {\nx = 2\n", 2, {"The file ends inside a block in file  near line 4\n"}},
        {"x = 1\ny = { x = 2\ny = { x = 3", 2, {"The file ends inside a block in file  near line 3\n"}},
    };
    for (const Case& c : cases)
    {
        CLogRecorder log;
        CTestBlock root;
        auto reader = MakeTextReader(c.input);
        reader->ReadObject(&root);
        EXPECT_EQ(root.x, 1) << c.input;
        ASSERT_FALSE(root.children.empty()) << c.input;
        EXPECT_EQ(root.children[0]->x, c.innerX) << c.input;
        EXPECT_EQ(log.GetLines(LOG_ERROR), c.lines) << c.input;
    }
}

namespace
{

template <class Values>
std::string Joined(const Values& values)
{
    std::ostringstream text;
    // tellp is 0 until something is written, so the blank goes between values and not in front of
    // the first.
    for (const auto& value : values)
        text << (text.tellp() > 0 ? " " : "") << value;
    return text.str();
}

// Raw thousandths are listed, so 1.5 shows as "1500" and no decimal formatting enters the
// comparison.
std::string Text(const CArray<CFixedPoint>& values)
{
    std::vector<int> raws;
    for (const CFixedPoint& value : values)
        raws.push_back(value.GetRaw());
    return Joined(raws);
}

std::string Text(const CArray<CString>& values)
{
    std::vector<std::string> texts;
    for (const CString& value : values)
        texts.push_back(value.GetCharPtr());
    return Joined(texts);
}

std::string Text(const CList<int>& values)
{
    std::vector<int> numbers;
    for (auto* node = values.GetHead(); node; node = node->next)
        numbers.push_back(node->value);
    return Joined(numbers);
}

std::string Text(const CByteBuffer& bytes)
{
    // Built with the size, so a zero byte in the buffer does not end the text.
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// Serves arrays whose elements a stream can print; for CFixedPoint and CString the plain functions
// above are the better match and win.
template <class T>
std::string Text(const CArray<T>& values)
{
    return Joined(values);
}

using CRead = std::function<std::string(CTokenReader&)>;

// Reads a block with one of the list readers into a container of the given
// size and tells what it holds.
template <class Values>
CRead List(void (CTokenReader::*read)(Values&), int size = 0)
{
    // The member pointer and the size are captured by copy, because the returned function is
    // called after List has returned.
    return [=](CTokenReader& reader) {
        Values values;
        // Compiled in just for containers that have SetSize, so the same helper also takes a
        // CList. Readers that fill a given array need the size; appending readers get 0.
        if constexpr (requires { values.SetSize(size); })
            values.SetSize(size);
        (reader.*read)(values);
        return Text(values);
    };
}

std::string ReadBlocksText(CTokenReader& reader)
{
    CArray<CTestBlock> blocks;
    reader.ReadObjectVector(blocks);
    std::vector<int> numbers;
    for (const CTestBlock& block : blocks)
        numbers.push_back(block.x);
    return Joined(numbers);
}

std::string ReadIdText(CTokenReader& reader)
{
    const CID id = reader.ReadID();
    // The number comes first, then the type, so "7 0" means id 7 with no type read.
    return Joined(std::vector<unsigned int>{id.number, id.type});
}

template <class T>
CRead Point(void (CTokenReader::*read)(T&, T&), T start)
{
    return [=](CTokenReader& reader) {
        // Both coordinates begin at the start value, so one that was cut off shows up as -1 and
        // not as a plausible 0.
        T x = start;
        T y = start;
        (reader.*read)(x, y);
        return Joined(std::vector<T>{x, y});
    };
}

std::string ReadFloat3Text(CTokenReader& reader)
{
    // The vector starts with zeros, which is what stays for a component the text does not reach.
    std::vector<float> values(3);
    reader.ReadFloat3(values[0], values[1], values[2]);
    return Joined(values);
}

std::string ReadFloat4Text(CTokenReader& reader)
{
    std::vector<float> values(4);
    reader.ReadFloat4(values[0], values[1], values[2], values[3]);
    return Joined(values);
}

std::string ReadFixedPointPointText(CTokenReader& reader)
{
    CFixedPoint x, y;
    reader.ReadFixedPointPoint(x, y);
    return Joined(std::vector<int>{x.GetRaw(), y.GetRaw()});
}

using CNamedTable = CHashTable<CNamed, CNameOf>;

template <class Container>
Container MakeEmpty()
{
    // The hash table needs a number to be built and the other containers do not; if constexpr
    // drops the branch that would not compile for the type at hand.
    if constexpr (std::is_default_constructible_v<Container>)
        return Container();
    else
        return Container(64);
}

// One overload for each kind of container gives Keyed a single way to go through the objects,
// whatever walk the container offers.
template <class Visit>
void VisitEach(const CArray<CNamed*>& objects, Visit visit)
{
    for (CNamed* object : objects)
        visit(object);
}

template <class Visit>
void VisitEach(const CList<CNamed*>& objects, Visit visit)
{
    for (auto* node = objects.GetHead(); node; node = node->next)
        visit(node->value);
}

template <class Visit>
void VisitEach(const CNamedTable& objects, Visit visit)
{
    objects.ForEach(visit);
}

template <class Visit>
void VisitEach(const CTernary<CNamed*>& objects, Visit visit)
{
    objects.Walk(visit);
}

// Reads keyed entries with the named objects' factory into the container and
// tells the names read, in order of their names.
template <class Container>
CRead Keyed(void (CTokenReader::*read)(Container&, CFactory&))
{
    return [=](CTokenReader& reader) {
        // The factory makes objects for the key "object", so an entry named "thing" is skipped and
        // its name does not appear.
        CNamedFactory factory;
        Container objects = MakeEmpty<Container>();
        (reader.*read)(objects, factory);
        std::vector<std::string> names;
        VisitEach(objects, [&](CNamed* object) {
            names.push_back(object->GetName().GetString());
            // The name has been copied by now. The container still holds the pointer, so its
            // objects must not be visited again after this walk.
            delete object;
        });
        // Containers yield their objects in different orders; sorting lets a file with "b" before
        // "a" be expected as "a b" for each of them.
        std::sort(names.begin(), names.end());
        return Joined(names);
    };
}

// Holds an "x" and a list "file", so that a list cut inside an object is seen.
class CListHolder : public CTestBlock
{
public:
    // Takes "file" as a list of integers and passes other keys on, so "x" and nested blocks still
    // work as in CTestBlock.
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordFile)
            reader.ReadIntVectorAppend(list);
        else
            CTestBlock::ReadField(reader, key);
    }

    CArray<int> list;
};

std::string ReadListHolderText(CTokenReader& reader)
{
    CListHolder holder;
    reader.ReadObject(&holder);
    return Joined(holder.list);
}

} // namespace

// Every layout the reader knows keeps the entries read before the end of the
// input and reports the cut once, wherever the cut block is nested.
TEST(TokenReaderTest, ABlockOfAnyLayoutCutByTheEndKeepsWhatCameBeforeAndIsLoggedOnce)
{
    struct Case
    {
        const char* body;
        CRead read;
        std::string kept;
    };
    // Arrays of size 3 keep a 0 in the place that was not reached. Some cuts fall inside an inner
    // block, or inside an unknown one being skipped, as "colour" and "thing"; what came before
    // must survive. In "x = 10 y" the input ends right after a key.
    const Case cases[] = {
        {"1 2", List(&CTokenReader::ReadIntList), "1 2"},
        {"1 2", List(&CTokenReader::ReadIntVectorAppend), "1 2"},
        {"1 2", List(&CTokenReader::ReadIntsIntoArray, 3), "1 2 0"},
        {"1.5 -2", List(&CTokenReader::ReadFixedPointVector, 3), "1500 -2000 0"},
        {"1.5 -2", List(&CTokenReader::ReadFixedPointVectorAppend), "1500 -2000"},
        {"0.5 2", List(&CTokenReader::ReadFloatVectorAppend), "0.5 2"},
        {"7 8", List(&CTokenReader::ReadShortVectorAppend), "7 8"},
        {"a \"b c\"", List(&CTokenReader::ReadStringList), "a b c"},
        {"\"aGVs\" \"bG8=\"", List(&CTokenReader::ReadByteBuffer), "hello"},
        {"{ x = 1 } { x = 2", ReadBlocksText, "1 2"},
        {"id = 7 type = 4713", ReadIdText, "7 4713"},
        {"id = 7 colour = { 1", ReadIdText, "7 0"},
        {"x = 10 y", Point(&CTokenReader::ReadPoint, -1), "10 -1"},
        {"x = 1.5", Point(&CTokenReader::ReadFloatPoint, -1.0f), "1.5 -1"},
        {"x = 1.5 y = -0.25", ReadFixedPointPointText, "1500 -250"},
        {"1 2.5", ReadFloat3Text, "1 2.5 0"},
        {"1 2 3 4", ReadFloat4Text, "1 2 3 4"},
        {"x = 1 file = { 1 2", ReadListHolderText, "1 2"},
        {"{ x = 1 } { x = 2 }", ReadBlocksText, "1 2"},
        {"object = { name = a } object = { name = b }",
         Keyed(&CTokenReader::ReadNewObjectList<CNamed>), "a b"},
        {"object = { name = a } object = { name = b",
         Keyed(&CTokenReader::ReadNewObjectVector<CNamed>), "a b"},
        {"object = { name = b } thing = { name = c",
         Keyed(&CTokenReader::ReadNewObjectVector<CNamed>), "b"},
        {"object = { name = a } object = { name = b }",
         Keyed(&CTokenReader::ReadNewObjectTable<CNamed, CNameOf>), "a b"},
        {"object = { name = b } object = { name = a }",
         Keyed(&CTokenReader::ReadNewObjectsInto<CNamed>), "a b"},
    };
    for (const Case& c : cases)
    {
        CLogRecorder log;
        std::string kept;
        ReadFirstValue(std::string("v = {\n") + c.body + "\n", [&](CTokenReader& r) { kept = c.read(r); });
        EXPECT_EQ(kept, c.kept) << c.body;
        // The list must hold exactly one line: outer blocks that end with the same cut must not
        // log it again.
        EXPECT_EQ(log.GetLines(LOG_ERROR),
                  std::vector<std::string>{"The file ends inside a block in file  near line 3\n"})
            << c.body;
    }
}

// The end of a file is no cut of its outermost level, be it a list.
TEST(TokenReaderTest, AListReadFromTheTopOfAFileEndsWithTheFileUnreported)
{
    CLogRecorder log;
    CArray<int> values;
    // No NextKey and no opening brace here: the numbers are read directly from the outermost
    // level. The temporary reader lives until the statement ends.
    MakeTextReader("1 2\n3\n")->ReadIntVectorAppend(values);
    EXPECT_EQ(Joined(values), "1 2 3");
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
}

TEST(TokenReaderTest, OnlyTheFirstHundredErrorsAreKept)
{
    std::string input;
    // Each key is on a line of its own, so the line number in an error tells which key it was.
    for (int i = 0; i < 150; ++i)
        input += "b = 1\n";
    CTestBlock node;
    auto reader = MakeTextReader(input);
    node.Read(*reader);
    const std::string errors = Errors(*reader);
    // Each recorded error ends in one line feed, so counting line feeds counts errors.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 100);
    // The expected line is 36 characters long with its line feed. Being the last, it shows that
    // errors 101 to 150 were dropped and not the oldest ones.
    EXPECT_EQ(errors.substr(errors.size() - 36), "Unexpected token: b, near line: 100\n");
}

TEST(TokenReaderTest, UnknownKeysAreReportedAndSkippedWithTheirBlocks)
{
    CTestBlock node;
    // The skipped block has a pair and a nested block of its own. Skipping must match the braces,
    // or the inner "}" would end it early; the result is a single error, for "b".
    auto reader = MakeTextReader("x = 1 b = { c = 2 { } } x = 3");
    node.Read(*reader);
    EXPECT_EQ(node.x, 3);
    EXPECT_EQ(Errors(*reader), "Unexpected token: b, near line: 1\n");
    // One unknown key is enough to withhold AfterRead, although the x behind it was read.
    EXPECT_EQ(node.afterReads, 0);

    CTestBlock other;
    reader = MakeTextReader("foo = { 1 2 3 } x = 5");
    other.Read(*reader);
    EXPECT_EQ(other.x, 5);
    EXPECT_EQ(Errors(*reader), "Unexpected token: foo, near line: 1\n");
}

TEST(TokenReaderTest, NestedBlocksReadIntoObjectsAndAfterReadRunsWhenClean)
{
    CTestBlock root;
    auto reader = MakeTextReader("x = 1\ny = { x = 2 y = { x = 3 } }\ny = { }\n");
    root.Read(*reader);
    EXPECT_TRUE(reader->IsOk());
    // The nested blocks set their own x to 2 and 3; the root's must not change.
    EXPECT_EQ(root.x, 1);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0]->x, 2);
    ASSERT_EQ(root.children[0]->children.size(), 1u);
    EXPECT_EQ(root.children[0]->children[0]->x, 3);
    EXPECT_EQ(root.afterReads, 1);
    EXPECT_EQ(root.children[0]->children[0]->afterReads, 1);
    // The empty block counts as cleanly read too.
    EXPECT_EQ(root.children[1]->afterReads, 1);
}

TEST(TokenReaderTest, StructuralDamageNeverStopsTheReader)
{
    // No values are checked for these inputs. The test passes if the reader comes to the end of
    // each without crashing or looping for ever.
    const std::string cases[] = {
        "x = 1 y = { x = 2",       // truncated
        "} } } x = 4 y = { } } }", // unbalanced
        "x = y = { = = } } { {",   // keys and values out of place
        "x = \"open",              // string left open
        "x",                       // a key at the end
        "x =",                     // an "=" at the end
        std::string(200000, '{'),  // deeper than any object
        std::string(5000, '{') + std::string(3, '}'),
        "y = " + std::string(100000, '{'),
        "y = { y = { y = { y = { y = { x = 1 } } } } }",
    };
    for (const std::string& input : cases)
    {
        // The input is read a second time with a new object and a new reader.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            CTestBlock node;
            auto reader = MakeTextReader(input);
            while (true)
            {
                // Read returns at a stray closing brace, so one call may not use up the input.
                // Peek looks for the end without taking the token from the next Read. Each Read
                // has to consume something, or this loop would not finish.
                reader->GetLexer()->Peek();
                if (reader->GetLexer()->GetToken().type == kTokenEnd)
                    break;
                node.Read(*reader);
            }
        }
    }
}

TEST(TokenReaderTest, DeepNestingOfObjectsIsCutOff)
{
    std::string input;
    for (int i = 0; i < 1000; ++i)
        input += "y = { ";
    CTestBlock root;
    auto reader = MakeTextReader(input);
    root.Read(*reader);
    // Being cut off counts as an error, so code that checks IsOk notices the missing levels.
    EXPECT_FALSE(reader->IsOk());
    // 256 nested objects are read; the one below them is made but not read.
    int depth = 0;
    // CTestBlock adds the child to its list before it calls ReadObject, so the refused object is
    // part of the chain and the count is 256 + 1.
    for (CTestBlock* node = &root; !node->children.empty(); node = node->children[0].get())
        ++depth;
    EXPECT_EQ(depth, 257);
}

TEST(TokenReaderTest, KeyWithoutEqualsIsReportedAndItsValueStillRead)
{
    CTestBlock node;
    // The token found where "=" belongs is named in the error and then used as the value, so the
    // block after "y" is still read as a block.
    auto reader = MakeTextReader("x 7 y { x = 2 } x = 9");
    node.Read(*reader);
    EXPECT_EQ(node.x, 9);
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0]->x, 2);
    EXPECT_EQ(Errors(*reader),
              "Malformed token: 7, near line: 1\nMalformed token: {, near line: 1\n");

    CTestBlock inner;
    // A key directly before the closing brace has no value. The brace must still end the inner
    // block, or the x = 4 would not reach the outer one.
    reader = MakeTextReader("y = { x } x = 4");
    inner.Read(*reader);
    ASSERT_EQ(inner.children.size(), 1u);
    EXPECT_EQ(inner.x, 4);
}

TEST(TokenReaderTest, KeyAndEqualsAtTheEndTakeTheEqualsAsValue)
{
    int value = 3;
    // As nothing follows, the "=" itself becomes the value; ReadInt refuses it and leaves the 3.
    auto reader = ReadFirstValue("x =", [&](CTokenReader& r) { r.ReadInt(value); });
    EXPECT_STREQ(reader->GetValue().text, "=");
    EXPECT_EQ(value, 3);
    EXPECT_EQ(Errors(*reader), "Malformed token: =, near line: 1\n");
}

TEST(TokenReaderTest, PointsReadTheirFixedLayout)
{
    struct Case
    {
        const char* input;
        int x, y;
        std::string errors;
    };
    // Values are taken by position, and the names are just checked: with "y" first, x gets 20 and
    // y gets 10, and both names are recorded as malformed. The block cut at the end adds nothing
    // to the error text.
    const Case cases[] = {
        {"p = { x = 10 y = 20 }", 10, 20, ""},
        {"p = { y = 20 x = 10 }", 20, 10,
         "Malformed token: y, near line: 1\nMalformed token: x, near line: 1\n"},
        {"p = { x = 1 y = 2", 1, 2, ""},
        {"p = 5", 0, 0, "Malformed token: 5, near line: 1\n"},
    };
    for (const Case& c : cases)
    {
        int x = 0, y = 0;
        auto reader = ReadFirstValue(c.input, [&](CTokenReader& r) { r.ReadPoint(x, y); });
        EXPECT_EQ(x, c.x) << c.input;
        EXPECT_EQ(y, c.y) << c.input;
        EXPECT_EQ(Errors(*reader), c.errors) << c.input;
    }

    float fx = 0, fy = 0;
    ReadFirstValue("p = { x = 1.5 y = -2 }", [&](CTokenReader& r) { r.ReadFloatPoint(fx, fy); });
    EXPECT_EQ(fx, 1.5f);
    EXPECT_EQ(fy, -2.0f);
    CFixedPoint px, py;
    ReadFirstValue("p = { x = 1.5 y = -0.25 }",
                   [&](CTokenReader& r) { r.ReadFixedPointPoint(px, py); });
    EXPECT_EQ(px.GetRaw(), 1500);
    EXPECT_EQ(py.GetRaw(), -250);
}

TEST(TokenReaderTest, FloatBlocksConsumeExactlyTheirLayout)
{
    float a = 0, b = 0, c = 0, d = 0;
    auto reader = ReadFirstValue("v = { 1 2.5 -3 } w = { 4 5 6 7 }",
                                 [&](CTokenReader& r) { r.ReadFloat3(a, b, c); });
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.5f);
    EXPECT_EQ(c, -3.0f);
    // ReadFloat3 has to take the closing brace itself, or the next key would not be "w".
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "w");
    reader->ReadFloat4(a, b, c, d);
    EXPECT_EQ(d, 7.0f);
    EXPECT_TRUE(reader->IsOk());
}

TEST(TokenReaderTest, IdBlocksGiveTypeAndNumber)
{
    struct Case
    {
        const char* input;
        unsigned int type, number;
        bool ok;
    };
    // The pairs may come in either order, and a missing one gives 0. The type keeps its low 16
    // bits, 70000 - 65536 = 4464. "idtype" sets the type as well, and "machineid" is passed over
    // without an error. "colour" is an unknown key: it is recorded and its block skipped, and the
    // type behind it is still read.
    const Case cases[] = {
        {"u = { id = 7 type = 4713 } next = 1", 4713, 7, true},
        {"u = { type = 70000 id = 7 } next = 1", 4464, 7, true},
        {"u = { idtype = 5 id = 9 } next = 1", 5, 9, true},
        {"u = { id = 3 machineid = 2 type = 4714 } next = 1", 4714, 3, true},
        {"u = { id = 3 } next = 1", 0, 3, true},
        {"u = { } next = 1", 0, 0, true},
        {"u = { id = 3 colour = { 1 2 } type = 4713 } next = 1", 4713, 3, false},
        {"u = { id = x type = 4713 } next = 1", 4713, 0, false},
        {"u = 12 next = 1", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        CID id;
        auto reader = ReadFirstValue(c.input, [&](CTokenReader& r) { id = r.ReadID(); });
        EXPECT_EQ(id.type, c.type) << c.input;
        EXPECT_EQ(id.number, c.number) << c.input;
        EXPECT_EQ(reader->IsOk(), c.ok) << c.input << Errors(*reader);
        // Also after the failing cases the reader has to stand before "next", so one bad id does
        // not spoil what follows it.
        reader->NextKey();
        EXPECT_STREQ(reader->GetKey().text, "next") << c.input;
    }
}

TEST(TokenReaderTest, ListsReadToTheirClosingBrace)
{
    CList<int> list;
    auto reader =
        ReadFirstValue("l = { 1 2 3 } next = 1", [&](CTokenReader& r) { r.ReadIntList(list); });
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetHeadData(), 1);
    EXPECT_EQ(list.GetTailData(), 3);
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");

    CList<int> empty;
    reader = ReadFirstValue("l = { } next = 1", [&](CTokenReader& r) { r.ReadIntList(empty); });
    EXPECT_TRUE(empty.IsEmpty());
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");

    CArray<int> fixed;
    // The array keeps its two places; the third number is read and dropped so that the closing
    // brace is still reached.
    fixed.SetSize(2);
    reader = ReadFirstValue("l = { 4 5 6 } next = 1",
                            [&](CTokenReader& r) { r.ReadIntsIntoArray(fixed); });
    EXPECT_EQ(fixed.GetAt(0), 4);
    EXPECT_EQ(fixed.GetAt(1), 5);
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");

    CArray<int> appended;
    reader =
        ReadFirstValue("l = { 1 x 3 }", [&](CTokenReader& r) { r.ReadIntVectorAppend(appended); });
    ASSERT_EQ(appended.GetSize(), 3);
    // A bad entry is kept as 0, so later entries do not move up, and its error is recorded.
    EXPECT_EQ(appended.GetAt(1), 0);
    EXPECT_EQ(Errors(*reader), "Malformed token: x, near line: 1\n");

    CArray<CString> strings;
    ReadFirstValue("l = { a \"b c\" d }", [&](CTokenReader& r) { r.ReadStringList(strings); });
    ASSERT_EQ(strings.GetSize(), 3);
    EXPECT_EQ(strings.GetAt(1), CString("b c"));

    CArray<CFixedPoint> fixedPoints;
    // Sized beforehand like the integer array above: 1.5 and -2 fill it and the 9 finds no place.
    fixedPoints.SetSize(2);
    ReadFirstValue("l = { 1.5 -2 9 }",
                   [&](CTokenReader& r) { r.ReadFixedPointVector(fixedPoints); });
    EXPECT_EQ(fixedPoints.GetAt(0).GetRaw(), 1500);
    EXPECT_EQ(fixedPoints.GetAt(1).GetRaw(), -2000);

    CArray<CFixedPoint> morePoints;
    ReadFirstValue("l = { 0.001 2 }",
                   [&](CTokenReader& r) { r.ReadFixedPointVectorAppend(morePoints); });
    ASSERT_EQ(morePoints.GetSize(), 2);
    // 0.001 is the smallest step of a fixed-point number, one raw unit.
    EXPECT_EQ(morePoints.GetAt(0).GetRaw(), 1);

    CArray<float> floats;
    ReadFirstValue("l = { 0.5 2 }", [&](CTokenReader& r) { r.ReadFloatVectorAppend(floats); });
    ASSERT_EQ(floats.GetSize(), 2);
    EXPECT_EQ(floats.GetAt(0), 0.5f);

    CArray<short> shorts;
    ReadFirstValue("l = { 70000 2 }", [&](CTokenReader& r) { r.ReadShortVectorAppend(shorts); });
    ASSERT_EQ(shorts.GetSize(), 2);
    // Shorts in a list wrap as single ones do: 70000 - 65536 = 4464.
    EXPECT_EQ(shorts.GetAt(0), 4464);
}

TEST(TokenReaderTest, ByteBuffersJoinTheirBase64Pieces)
{
    CByteBuffer bytes;
    // "aGVs" decodes to "hel" and "bG8=" to "lo"; the pieces join to the five bytes of "hello".
    auto reader = ReadFirstValue("b = { \"aGVs\" \"bG8=\" } next = 1",
                                 [&](CTokenReader& r) { r.ReadByteBuffer(bytes); });
    ASSERT_EQ(bytes.GetSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), 5), "hello");
    EXPECT_TRUE(reader->IsOk());
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");

    CByteBuffer broken;
    reader =
        ReadFirstValue("b = { \"aGVsb\" }", [&](CTokenReader& r) { r.ReadByteBuffer(broken); });
    // Base64 comes in groups of four characters, so the five of "aGVsb" are refused; no partial
    // result is kept.
    EXPECT_EQ(broken.GetSize(), 0);
    EXPECT_FALSE(reader->IsOk());
}

// A text of 600 bytes is one word of four pieces; earlier files put each
// piece on its own line. With 601 bytes the word ends in the padding "==",
// which the lexer takes for punctuation.
TEST(TokenReaderTest, ByteBuffersWrittenInTextReadBackInEitherLayout)
{
    // 600 bytes fill 200 groups of three and encode to 800 characters without padding. 601 bytes
    // leave one over and give 804 characters ending in "==".
    for (int size : {600, 601})
    {
        CByteBuffer bytes;
        for (int index = 0; index < size; ++index)
            bytes.AppendByte(static_cast<unsigned char>(index * 7));
        const std::string base64 = bytes.EncodeBase64().GetCharPtr();
        const std::string written = Written(false, [&](CTokenWriter& w) { w.WriteByteBuffer(kKeywordDir, bytes); });
        ASSERT_EQ(written, "dir={\n" + base64 + "\n}\n");
        // Three lines of 254 characters cover the first 762; the last line takes the remaining 38
        // or 42, padding included.
        const std::string brokenIntoLines = "dir={\n" + base64.substr(0, 254) + "\n" + base64.substr(254, 254) +
                                            "\n" + base64.substr(508, 254) + "\n" + base64.substr(762) + "\n}\n";
        for (const std::string& input : {written, brokenIntoLines})
        {
            CByteBuffer read;
            auto reader = ReadFirstValue(input + "next = 1", [&](CTokenReader& r) { r.ReadByteBuffer(read); });
            EXPECT_TRUE(reader->IsOk()) << size;
            EXPECT_EQ(Bytes(read), Bytes(bytes)) << size;
            // The padding must be taken as part of the data: a "=" left unread would come up here
            // instead of "next".
            reader->NextKey();
            EXPECT_STREQ(reader->GetKey().text, "next");
        }
    }
}

TEST(TokenReaderTest, ObjectListsReadEveryEntry)
{
    CArray<CTestBlock> nodes;
    // The entries are bare blocks without a key, and each brace pair makes one object in the
    // array.
    auto reader = ReadFirstValue("l = { { x = 1 } { x = 2 } } next = 1",
                                 [&](CTokenReader& r) { r.ReadObjectVector(nodes); });
    ASSERT_EQ(nodes.GetSize(), 2);
    EXPECT_EQ(nodes.GetAt(1).x, 2);
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");
}

// The entries handed one by one are those that the arrays would hold, a
// value that does not convert counted as 0 and recorded as the array
// readers record it.
TEST(TokenReaderTest, EachIntAndFixedPointComeAsTheArraysWouldHoldThem)
{
    CArray<int> appended;
    auto reader = ReadFirstValue("l = { 1 x 3 }", [&](CTokenReader& r) { r.ReadIntVectorAppend(appended); });
    // Copied now, because the reader is replaced before the two error texts are compared.
    const std::string appendedErrors = Errors(*reader);
    std::vector<int> each;
    reader = ReadFirstValue("l = { 1 x 3 }", [&](CTokenReader& r) { r.ReadEachInt([&](int value) { each.push_back(value); }); });
    EXPECT_EQ(each, std::vector<int>(appended.begin(), appended.end()));
    EXPECT_EQ(Errors(*reader), appendedErrors);

    CArray<CFixedPoint> points;
    // "x" counts as 0 with an error, while 0.0005 also gives 0, but because its decimals are cut
    // to "000".
    reader = ReadFirstValue("l = { 1.5 -2 x 0.0005 }", [&](CTokenReader& r) { r.ReadFixedPointVectorAppend(points); });
    const std::string pointErrors = Errors(*reader);
    std::vector<int> raw;
    reader = ReadFirstValue("l = { 1.5 -2 x 0.0005 }", [&](CTokenReader& r) {
        r.ReadEachFixedPoint([&](CFixedPoint value) { raw.push_back(value.GetRaw()); });
    });
    // Checked first, since the loop below indexes both containers by the size of one.
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(points.GetSize()));
    for (int index = 0; index < points.GetSize(); ++index)
        EXPECT_EQ(raw[static_cast<std::size_t>(index)], points.GetAt(index).GetRaw());
    EXPECT_EQ(Errors(*reader), pointErrors);
}

// The token that ReadString takes its text from, line feeds refused alike.
TEST(TokenReaderTest, TheStringTokenHoldsWhatReadStringReads)
{
    // A quoted text, a bare word and a string with a line feed; for the last, both ways have to
    // give the replacement text and the same error.
    for (const char* input : {"l = \"a b\"", "l = word", "l = \"a\nb\""}) {
        CString text;
        auto reader = ReadFirstValue(input, [&](CTokenReader& r) { r.ReadString(text); });
        const std::string errors = Errors(*reader);
        CString fromToken;
        // The token's text is copied inside the callback, while the reader that holds it is at
        // this value.
        reader = ReadFirstValue(input, [&](CTokenReader& r) { fromToken = CString(r.ReadStringToken().text); });
        EXPECT_EQ(fromToken, text) << input;
        EXPECT_EQ(Errors(*reader), errors) << input;
    }
}
