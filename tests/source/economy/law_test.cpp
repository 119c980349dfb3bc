/*
 * Loads small law and occupation policy files and checks how their items are numbered, found by
 * key, logged and allowed for a country. Both databases put a null item at index 0 and the file's
 * items behind it in file order. Laws sit in groups but share one run of indexes, while groups
 * have a run of their own. The base fixture supplies the texts and releases the databases after
 * each test.
 */
#include "source/economy/law.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/countrytag.h"
#include "source/economy/occupation.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/economy/politicsworld.h"

namespace {

class LawTest : public CPoliticsTest
{
protected:
    LawTest() : CPoliticsTest("G1;Group One;x\na;Law A;x\n") {}

    static const CLawDataBase& Laws() { return GetLawDataBase(); }
};

TEST_F(LawTest, AnEmptyFileHoldsOnlyTheNullLawAndGroup)
{
    CLogRecorder log;
    LoadLaws(File("laws.txt", ""));
    EXPECT_EQ(Laws().GetNumberOfLaws(), 1);
    EXPECT_EQ(Laws().GetNumberOfLawGroups(), 1);
    EXPECT_EQ(Laws().GetLawByName("noLaw"), GetNullLaw());
    EXPECT_EQ(Laws().GetLawGroupByName("noLawgroup"), GetNullLawGroup());
    EXPECT_EQ(GetNullLaw()->GetGroup(), GetNullLawGroup());
    EXPECT_TRUE(GetNullLaw()->ValidFor(CCountryTag()));
    // The null group's name is empty, so nothing follows "group =".
    EXPECT_EQ(log.GetLines(LOG_SETUP), std::vector<std::string>{"Law #0 tag = noLaw name = noLaw group = \n"});
}

TEST_F(LawTest, LawsAreIndexedAcrossTheirGroupsInFileOrder)
{
    CLogRecorder log;
    // The last law reuses the null law's key. It still takes index 4 of its own, and a lookup by
    // that key then finds it in place of the null law.
    LoadLaws(File("laws.txt", "G1 = { a = { } b = { allow = { } } }\nG2 = { c = { } noLaw = { } }\n"));
    ASSERT_EQ(Laws().GetNumberOfLaws(), 5);
    EXPECT_EQ(Laws().GetNumberOfLawGroups(), 3);
    const char* keys[] = {"noLaw", "a", "b", "c", "noLaw"};
    const char* groups[] = {"noLawgroup", "G1", "G1", "G2", "G2"};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(Laws().GetLawAt(index)->GetKey(), keys[index]) << index;
        EXPECT_EQ(Laws().GetLawAt(index)->GetIndex(), index);
        EXPECT_EQ(Laws().GetLawAt(index)->GetGroup()->GetKey(), groups[index]) << index;
    }
    EXPECT_EQ(Laws().GetLawGroupAt(2)->GetIndex(), 2);
    EXPECT_EQ(Laws().GetLawGroupAt(1)->GetSize(), 2);
    EXPECT_EQ(Laws().GetLawByName("noLaw"), Laws().GetLawAt(4));
    EXPECT_TRUE(Laws().GetLawAt(4)->IsValid());
    // Keys are matched by case.
    EXPECT_EQ(Laws().GetLawByName("A"), nullptr);
    EXPECT_TRUE(Laws().GetLawAt(2)->ValidFor(CCountryTag()));
    const std::vector<std::string> lines = log.GetLines(LOG_SETUP);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[1], "Law #1 tag = a name = Law A group = Group One\n");
    // Neither c nor G2 has a text, so both show their keys.
    EXPECT_EQ(lines[3], "Law #3 tag = c name = c group = G2\n");
}

TEST_F(LawTest, AFailingConditionRefusesTheLaw)
{
    // An OR with no condition inside is false, so the law is refused; an empty allow, as on law b
    // above, passes.
    LoadLaws(File("laws.txt", "G1 = { closed = { allow = { OR = { } } } }\n"));
    EXPECT_FALSE(Laws().GetLawByName("closed")->ValidFor(CCountryTag()));
}

TEST_F(LawTest, OccupationPoliciesFollowTheFileOrderAfterTheNullPolicy)
{
    LoadOccupationPolicies(File("occupation_policies.txt", "strict = { local_ic = -0.5 }\nmild = { allow = { } }\n"));
    const COccupationPolicyDataBase& policies = GetOccupationPolicyDataBase();
    ASSERT_EQ(policies.GetCount(), 3);
    EXPECT_EQ(policies.GetByIndex(0), GetNullOccupationPolicy());
    EXPECT_EQ(policies.GetByIndex(1), FindOccupationPolicy("strict"));
    EXPECT_EQ(FindOccupationPolicy("no_occupation"), GetNullOccupationPolicy());
    // An unknown key gives a null pointer, not the null policy.
    EXPECT_EQ(FindOccupationPolicy("lenient"), nullptr);
    EXPECT_TRUE(policies.GetByIndex(2)->ValidFor(CCountryTag()));
    EXPECT_EQ(FindOccupationPolicy("strict")->GetValue(kModifierLocalIc).GetRaw(), -500);
}

} // namespace
