/*
 * Checks a leader's experience and skill, what it saves, how it reads its data and how it is
 * shown. Experience gains are scaled by the distance between skill and maximum skill and by rank,
 * and enough of it raises the skill. Reading a leader sets its start values, against which saving
 * compares and to which a reset returns. Leader ids come from a global counter, so the fixture
 * starts the id system and puts the counter back after each test.
 */
#include "source/units/leader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "source/game/kovdate.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"

namespace {

// Builds a value from thousandths, so Raw(33334) is 33.334. This allows amounts that whole numbers
// cannot express.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

class LeaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitIDSystem(0, 1);
        m_savedNext = GetNextLeaderId();
    }

    void TearDown() override
    {
        // The next leader id outlives a single test, and reading or assigning ids moves it, so the
        // saved value is restored.
        SetNextLeaderId(m_savedNext);
        ShutdownIDSystem();
    }

    static std::unique_ptr<CLeader> Leader(int skill, int maxSkill, int rank)
    {
        auto leader = std::make_unique<CLeader>();
        leader->SetSkill(skill);
        leader->SetMaxSkill(maxSkill);
        leader->SetRank(rank);
        return leader;
    }

private:
    int m_savedNext = 1;
};

TEST_F(LeaderTest, ExperienceGrowsByTheDistanceToTheMaximumAndTheRank)
{
    struct Case
    {
        int skill, maxSkill, rank, gained;
    };
    // Gains are raw thousandths: 11880 is 11.88. At the maximum the factor is a third cut to
    // 0.333, so 10 becomes 3.33.
    const Case cases[] = {
        {3, 5, 2, 11880}, // 10 x 1.8 x 0.66
        {5, 5, 1, 3330},  // a third at the maximum
        {7, 5, 4, 600},   // above the maximum: (1 + 0.8) / 3 x 0.10
        {2, 2, 0, 3330},  // an inactive leader keeps the factor
        {12, 15, 1, 0},   // past the table nothing is gained
    };
    for (const Case& c : cases) {
        const auto leader = Leader(c.skill, c.maxSkill, c.rank);
        leader->AddExperience(CFixedPoint(10));
        EXPECT_EQ(leader->GetExperience().GetRaw(), c.gained) << c.skill << " " << c.maxSkill << " " << c.rank;
    }
}

TEST_F(LeaderTest, SkillRisesOneLevelPerGainPastItsThreshold)
{
    auto leader = std::make_unique<CLeader>();
    ReadBlockBytes(*leader, "l = { skill = 3 max_skill = 5 rank = 1 experience = 70 }");
    leader->AddExperience(Raw(33334)); // x 1.8: to 130
    EXPECT_EQ(leader->GetSkill(), 4);
    // Even the smallest gain triggers another check. The experience of about 130 already suffices
    // for level 5, but one call raises the skill by one level at most.
    leader->AddExperience(Raw(1));
    EXPECT_EQ(leader->GetSkill(), 5);

    const auto veteran = Leader(10, 10, 1);
    veteran->AddExperience(CFixedPoint(100000));
    EXPECT_EQ(veteran->GetSkill(), 10);
    EXPECT_EQ(veteran->GetExperienceProgress().GetRaw(), 0); // 33333 of 100000000
    // Skill 12 lies past the experience table, so there is no next threshold to measure against
    // and the progress is zero.
    EXPECT_EQ(Leader(12, 12, 1)->GetExperienceProgress(), CFixedPoint());
    EXPECT_EQ(Leader(3, 3, 1)->GetSkillRating(), CFixedPoint(6));
}

TEST_F(LeaderTest, SavesOnlyWhatDiffersFromTheStart)
{
    CLeader leader;
    ReadBlockBytes(leader, "l = { name = \"Guderian\" skill = 3 max_skill = 5 rank = 2 loyalty = 1.5 }");
    // Name, skill, maximum and loyalty were just read as start values and are left out; rank is
    // written.
    EXPECT_EQ(WriteToText(leader), "rank=2\n");
    leader.SetSkill(4);
    leader.AddExperience(CFixedPoint(1));
    // One level below the maximum the factor is 1.2, so a gain of 1 becomes 1 x 1.2 x 0.66 =
    // 0.792.
    EXPECT_EQ(WriteToText(leader), "rank=2\nskill=4\nexperience=0.792\n");
    // A later skill is no start skill; a reset goes back to the first.
    ReadBlockBytes(leader, "l = { skill = 1 }");
    leader.ResetToStart();
    EXPECT_EQ(leader.GetSkill(), 3);
    EXPECT_EQ(WriteToText(leader), "rank=0\n");
    // Negative skills are raised to zero.
    leader.SetSkill(-2);
    EXPECT_EQ(leader.GetSkill(), 0);
}

TEST_F(LeaderTest, ReadsTypesTraitsHistoryAndItsId)
{
    CLogRecorder log;
    SetNextLeaderId(3);
    CLeader leader;
    // The unknown type tank is logged and leaves the earlier sea in force. The unknown trait still
    // takes a place in the list, as an invalid trait. The promotion date comes from the 1939
    // entry, the earliest one that sets a rank.
    const std::string path = ReadFromText(leader, "id = { type = 37 id = 7 } type = sea type = tank\n"
                                                  "add_trait = nobody history = { 1938.3.1 = { skill = 2 }"
                                                  " 1939.9.1 = { rank = 1 } 1940.1.1 = { rank = 2 } }\n"
                                                  "country = GER picture = p1\n");
    EXPECT_TRUE(leader.IsSea());
    EXPECT_EQ(leader.GetPicture(), "p1");
    ASSERT_EQ(leader.GetTraits().GetSize(), 1);
    EXPECT_FALSE(leader.GetTraits().GetHeadData()->IsValid());
    EXPECT_EQ(leader.GetPromotionDate().ToString(), CKovDate(1939, 9, 1).ToString());
    EXPECT_EQ(FindLeader(7), &leader);
    // Reading id 7 moves the counter from 3 to 8, so that a new leader cannot get a number already
    // read from a file.
    EXPECT_EQ(GetNextLeaderId(), 8);
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{"unknown leader-type 'tank' in file " + path + "\n"});

    CLeader other;
    other.AssignNewId();
    EXPECT_EQ(other.GetID().number, 8u);
    EXPECT_EQ(GetNextLeaderId(), 9);
    EXPECT_EQ(CLeader().GetPromotionDate().ToString(), CKovDate().ToString());
}

TEST_F(LeaderTest, TheNullLeaderIsNoLeaderAndLeavesUnitsToIt)
{
    EXPECT_FALSE(GetNullLeader()->IsValid());
    EXPECT_EQ(GetNullLeader()->GetName(), "NO_LEADER");
    EXPECT_TRUE(CLeader().IsValid());

    CLeader leader;
    CArmy first(4);
    CArmy second(4);
    // A unit without a leader points to the shared null leader and not to a null pointer, so its
    // leader can be asked for a name or validity directly.
    EXPECT_EQ(first.GetLeader(), GetNullLeader());
    first.SetLeader(&leader);
    leader.UnassignFromUnit(&first);
    second.SetLeader(&leader);
    leader.UnassignFromUnit(&second);
    EXPECT_EQ(first.GetLeader(), GetNullLeader());
    EXPECT_EQ(second.GetLeader(), &leader);
    EXPECT_EQ(leader.GetUnit(), &second);
}

TEST_F(LeaderTest, TooltipAndTitleFollowTypeAndRank)
{
    auto leader = Leader(3, 5, 2);
    leader->SetName("Rommel");
    leader->AddExperience(CFixedPoint(10));
    EXPECT_EQ(leader->GetStatusText(), "LAND_RANK2");
    // No texts are loaded in this fixture, so the keys themselves appear. The progress stems from
    // the 11.88 experience that a gain of 10 brings at these values.
    EXPECT_EQ(leader->GetTooltip(), "LAND_RANK2 \xA7YRommel\xA7W\nLEADER_SKILL \xA7Y" "3\xA7W\n"
                                    "LEADER_XP \xA7Y" "14.80%\xA7W\n");
    leader->SetType(CLeader::kAir);
    leader->SetRank(4);
    EXPECT_EQ(leader->GetStatusText(), "AIR_RANK4");
    leader->SetRank(0);
    EXPECT_EQ(leader->GetStatusText(), "INACTIVE");
    // A type outside the known ones is shown as inactive even with a valid rank.
    leader->SetType(7);
    leader->SetRank(1);
    EXPECT_EQ(leader->GetStatusText(), "INACTIVE");
}

} // namespace
