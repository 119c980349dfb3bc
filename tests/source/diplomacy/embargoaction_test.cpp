/*
 * Checks imposing and lifting an embargo, from the offer in the interface to the command that
 * carries it out. The fixture gives GER exactly the influence an embargo costs, and Post sends an
 * action through its command as the game would. An embargo and its lifting are the same action,
 * told apart by the value flag. The tests compare IsSelectable, which decides what the player may
 * pick, with the command's IsValid, which can be stricter.
 */
#include "source/diplomacy/embargoaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/traderoute.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// Imposing costs 10 influence and 30 of relation; the neutrality limit is
// 70.
class EmbargoActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDefines({{10, "10"}, {32, "-30"}, {33, "70"}});
        SetDate(kDay);
        Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(10));
    }

    // A cleared value flag turns the action into its opposite. Each call builds a new one, so the
    // checks do not share an object.
    static CEmbargoAction Lifting()
    {
        CEmbargoAction lifting(Tag(kGer), Tag(kCze), kDay);
        lifting.SetValue(false);
        return lifting;
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves Post without
    // executing, but the calling test goes on.
    static void Post(CEmbargoAction action)
    {
        std::unique_ptr<CCommand> command = action.CreateCommand();
        ASSERT_TRUE(command->IsValid());
        command->Execute();
    }
};

// Influence equal to the cost is enough; the routes of the pair end.
TEST_F(EmbargoActionTest, ImposingEndsTheRoutesAndCostsInfluenceAndRelation)
{
    Add<CTradeRoute>(kGer, kCze);
    Add<CTradeRoute>(kCze, kGer);
    // A route to a third country, which must survive the embargo on CZE.
    Add<CTradeRoute>(kGer, kHun);
    const CEmbargoAction embargo(Tag(kGer), Tag(kCze), kDay);
    EXPECT_FALSE(embargo.RequiresAnswer());
    EXPECT_EQ(embargo.GetAIAcceptance(), 100);
    ASSERT_TRUE(embargo.IsSelectable());
    Post(embargo);
    // One relation seen from both sides: an embargo closes the trade in either direction, whoever
    // imposed it.
    EXPECT_TRUE(Status(kGer, kCze).HasEmbargo());
    EXPECT_TRUE(Status(kCze, kGer).HasEmbargo());
    EXPECT_TRUE(Status(kGer, kCze).GetTradeRoutes().IsEmpty());
    EXPECT_TRUE(Status(kCze, kGer).GetTradeRoutes().IsEmpty());
    EXPECT_EQ(Status(kGer, kHun).GetTradeRoutes().GetSize(), 1);
    EXPECT_EQ(Diplomacy().GetRelations().GetSize(), 2) << "the embargo and the Hungarian route";
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(-30));
    // 10 less the cost of 10 leaves zero, so the limit is inclusive.
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint());
    EXPECT_FALSE(CEmbargoAction(Tag(kGer), Tag(kCze), kDay).IsValid()) << "imposed already";
}

// The diplomat of the embargo blocks the lifting for a week; war does not.
TEST_F(EmbargoActionTest, ALiftingIsSelectableAtWarOnceTheDiplomatIsBack)
{
    // Gives the two keys short texts, so that the checks can tell which reason is reported.
    CreateTextDatabase(MakeBuffer("WEWAR;at war;x\nENROUTE;on the way;x\n"), 1);
    Post(CEmbargoAction(Tag(kGer), Tag(kCze), kDay));
    EXPECT_FALSE(Lifting().IsSelectable());
    EXPECT_EQ(std::string(Lifting().GetRequirementText().GetString()), "on the way");
    // One hour more than the 168 hours of a week, when the diplomat is free again.
    SetDate(HoursAfter(kDay, 169));
    StartWarBetween(kGer, kCze);
    EXPECT_TRUE(Lifting().IsSelectable());
    // The text still mentions the war although the lifting can be selected, so a reason shown is
    // not by itself a bar.
    EXPECT_EQ(std::string(Lifting().GetRequirementText().GetString()), "at war");
    EXPECT_EQ(Lifting().GetMessageKey(), "CANCELEMBARGO");
    Post(Lifting());
    EXPECT_FALSE(Status(kGer, kCze).HasEmbargo());
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint()) << "lifting is free";
}

// The overlord is never offered an embargo on its subject, and the command
// refuses one on another's subject.
TEST_F(EmbargoActionTest, NoEmbargoReachesASubject)
{
    Add<CVassal>(kGer, kCze);
    Country(kCze).UpdateOverlord();
    // GER still has its 10 influence, so the refusal comes from the vassalage and not from the
    // cost.
    EXPECT_FALSE(CEmbargoAction(Tag(kGer), Tag(kCze), kDay).IsSelectable());
    CEmbargoAction another(Tag(kHun), Tag(kCze), kDay);
    // Given after the action was built: the influence is looked up when the action is asked, not
    // stored in it.
    Country(kHun).ChangeDiplomaticInfluence(CFixedPoint(10));
    EXPECT_TRUE(another.IsSelectable());
    EXPECT_FALSE(another.CreateCommand()->IsValid());
    EXPECT_FALSE(CEmbargoAction(Tag(kCze), Tag(kHun), kDay).IsValid()) << "a subject imposes none";
}

} // namespace
