/*
 * Checks the reading of ideology groups, their ideologies and their factions from one data file,
 * and then the faction class by itself. The database tests write a file to a temporary directory,
 * load it and look objects up by index or key. Loading also computes the centre of the groups'
 * positions and registers a modifier type for each faction, so the modifier types must exist
 * before the load. The faction tests need no loaded database and build a faction on the null
 * group.
 */
#include "source/economy/ideology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/economy/faction.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"

namespace {

// Holds the global state that the database tests share: modifier types, texts and the ideology
// database. Each test calls Load itself, so it can start a log recorder or count the modifier
// types beforehand.
class IdeologyDataBaseTest : public testing::Test
{
protected:
    IdeologyDataBaseTest()
    {
        // Factions add their own types behind these during the load, so this must come first.
        RegisterModifierTypes();
        CreateEnglishTexts("a1;Alpha One;x\na1_GER;Party Alpha;x\nA;Camp A;x\n");
    }
    ~IdeologyDataBaseTest() override
    {
        // The database goes before the modifier types, since its factions were built on them.
        DestroyIdeologyDataBase();
        SetTextDatabase(nullptr);
        DestroyModifierTypes();
    }

    // Answers the file's path.
    std::string Load(const std::string& text)
    {
        WriteFileBytes(m_directory / "ideologies.txt", text);
        LoadIdeologies(OpenDataFile((m_directory / "ideologies.txt").c_str()));
        // Error lines name the file by its path, so tests compare them against this value.
        return m_directory / "ideologies.txt";
    }

    static const CIdeologyDataBase& DataBase() { return GetIdeologyDataBase(); }

    CTempDirectory m_directory;
};

TEST_F(IdeologyDataBaseTest, AnEmptyFileHoldsOnlyTheNullObjects)
{
    CLogRecorder log;
    Load("");
    EXPECT_EQ(GetDataBaseCount(DataBase()), 1);
    EXPECT_EQ(DataBase().GetByIndex(0), GetNullIdeology());
    EXPECT_EQ(DataBase().GetIdeologyByName("noIdeology"), GetNullIdeology());
    EXPECT_FALSE(GetNullIdeology()->IsValid());
    EXPECT_EQ(GetNullIdeology()->GetIndex(), 0);
    ASSERT_EQ(DataBase().GetGroupCount(), 1);
    EXPECT_EQ(DataBase().GetGroupByIndex(0), GetNullIdeologyGroup());
    // A named group that the file lacks is answered with the null group, not with nullptr.
    EXPECT_EQ(DataBase().GetDemocracyGroup(), GetNullIdeologyGroup());
    // Without a valid group there is no mean, and both coordinates are -1. A real centre can have
    // the same value, as the next test shows.
    EXPECT_EQ(DataBase().GetCentreX(), -1);
    EXPECT_EQ(DataBase().GetCentreY(), -1);
    EXPECT_EQ(log.GetLines(LOG_SETUP),
              std::vector<std::string>{"Ideology #0 tag = noIdeology name = noIdeology group = \n"});
}

TEST_F(IdeologyDataBaseTest, IndexesRunAcrossGroupsAndTheLaterOfTwoEqualKeysIsFound)
{
    Load("A = { position = { x = 0 y = 0 } a1 = { color = { 255 0 0 } } a2 = { } }\n"
         "B = { position = { x = 3 y = 0 } b1 = { } }\n"
         "C = { position = { x = -6 y = 9 } a1 = { } }\n");
    ASSERT_EQ(GetDataBaseCount(DataBase()), 5);
    // The null ideology holds index 0, and the count then runs on from one group to the next. The
    // key a1 occurs at 1 and at 4, and both objects stay in the database.
    const char* keys[] = {"noIdeology", "a1", "a2", "b1", "a1"};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(DataBase().GetByIndex(index)->GetKey(), keys[index]) << index;
        EXPECT_EQ(DataBase().GetByIndex(index)->GetIndex(), index);
    }
    EXPECT_EQ(DataBase().GetIdeologyByName("a1"), DataBase().GetByIndex(4));
    // Keys are compared with their case, and an unknown ideology gives nullptr, so callers must
    // check the result. Groups behave the same way below, while an unknown faction gives the null
    // faction.
    EXPECT_EQ(DataBase().GetIdeologyByName("A1"), nullptr);
    EXPECT_EQ(DataBase().GetIdeologyByName("a3"), nullptr);

    const CIdeologyGroup* a = DataBase().GetIdeologyGroupByName("A");
    ASSERT_NE(a, nullptr);
    // The null group takes index 0 among the groups as well.
    EXPECT_EQ(a->GetIndex(), 1);
    EXPECT_EQ(a->GetName(), "Camp A");
    EXPECT_EQ(a->GetIdeologies().GetSize(), 2);
    EXPECT_EQ(DataBase().GetByIndex(1)->GetGroup(), a);
    EXPECT_EQ(DataBase().GetByIndex(1)->GetColor().GetGreen(), 0.0f);
    EXPECT_EQ(DataBase().GetIdeologyGroupByName("a"), nullptr);
    EXPECT_EQ(DataBase().GetIdeologyGroupByName("C")->GetX(), -6);
    // (0 + 3 - 6) / 3 and (0 + 0 + 9) / 3.
    EXPECT_EQ(DataBase().GetCentreX(), -1);
    EXPECT_EQ(DataBase().GetCentreY(), 3);
}

TEST_F(IdeologyDataBaseTest, TheCentreIsTheMeanOfTheValidGroupsCutTowardZero)
{
    Load("A = { position = { x = 0 y = 0 } }\nB = { position = { x = 3 y = 0 } }\n");
    // (0 + 3) / 2 is 1.5, cut to 1.
    EXPECT_EQ(DataBase().GetCentreX(), 1);
    EXPECT_EQ(DataBase().GetCentreY(), 0);
    // The groups hold no ideologies, so only the null ideology is counted. Empty groups still
    // count as groups and take part in the centre.
    EXPECT_EQ(GetDataBaseCount(DataBase()), 1);
    EXPECT_EQ(DataBase().GetGroupCount(), 3);
}

// Positions at the ends of the 32-bit range (a larger number is held to
// them) still make their mean.
TEST_F(IdeologyDataBaseTest, TheCentreOfPositionsAtTheEndsOfTheRangeIsTheirMean)
{
    CLogRecorder log;
    Load("A = { position = { x = 2147483647 y = -2147483648 } }\n"
         "B = { position = { x = 33333333333 y = -2147483648 } }\n");
    // The second x is held to 2147483647. The two add up to 4294967294, more than 32 bits with a
    // sign can hold, so the sum needs a wider type before it is halved.
    EXPECT_EQ(DataBase().GetCentreX(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
    // applied only after the number is read.
    EXPECT_EQ(DataBase().GetCentreY(), -2147483647 - 1);
}

TEST_F(IdeologyDataBaseTest, OnlyExactKeysMakeTheNamedGroups)
{
    Load("Fascism = { }\ndemocracy = { }\ncommunism = { }\n");
    // The capital letter makes Fascism an ordinary group. It still takes index 1, which is why the
    // other two are at 2 and 3.
    EXPECT_EQ(DataBase().GetFascismGroup(), GetNullIdeologyGroup());
    EXPECT_FALSE(DataBase().GetFascismGroup()->IsValid());
    EXPECT_EQ(DataBase().GetDemocracyGroup(), DataBase().GetGroupByIndex(2));
    EXPECT_EQ(DataBase().GetCommunismGroup(), DataBase().GetGroupByIndex(3));
}

TEST_F(IdeologyDataBaseTest, IdeologyNamesTakeTheCountrysTextWhenItHasOne)
{
    Load("A = { a1 = { } }\n");
    const CIdeology* ideology = DataBase().GetIdeologyByName("a1");
    EXPECT_EQ(ideology->GetLocalisedName(), "Alpha One");
    // The country's text is found under the ideology key with the tag added, a1_GER. The general
    // name follows in brackets. ITA has no such text, so only the general name is left.
    EXPECT_EQ(ideology->GetFullName(CCountryTag("GER", 3)), "Party Alpha (Alpha One)");
    EXPECT_EQ(ideology->GetFullName(CCountryTag("ITA", 4)), "Alpha One");
}

TEST_F(IdeologyDataBaseTest, EachFactionAddsItsSusceptibilityTypeAndGrowsToTheFinalCount)
{
    // Taken before the load, because new types are appended: the first faction gets this number
    // and the second the one after it.
    const int before = GetModifierTypeCount();
    Load("A = { faction = { tag = alpha_bloc icon = 2 neutrality = -5 influence = alpha_influence } }\n"
         "B = { }\n"
         "C = { faction = { tag = gamma_bloc modifier = { drift_speed = 0.5 } } }\n");
    ASSERT_EQ(GetModifierTypeCount(), before + 2);
    const CModifierDefinition* type = GetModifierDefinition(before);
    // The spelling of the prefix is part of the keyword, so it must stay the same wherever the
    // type is named.
    EXPECT_EQ(type->GetDisplayKey(), "suseptibility_alpha_bloc");
    EXPECT_EQ(type->GetKeywordToken(), GetOrAddKeywordId("suseptibility_alpha_bloc"));
    EXPECT_TRUE(type->IsPercentage());
    EXPECT_TRUE(type->IsPositiveGood());

    CFaction* alpha = DataBase().GetFactionByName("alpha_bloc");
    ASSERT_TRUE(alpha->IsValid());
    EXPECT_EQ(alpha->GetIdeologyGroup(), DataBase().GetGroupByIndex(1));
    EXPECT_EQ(alpha->GetSusceptibilityType(), before);
    EXPECT_EQ(alpha->GetIcon(), 2);
    // The file gives -5, but the faction ends with 0.
    EXPECT_EQ(alpha->GetNeutrality(), CFixedPoint());
    EXPECT_EQ(alpha->GetTagKeywordId(), GetOrAddKeywordId("alpha_bloc"));
    EXPECT_EQ(alpha->GetAlignTowardsKey(), "align_towards_alpha_bloc");
    // A group without a faction block answers with the null faction, so its result can be used
    // without a check for nullptr.
    EXPECT_EQ(DataBase().GetGroupByIndex(2)->GetFaction(), GetNullFaction());
    EXPECT_EQ(DataBase().GetFactionByName("beta_bloc"), GetNullFaction());

    CFaction* gamma = DataBase().GetFactionByName("gamma_bloc");
    EXPECT_EQ(gamma->GetSusceptibilityType(), before + 1);
    EXPECT_EQ(gamma->GetModifier().GetValue(kModifierDriftSpeed), CFixedPoint(0.5f));
    // The type registered after the first faction was read reaches it too.
    alpha->GetModifier().AddValue(CModifierEntry(CFixedPoint(2), GetModifierDefinition(before + 1)));
    // Alpha was read when only its own type had been added. Its modifier must have grown since
    // then to have a place for gamma's type.
    EXPECT_EQ(alpha->GetModifier().GetValue(before + 1), CFixedPoint(2));
}

TEST_F(IdeologyDataBaseTest, ASecondFactionBlockReplacesTheFirstAndIsReported)
{
    CLogRecorder log;
    const std::string path = Load("A = {\n faction = { tag = first_bloc }\n faction = { tag = second_bloc }\n}\n");
    EXPECT_EQ(DataBase().GetGroupByIndex(1)->GetFaction()->GetTag(), "second_bloc");
    // The replaced faction can no longer be found by its tag either.
    EXPECT_EQ(DataBase().GetFactionByName("first_bloc"), GetNullFaction());
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("second faction in ideology group 'A' replaces the first", path, 3)});
}

TEST_F(IdeologyDataBaseTest, EntriesThatWantABlockAreReportedAndSkipped)
{
    CLogRecorder log;
    const std::string path = Load("A = {\n a1 = { color = 5 }\n a2 = 7\n}\n");
    // The ideology a1 is kept with its default colour, white, although its colour entry was
    // refused. The entry a2 makes no ideology at all, so the count is the null ideology and a1.
    EXPECT_EQ(GetDataBaseCount(DataBase()), 2);
    EXPECT_TRUE(DataBase().GetByIndex(1)->GetColor().IsWhite());
    // The extra brackets keep the macro from taking the comma between the two list entries as the
    // start of another argument.
    EXPECT_EQ(log.GetLines(LOG_ERROR), (std::vector<std::string>{DataErrorLine("'color' without a block", path, 2),
                                                                 DataErrorLine("'a2' without a block", path, 3)}));
}

TEST(FactionTest, MembersKeepTheirOrderAndTheFirstLeads)
{
    CFaction faction(GetNullIdeologyGroup());
    EXPECT_EQ(faction.GetFactionLeader(), kNullCountryTag);
    EXPECT_STREQ(faction.GetFactionLeader().GetLetters(), "---");
    faction.AddMember(CCountryTag("ENG", 1), false);
    faction.AddMember(CCountryTag("FRA", 3), false);
    // Asking for the change also resets it, so the second call answers false until the members
    // change again.
    EXPECT_TRUE(faction.TakeMembersChanged());
    EXPECT_FALSE(faction.TakeMembersChanged());

    // FRA is already a member, so the call does nothing: it is not moved to the front, and no
    // change is noted.
    faction.AddMember(CCountryTag("FRA", 3), true);
    EXPECT_FALSE(faction.TakeMembersChanged());
    EXPECT_EQ(faction.GetFactionLeader(), CCountryTag("ENG", 1));
    // With true, a new member goes to the front and leads. The order is now POL, ENG, FRA.
    faction.AddMember(CCountryTag("POL", 9), true);
    EXPECT_EQ(faction.GetFactionLeader(), CCountryTag("POL", 9));
    EXPECT_EQ(faction.GetNumberOfMembers(), 3);

    // Resets the change left by POL, so that the next answer belongs to the removal alone.
    faction.TakeMembersChanged();
    faction.RemoveMember(CCountryTag("GER", 12));
    // Removing a country that is no member marks a change all the same, while the count stays at
    // 3.
    EXPECT_TRUE(faction.TakeMembersChanged());
    EXPECT_EQ(faction.GetNumberOfMembers(), 3);
    faction.RemoveMember(CCountryTag("POL", 9));
    EXPECT_EQ(faction.GetFactionLeader(), CCountryTag("ENG", 1));

    faction.SetProgress(CFixedPoint(7));
    // Clearing the members also sets the progress back to 0.
    faction.ClearMembers();
    EXPECT_EQ(faction.GetNumberOfMembers(), 0);
    EXPECT_EQ(faction.GetProgress(), CFixedPoint());
}

TEST(FactionTest, ProgressPercentIsTheShareOfTheMapsPoints)
{
    struct Case
    {
        int progress;
        int total;
        int percentRaw;
    };
    // The division comes first and is cut to thousandths: 1 / 3 is 0.333, times 100 is 33.300 and
    // not 33.333. A total of 0 counts as 1, so 5 points give 500 per cent and 0 points give 0.
    const Case cases[] = {{50, 200, 25000}, {1, 3, 33300}, {5, 0, 500000}, {0, 0, 0}};
    for (const Case& c : cases) {
        CFaction faction(GetNullIdeologyGroup());
        faction.SetProgress(CFixedPoint(c.progress));
        EXPECT_EQ(faction.GetProgressPercent(CFixedPoint(c.total)).GetRaw(), c.percentRaw) << c.progress << "/" << c.total;
    }
}

TEST(FactionTest, ACountryNamingNothingIsReportedAndSkipped)
{
    CLogRecorder log;
    CFaction faction(GetNullIdeologyGroup());
    // The tag comes before the country, so the message can already name the faction. The progress
    // after the refused line is still read.
    const std::string path = ReadFromText(faction, "tag = bloc\ncountry = XYZ\nprogress = 2.5\n");
    EXPECT_EQ(faction.GetNumberOfMembers(), 0);
    EXPECT_EQ(faction.GetProgress(), CFixedPoint(2.5f));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("faction 'bloc' names no country 'XYZ'", path, 2)});
}

} // namespace
