/*
 * Checks the registry that maps keywords to ids and back, joining the fixed table with words added
 * at run time. Fixed words keep their table ids, while new words are numbered from
 * kFirstRunTimeKeywordId in the order they arrive. The registry is shared by the whole program, so
 * the fixture frees it around each test. The last two tests swap the system interface to watch the
 * lock around the tree's construction and to build it from several threads.
 */
#include "morvanelib/tokens/keywordregistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/nullsystem.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordtable.h"
#include "morvanelib/tokens/token.h"

namespace
{

// Every test starts from a registry without run-time words.
class KeywordRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Freed first because InitKeywordTree keeps words already registered, and those left by an
        // earlier test would shift the run-time ids expected here.
        FreeKeywordTree();
        InitKeywordTree();
    }
    void TearDown() override { FreeKeywordTree(); }
};

} // namespace

TEST_F(KeywordRegistryTest, FixedKeywordsResolveInAnyCase)
{
    struct Case
    {
        const char* text;
        int id;
    };
    const Case cases[] = {
        {"country", 531},    {"COUNTRY", 531},
        {"Country", 531},    {"tickstamp", 195},
        {"TickStamp", 195},  {"id", 11},
        {"ID", 11},          {"args", 1799},
        {"CALLED_TO_ARMS", kKeywordCalledToArms},
        {"idtype", 21},      {"DISSABLESPRITE", 127},
        {"3dposition", 172},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindKeywordId(c.text), c.id) << c.text;
    for (const char* unknown : {"countr", "countryx", "", "c", "tick stamp"})
        EXPECT_EQ(FindKeywordId(unknown), std::nullopt) << unknown;
}

TEST_F(KeywordRegistryTest, EveryFixedKeywordResolvesBothWays)
{
    for (int index = 0; index < GetKeywordCount(); ++index)
    {
        const CToken& keyword = GetKeyword(index);
        EXPECT_EQ(FindKeywordId(keyword.text), keyword.type) << keyword.text;
        // The text comes back in the table's own spelling, whatever case was used to find it.
        EXPECT_EQ(GetKeywordText(keyword.type), CString(keyword.text));
    }
}

TEST_F(KeywordRegistryTest, NewWordsGetConsecutiveIdsAfterTheTable)
{
    // A word of the fixed table gets its fixed id and uses up no run-time id, so alphaWord still
    // receives the first one.
    EXPECT_EQ(GetOrAddKeywordId(CString("Infantry")), 516);
    EXPECT_EQ(GetOrAddKeywordId(CString("alphaWord")), kFirstRunTimeKeywordId);
    EXPECT_EQ(GetOrAddKeywordId(CString("betaWord")), kFirstRunTimeKeywordId + 1);
    EXPECT_EQ(GetOrAddKeywordId(CString("ALPHAWORD")), kFirstRunTimeKeywordId);
    EXPECT_EQ(GetOrAddKeywordId(CString("gammaWord")), kFirstRunTimeKeywordId + 2);
    EXPECT_EQ(FindKeywordId("BetaWord"), kFirstRunTimeKeywordId + 1);
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId), CString("alphaWord"));
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId + 2), CString("gammaWord"));
    // An id not handed out yet gives an empty text.
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId + 3), CString());
}

TEST_F(KeywordRegistryTest, WordRegisteredBeforeTheBuildKeepsItsId)
{
    // The fixture has already built the tree, so it is freed to let a word arrive before the
    // build. InitKeywordTree must then add the fixed words without dropping that word or
    // restarting the numbering.
    FreeKeywordTree();
    EXPECT_EQ(GetOrAddKeywordId(CString("noLawgroup")), kFirstRunTimeKeywordId);
    InitKeywordTree();
    EXPECT_EQ(FindKeywordId("nolawgroup"), kFirstRunTimeKeywordId);
    EXPECT_EQ(FindKeywordId("country"), 531);
    EXPECT_EQ(GetOrAddKeywordId(CString("nextWord")), kFirstRunTimeKeywordId + 1);
}

TEST_F(KeywordRegistryTest, FreeingForgetsRunTimeWordsAndKeepsFixedIds)
{
    GetOrAddKeywordId(CString("firstWord"));
    FreeKeywordTree();
    EXPECT_EQ(FindKeywordId("tickstamp"), 195);
    EXPECT_EQ(FindKeywordId("firstWord"), std::nullopt);
    // Numbering starts over after a free, so the id that meant firstWord now means otherWord. A
    // run-time id must not be kept across FreeKeywordTree.
    EXPECT_EQ(GetOrAddKeywordId(CString("otherWord")), kFirstRunTimeKeywordId);
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId), CString("otherWord"));
}

TEST_F(KeywordRegistryTest, LexicalCodesHaveTheirWriterTexts)
{
    struct Case
    {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {1, "="}, {2, "\""},  {3, "{"},     {4, "}"},  {5, "("},   {6, ")"}, {8, ","},
        {9, "#"}, {16, "\n"}, {17, "    "}, {18, " "}, {11, "id"}, {0, ""},  {7, ""},
        {10, ""}, {12, ""},   {13, ""},     {19, ""},  {20, ""},   {-1, ""}, {1000000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKeywordText(c.id), CString(c.text)) << c.id;
}

TEST_F(KeywordRegistryTest, OverlongWordsAreStoredCutUnderOneId)
{
    const std::string word(300, 'q');
    // The 300 bytes are cut to 255, and the second call must be cut the same way before it
    // searches, or the word would get a new id each time.
    const int id = GetOrAddKeywordId(CString(word.c_str()));
    EXPECT_EQ(GetOrAddKeywordId(CString(word.c_str())), id);
    EXPECT_EQ(GetKeywordText(id), CString(word.substr(0, 255).c_str()));
    // The empty word takes no run-time id; it maps to 0, whose text is empty as well.
    EXPECT_EQ(GetOrAddKeywordId(CString()), 0);
}

namespace
{

// Counts shared by the recording system and the locks it creates. Both hold a reference, so this
// must outlive them.
struct LockUse
{
    std::vector<std::string> names;
    int locks = 0;
    int unlocks = 0;
};

class CRecordingLock : public CNullCriticalSection
{
public:
    explicit CRecordingLock(LockUse& use) : m_use(use) {}
    void Lock() override { ++m_use.locks; }
    void Unlock() override { ++m_use.unlocks; }

private:
    LockUse& m_use;
};

class CRecordingSystem : public CNullSystem
{
public:
    explicit CRecordingSystem(LockUse& use) : m_use(use) {}
    std::unique_ptr<TCriticalSection> CreateLock(CString name) override
    {
        m_use.names.push_back(name.GetString());
        return std::make_unique<CRecordingLock>(m_use);
    }

private:
    LockUse& m_use;
};

} // namespace

TEST_F(KeywordRegistryTest, TreeIsBuiltOnceUnderTheLexerLock)
{
    LockUse use;
    SetSystemInterface(new CRecordingSystem(use));
    // SetUp built the tree under the previous system, so without this free InitKeywordTree would
    // find it ready and create no lock.
    FreeKeywordTree();
    InitKeywordTree();
    InitKeywordTree();
    EXPECT_EQ(FindKeywordId("country"), 531);
    // Released while the counts are still in scope, as the recording system refers to them.
    ReleaseSystemInterface();

    EXPECT_EQ(use.names, std::vector<std::string>{"MORVANE_LEXER_MUTEX"});
    // One lock for two calls of InitKeywordTree: once the tree stands, the second call returns
    // without locking, and the lookup takes no lock either.
    EXPECT_EQ(use.locks, 1);
    EXPECT_EQ(use.unlocks, 1);
}

TEST_F(KeywordRegistryTest, LexersMadeAtOnceOnTheRealPlatformBuildOneTree)
{
    SetSystemInterface(new CSystem);
    FreeKeywordTree();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] { InitKeywordTree(); });
    // The lookups wait until each thread has finished, so they see a completed tree.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(FindKeywordId("tickstamp"), 195);
    EXPECT_EQ(GetOrAddKeywordId(CString("afterThreads")), kFirstRunTimeKeywordId);
    ReleaseSystemInterface();
}
