/*
 * Loads minister types and government positions from small files and checks their indexes,
 * lookups, log lines, decay texts and flags. The null item takes index 0 in both databases, and
 * the file's items follow in order. Decay is given per technology category, so the fixture reads
 * the technology file before a test loads any minister types.
 */
#include "source/economy/ministertype.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/economy/governmentposition.h"
#include "source/economy/technology.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/economy/politicsworld.h"

namespace {

class MinisterTypeTest : public CPoliticsTest
{
protected:
    MinisterTypeTest()
        : CPoliticsTest("DECAY;Decay;x\ninfantry_practical;Infantry Practical;x\narmour_practical;Armour;x\n"
                        "research_efficiency;Research Efficiency;x\n")
    {
        // The categories take indexes 1 and 2 in the order listed, which GetDecay is asked for
        // below. The base fixture's destructor releases the technology database again.
        ReadTechnologyTopObjects(File("technology.txt", "categories = { infantry_practical armour_practical }\n"));
    }

    static const CMinisterTypeDataBase& Types() { return GetMinisterTypeDataBase(); }
};

TEST_F(MinisterTypeTest, EmptyFilesHoldOnlyTheNullItems)
{
    CLogRecorder log;
    LoadMinisterTypes(File("minister_types.txt", ""));
    LoadGovernmentPositions(File("government_positions.txt", ""));
    ASSERT_EQ(Types().GetCount(), 1);
    EXPECT_EQ(Types().GetByIndex(0), GetNullMinisterType());
    EXPECT_FALSE(GetNullMinisterType()->IsValid());
    EXPECT_EQ(GetGovernmentPositionDataBase().GetByName("noGovernmentPosition"), GetNullGovernmentPosition());
    EXPECT_FALSE(GetNullGovernmentPosition()->IsValid());
    EXPECT_EQ(log.GetLines(LOG_SETUP),
              (std::vector<std::string>{"MinisterType #0 tag = noMinisterType name = noMinisterType\n",
                                        "GovernmentPosition #0 tag = noGovernmentPosition name = noGovernmentPosition\n"}));
}

TEST_F(MinisterTypeTest, AKeyLoadedTwiceFindsTheLaterAndBothTakeIndexes)
{
    CLogRecorder log;
    LoadMinisterTypes(File("minister_types.txt", "a = { }\nb = { }\na = { research_efficiency = 0.1 }\n"));
    ASSERT_EQ(Types().GetCount(), 4);
    // The second "a" does not replace the first in the list: it takes index 3, and the first stays
    // at index 1, where only its index reaches it.
    EXPECT_EQ(Types().GetByName("a"), Types().GetByIndex(3));
    EXPECT_EQ(Types().GetByName("A"), nullptr);
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(Types().GetByIndex(index)->GetIndex(), index);
    EXPECT_EQ(log.GetLines(LOG_SETUP).back(), "MinisterType #3 tag = a name = a\n");
}

TEST_F(MinisterTypeTest, DecaysShowAsColouredPercentagesOfTheirCategories)
{
    // "unknown" is no category of the technology file, so it adds no line to the description.
    LoadMinisterTypes(File("minister_types.txt", "falls = { decay = { infantry_practical = -0.05 unknown = 1 } }\n"
                                                 "rises = { research_efficiency = 0.1 decay = { armour_practical = 0.05 } }\n"
                                                 "none = { decay = { } }\n"));
    const CMinisterType& falls = *Types().GetByName("falls");
    EXPECT_EQ(falls.GetDecay(1).GetRaw(), -50);
    EXPECT_EQ(falls.GetDecay(2).GetRaw(), 0);
    // A falling decay is shown in green (G) and a rising one in red (R); -0.05 is printed as
    // -5.0%.
    EXPECT_EQ(falls.GetDescription(), "Infantry Practical Decay: \xA7G-5.0%\xA7W\n");
    const std::string rises = Types().GetByName("rises")->GetDescription().GetString();
    const std::string decayLine = "\nArmour Decay: \xA7R+5.0%\xA7W\n";
    // The modifier's own text comes first and is not pinned down here. The strict size test makes
    // sure that something stands before the decay line.
    EXPECT_TRUE(rises.size() > decayLine.size() && rises.ends_with(decayLine)) << rises;
    EXPECT_EQ(Types().GetByName("none")->GetDescription(), "");
}

TEST_F(MinisterTypeTest, PositionsAreChangeableUnlessTheySayNo)
{
    LoadGovernmentPositions(File("government_positions.txt", "head_of_state = { changeable = no }\nforeign_minister = { }\n"));
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    ASSERT_EQ(positions.GetCount(), 3);
    EXPECT_FALSE(positions.GetByName("head_of_state")->IsChangeable());
    EXPECT_TRUE(positions.GetByName("foreign_minister")->IsChangeable());
    // Index 0 is the null position and 1 is head_of_state.
    EXPECT_EQ(positions.GetByName("foreign_minister")->GetIndex(), 2);
}

} // namespace
