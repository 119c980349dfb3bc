/*
 * Reads short texts and one fixture file into test blocks and factory-made objects, then checks
 * three things: what the objects hold, where the reader stands afterwards, and what was written to
 * the log. The fixture swaps in a log manager that appends to a vector of its own, so a test can
 * compare log lines after the read. Nested blocks share one reader, and with it the recorded
 * errors and the position, which is why an inner block affects the outer one.
 */
#include "morvanelib/tokens/persistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

namespace
{

struct LogLine
{
    unsigned int channel;
    std::string text;
};

class CRecordingLog : public CLogManager
{
public:
    explicit CRecordingLog(std::vector<LogLine>& lines) : m_lines(lines) {}
    void Write(unsigned int channel, const CString&, int, const CString& text) override
    {
        m_lines.push_back({channel, text.GetString()});
    }

private:
    std::vector<LogLine>& m_lines;
};

class PersistentTest : public testing::Test
{
protected:
    // The recorder holds a reference to lines, so it may be installed only while the fixture
    // lives; TearDown replaces it with null before the members are destroyed.
    void SetUp() override { SetLogManager(new CRecordingLog(lines)); }
    void TearDown() override { SetLogManager(nullptr); }

    std::vector<LogLine> lines;
};

} // namespace

TEST_F(PersistentTest, EmptyBlockCallsAfterReadAndConsumesItsBrace)
{
    CTestBlock root;
    auto reader = MakeTextReader("y = { } x = 4");
    root.Read(*reader);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->afterReads, 1);
    // Had the empty block left its "}" unread, the root would have ended there and x would still
    // be 0.
    EXPECT_EQ(root.x, 4);
    EXPECT_EQ(root.afterReads, 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PersistentTest, OutermostObjectEndsAtAStrayBraceAndConsumesIt)
{
    CTestBlock root;
    auto reader = MakeTextReader("x = 1 } x = 2");
    root.Read(*reader);
    EXPECT_EQ(root.x, 1);
    EXPECT_EQ(root.afterReads, 1);
    // The next key is the second "x", so Read took the brace and nothing after it.
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "x");
}

TEST_F(PersistentTest, ErrorInNestedBlockIsLoggedByEveryBlockThatEndsAfterIt)
{
    const CString name(FixturePath("/tokens/unknown_key.txt").c_str());
    CTestBlock root;
    CTokenReader reader(new CTextLexer(name), CString("UNNAMED_SESSION"));
    root.Read(reader);

    EXPECT_EQ(root.x, 3);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->x, 2);
    // The error stays in the shared reader after the inner block ends, so AfterRead is withheld
    // from the root as well as from the block that held the bad key.
    EXPECT_EQ(root.children[0]->afterReads, 0);
    EXPECT_EQ(root.afterReads, 0);
    // The recorded error ends in its own line feed, which puts the closing quote on the next line
    // of the message.
    const std::string expected = "Error: \"Unexpected token: colour, near line: 5\n\" in file: \"" +
                                 name.GetString() + "\".\n";
    ASSERT_EQ(lines.size(), 2u);
    for (const LogLine& line : lines)
    {
        EXPECT_EQ(line.channel, LOG_MORVANE_ERROR);
        EXPECT_EQ(line.text, expected);
    }
}

namespace
{

// "thing" is a key CNamedFactory does not create for; its name "b" must therefore turn up in none
// of the containers.
const char kKeyedEntries[] =
    "l = { object = { name = a } thing = { name = b } object = { name = c } } next = 1";

template <class Container>
std::vector<std::string> Names(const Container& objects)
{
    std::vector<std::string> names;
    for (const CNamed* object : objects)
        names.push_back(object->GetName().GetString());
    return names;
}

} // namespace

TEST_F(PersistentTest, FactoriesMakeObjectsForKnownKeysAndSkipTheRest)
{
    CNamedFactory factory;
    const std::vector<std::string> expected = {"a", "c"};

    CArray<CNamed*> vector;
    auto reader = MakeTextReader(kKeyedEntries);
    // NextKey moves to "l", so that the list reader that follows works on its value; each new
    // reader needs this step again.
    reader->NextKey();
    reader->ReadNewObjectVector(vector, factory);
    EXPECT_EQ(Names(vector), expected);
    EXPECT_EQ(reader->GetErrorText(), CString("Unexpected token: thing, near line: 1\n"));
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");

    CList<CNamed*> list;
    reader = MakeTextReader(kKeyedEntries);
    reader->NextKey();
    reader->ReadNewObjectList(list, factory);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetTailData()->GetName(), CString("c"));

    CHashTable<CNamed, CNameOf> table(511);
    reader = MakeTextReader(kKeyedEntries);
    reader->NextKey();
    reader->ReadNewObjectTable(table, factory);
    ASSERT_NE(table.Find(CString("c")), nullptr);
    EXPECT_EQ(table.Find(CString("b")), nullptr);

    CTernary<CNamed*> tree;
    reader = MakeTextReader(kKeyedEntries);
    reader->NextKey();
    reader->ReadNewObjectsInto(tree, factory);
    // The object was named "a", so a lookup in the tree ignores case.
    ASSERT_NE(tree.Find("A"), nullptr);
    EXPECT_EQ(tree.Find("c")->GetName(), CString("c"));

    // The containers hold plain pointers to objects made with new, so the test frees them, each
    // container in its own way.
    for (CNamed* object : vector)
        delete object;
    list.DeleteAll();
    table.ForEach([](CNamed* object) { delete object; });
    tree.DeleteValues();
}

TEST_F(PersistentTest, ReadNewObjectLeavesTheSlotEmptyForUnknownKeys)
{
    CNamedFactory factory;
    CPersistent* object = nullptr;
    auto reader = MakeTextReader("object = { name = n } thing = { name = m } next = 1");
    reader->ReadNewObject(&object, factory);
    // The second ReadNewObject sets the slot to null, so the first object needs an owner before
    // that call.
    std::unique_ptr<CPersistent> owned(object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<CNamed*>(object)->GetName(), CString("n"));
    reader->ReadNewObject(&object, factory);
    EXPECT_EQ(object, nullptr);
    reader->NextKey();
    EXPECT_STREQ(reader->GetKey().text, "next");
    EXPECT_EQ(factory.CreateEx(*reader, 0, 0), 0);
}
