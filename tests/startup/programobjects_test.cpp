/*
 * Checks the tables, null objects and defaults that exist once the start-up objects are made, and
 * then their release. The earlier tests only read this shared state. The last one releases it for
 * the whole process, so it has to run after them, which holds while the tests run in the order
 * they are written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "morvanelib/core/matrix.h"
#include "morvanelib/core/startupobjects.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/text/colorcodetable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/keywordtable.h"
#include "morvanelib/tokens/token.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"

// This program's main makes the start-up objects before any test runs: these
// tests see what every part of the program finds at the start of the program
// entry.
namespace {

TEST(ProgramObjectsTest, LogChannelsAndKeywordsExist)
{
    EXPECT_EQ(GetLogChannelTable().GetSize(), 23);
    ASSERT_NE(FindLogChannel(LOG_TEXT_WARNINGS), nullptr);
    EXPECT_EQ(FindLogChannel(LOG_TEXT_WARNINGS)->GetName(), "Text warnings");

    // Stops the test on a wrong count, as the lines below read entries by position. Position and
    // type are not the same number: entry 0 has type 11 and entry 1779 has type 1799, a distance
    // that grows from 11 to 20.
    ASSERT_EQ(GetKeywordCount(), kFirstRunTimeKeywordId - 20);
    EXPECT_EQ(GetKeyword(0).type, 11);
    EXPECT_EQ(GetKeyword(1779).type, 1799);
    EXPECT_EQ(GetKeyword(1780).type, kFirstOwnKeywordId);
    EXPECT_EQ(FindKeywordId("name"), std::optional<int>(26));
}

TEST(ProgramObjectsTest, TheNullLawGroupNameIsTheFirstRunTimeKeyword)
{
    EXPECT_EQ(FindKeywordId("noLawgroup"), std::optional<int>(kFirstRunTimeKeywordId));
    // The lookup ignores case, while the stored text keeps its first spelling.
    EXPECT_EQ(FindKeywordId("NOLAWGROUP"), std::optional<int>(kFirstRunTimeKeywordId));
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId), "noLawgroup");
    // This is the only run-time keyword so far; an id past the end gives an empty text.
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId + 1), "");
    EXPECT_EQ(GetNullLawGroup()->GetKeywordId(), kFirstRunTimeKeywordId);
}

TEST(ProgramObjectsTest, NullObjectsExist)
{
    const CNullLawGroup* lawGroup = GetNullLawGroup();
    EXPECT_EQ(lawGroup->GetKey(), "noLawgroup");
    EXPECT_FALSE(lawGroup->IsValid());
    const CNullIdeologyGroup* ideologyGroup = GetNullIdeologyGroup();
    EXPECT_EQ(ideologyGroup->GetKey(), "noIdeologygroup");
    EXPECT_FALSE(ideologyGroup->IsValid());

    const CNullDiplomaticAction* action = GetNullDiplomaticAction();
    EXPECT_STREQ(action->GetActor().GetLetters(), "---");
    EXPECT_STREQ(action->GetRecipient().GetLetters(), "---");
    EXPECT_EQ(action->GetActor(), kNullCountryTag);

    EXPECT_EQ(kNullCountryTag, CCountryTag("---", 0));
    // The 16 values are a 4 by 4 matrix in one row, so the diagonal lies at 0, 5, 10 and 15, the
    // multiples of 5.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(kIdentityMatrix[index], index % 5 == 0 ? 1.0f : 0.0f) << index;
}

TEST(ProgramObjectsTest, RegistriesAreEmptyAndSettingsHaveTheirDefaults)
{
    EXPECT_EQ(GetColorCodeTable().GetCount(), 0);
    EXPECT_EQ(GetColorCodeTable().Find(0), nullptr);

    const CMetaserverSettings& lobby = GetMetaserverSettings();
    EXPECT_EQ(lobby.GetName(), "metaserver");
    EXPECT_EQ(lobby.GetAddress(), "localhost");
    EXPECT_EQ(lobby.GetGame(), "vellary");
    EXPECT_EQ(lobby.GetPort(), 1635);
    // The default version equals a freshly made one.
    EXPECT_TRUE(lobby.GetVersion().IsSame(CVersion()));
    EXPECT_EQ(lobby.GetDatabase(), "");

    // The null groups keep an empty name, and nothing asked for a text.
    EXPECT_EQ(GetTextDatabase()->FindEntry("noLawgroup"), nullptr);
    EXPECT_EQ(GetTextDatabase()->FindEntry("noIdeologygroup"), nullptr);
    EXPECT_EQ(GetTextDatabase()->FindEntry("January"), nullptr);
}

// Globals, because releases are registered as plain functions that take no arguments and cannot
// carry state of their own.
std::vector<int> g_releaseOrder;
bool g_objectsWereThereAtFirstRelease = false;

void RecordFirstRelease()
{
    g_releaseOrder.push_back(1);
    // Added first and therefore run second, this is the last moment before the start-up objects'
    // own releases. Both a keyword and a log channel must still be found here.
    g_objectsWereThereAtFirstRelease =
        GetKeywordText(kFirstRunTimeKeywordId) == "noLawgroup" && FindLogChannel(LOG_SETUP) != nullptr;
}

void RecordSecondRelease()
{
    g_releaseOrder.push_back(2);
}

// Releases added after the start-up run before those of the start-up objects,
// last added first; afterwards the run-time keywords are gone.
TEST(ProgramObjectsTest, ShutDownReleasesInReverseOrder)
{
    AddStartupRelease(&RecordFirstRelease);
    AddStartupRelease(&RecordSecondRelease);
    ReleaseStartupObjects();

    // The order 2, 1 shows that the release added last ran first.
    EXPECT_EQ(g_releaseOrder, (std::vector<int>{2, 1}));
    EXPECT_TRUE(g_objectsWereThereAtFirstRelease);
    EXPECT_EQ(GetKeywordText(kFirstRunTimeKeywordId), "");
    // A second call finds nothing left to release, so neither function runs again and the count
    // stays at 2.
    ReleaseStartupObjects();
    EXPECT_EQ(g_releaseOrder.size(), 2u);
}

} // namespace
