/*
 * Builds law and ideology groups directly, without loading a file, and checks the name, keyword
 * and validity each takes from its key. Only the text database is needed, and it is swapped in and
 * out around each test.
 */
#include <gtest/gtest.h>

#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"

namespace {

class PoliticsGroupsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetTextDatabase is handed the raw pointer; TearDown puts null in its place.
        auto* database = new CTextDatabase();
        database->Load(CTextTable(CString("economic_laws;Economic Laws;Lois economiques;\n"), 1), 1);
        SetTextDatabase(database);
    }
    void TearDown() override { SetTextDatabase(nullptr); }
};

// A key without a text shows as itself.
TEST_F(PoliticsGroupsTest, GroupsTakeTheLocalisedTextOfTheirKeyAsName)
{
    EXPECT_EQ(CLawGroup("economic_laws", 1).GetName(), "Economic Laws");
    EXPECT_EQ(CIdeologyGroup("economic_laws", 1).GetName(), "Economic Laws");
    EXPECT_EQ(CIdeologyGroup("fascism_group", 1).GetName(), "fascism_group");
}

TEST_F(PoliticsGroupsTest, ALawGroupKeyIsAKeyword)
{
    const CLawGroup group("economic_laws", 1);
    // The lookup ignores case, while the stored text keeps the lower-case spelling.
    EXPECT_EQ(GetOrAddKeywordId("ECONOMIC_LAWS"), group.GetKeywordId());
    EXPECT_EQ(GetKeywordText(group.GetKeywordId()), "economic_laws");
    EXPECT_EQ(CLawGroup("economic_laws", 1).GetKeywordId(), group.GetKeywordId());
}

TEST_F(PoliticsGroupsTest, NullGroupsAreNotValid)
{
    EXPECT_TRUE(CLawGroup("economic_laws", 1).IsValid());
    EXPECT_TRUE(CIdeologyGroup("economic_laws", 1).IsValid());

    const CNullLawGroup lawGroup;
    EXPECT_FALSE(lawGroup.IsValid());
    EXPECT_EQ(lawGroup.GetKey(), "noLawgroup");
    // A null group's name is empty, unlike that of a normal group without a text, which shows its
    // key.
    EXPECT_EQ(lawGroup.GetName(), "");
    const CNullIdeologyGroup ideologyGroup;
    EXPECT_FALSE(ideologyGroup.IsValid());
    EXPECT_EQ(ideologyGroup.GetKey(), "noIdeologygroup");
    EXPECT_EQ(ideologyGroup.GetName(), "");
}

} // namespace
