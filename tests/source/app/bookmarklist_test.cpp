/*
 * Feeds bookmark files as text through the singleton bookmark list and checks what is kept, what
 * is dropped and what is logged. Each test calls Read, which parses the text and hands back the
 * singleton's list, and then looks at name keys, tags, dates or log lines. SetUp prepares the
 * keywords and a small set of countries first, and TearDown destroys the singleton so that tests
 * stay apart.
 */
#include "source/app/bookmarklist.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/source/country/countryworld.h"

namespace
{

class BookmarkListTest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        InitKeywordTree();
        // These four are the tags a bookmark can name here; XYZ is left out, so a test can see it
        // refused.
        LoadCountries("GER = { }\nPOL = { }\nENG = { }\nFRA = { }\n");
    }
    void TearDown() override
    {
        CBookmarkList::DestroyInstance();
        CCountryWorldTest::TearDown();
    }

    // Returns a reference into the singleton, not a copy: it ends with TearDown, and a later Read
    // changes what it shows.
    static const CList<CBookmark>& Read(const std::string& text)
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(text, false);
        CBookmarkList::GetInstance().ReadBookmarks(*reader);
        return CBookmarkList::GetInstance().GetBookmarks();
    }

    static std::vector<std::string> NameKeys(const CList<CBookmark>& bookmarks)
    {
        std::vector<std::string> keys;
        for (const auto* node = bookmarks.GetHead(); node; node = node->next)
            keys.push_back(node->value.GetNameKey().GetCharPtr());
        return keys;
    }

    static std::vector<std::string> Tags(const CBookmark& bookmark)
    {
        std::vector<std::string> tags;
        for (const auto* node = bookmark.GetCountries().GetHead(); node; node = node->next)
            tags.push_back(node->value.GetLetters());
        return tags;
    }
};

TEST_F(BookmarkListTest, AMisspeltKeyDropsItsBlockAndEndsTheFile)
{
    CLogRecorder log;
    // Block a is complete and stays, b goes because of the unknown key nmae, and c is not reached
    // although it is well formed.
    const CList<CBookmark>& list =
        Read("a = { name = \"A\" }\nb = { nmae = \"B\" }\nc = { name = \"C\" }\n");
    EXPECT_EQ(NameKeys(list), std::vector<std::string>({"A"}));
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>({"Failed to read bookmarkfile.\n"}));
}

// Any block key names a bookmark; a read replaces what an earlier one left.
TEST_F(BookmarkListTest, EveryBlockIsABookmarkAndAReadStartsEmpty)
{
    Read("x = { name = \"OLD\" }\n");
    const CList<CBookmark>& list = Read("junk = { name = \"A\" }\nbookmark = { name = \"B\" date = 1939.9.1 }\n");
    EXPECT_EQ(NameKeys(list), std::vector<std::string>({"A", "B"}));
    EXPECT_EQ(list.GetTail()->value.GetDate(), CKovDate(1939, 9, 1));
}

TEST_F(BookmarkListTest, CountriesKeepFileOrderRepeatsAndLoseBadTags)
{
    CLogRecorder log;
    // Three of the four entries survive: XYZ is logged with the bookmark's name and skipped
    // without ending the block, and the second GER is kept.
    const CList<CBookmark>& list =
        Read("b = { name = \"N\" country = GER country = XYZ country = POL country = GER }\n");
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(Tags(list.GetHead()->value), std::vector<std::string>({"GER", "POL", "GER"}));
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>({"Bad tag XYZ in bookmark N\n"}));
}

TEST_F(BookmarkListTest, AnEmptyFileGivesNoBookmarkAndNoLine)
{
    CLogRecorder log;
    EXPECT_EQ(Read("").GetSize(), 0);
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
}

TEST_F(BookmarkListTest, AnEmptyNameIsNotLookedUpAndTheIconIsNotWritten)
{
    CLogRecorder log;
    CBookmark bookmark = Read("b = { name = \"\" icon = \"GFX_x\" date = 1939.9.1 country = FRA }\n").GetHead()->value;
    EXPECT_EQ(bookmark.GetName(), "");
    EXPECT_EQ(bookmark.GetIcon(), "GFX_x");
    // A lookup of the empty name as a text key would show up here as a warning.
    EXPECT_TRUE(log.GetLines(LOG_TEXT_WARNINGS).empty());
    const std::string written =
        Written(false, [&](CTokenWriter& writer) { writer.WriteObject(kKeywordBookmark, bookmark); });
    // The icon was read, as checked above, but a bookmark that is written and read again comes
    // back without it.
    EXPECT_THAT(written, testing::Not(testing::HasSubstr("icon")));
    // Tags are read bare but written in quotes.
    EXPECT_THAT(written, testing::HasSubstr("country=\"FRA\""));
}

} // namespace
