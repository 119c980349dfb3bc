/*
 * Tests how a strategy divides its country's land into theatres and keeps them up as provinces
 * change hands. SetUp gives Germany six provinces and rebuilds the owner areas, and each test
 * starts from a full PlanTheatres. It then changes holders, priorities or flags, calls the method
 * under test and looks at theatre ids, shares and headquarters. Theatres, provinces and armies
 * refer to one another by id or pointer, so several tests check the link from both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/ai/aistrategy.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

class AIStrategyTheatresTest : public CProvinceWorldTest
{
protected:
    static constexpr int kGermanLand[] = {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark};

    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : kGermanLand)
            SetHolders(id, kGer, kGer);
        // Has to follow the changes of holder, since the areas are built from them.
        BuildAllOwnerAreas();
    }

    CAIStrategy& Strategy() { return Country(kGer).GetStrategy(); }

    CTheatre& Only()
    {
        EXPECT_EQ(Strategy().GetAreaTheatres().GetSize(), 1);
        return *Strategy().GetAreaTheatres().GetHeadData();
    }

    CArmy& NewHeadquarters(int province)
    {
        auto* unit = new CArmy(0);
        Country(kGer).AddUnit(unit);
        unit->AssignNewID();
        unit->SetLocation(&Province(province));
        AddSubUnits(*unit, 1);
        return *unit;
    }
};

TEST_F(AIStrategyTheatresTest, AnAreaWithoutTargetsIsOneTheatreThatAnUnchangedReplanKeeps)
{
    Strategy().PlanTheatres(true);
    CTheatre& theatre = Only();
    EXPECT_FALSE(Strategy().AreTheatresDirty());
    EXPECT_EQ(theatre.GetAllProvinces().GetSize(), 6);
    for (int id : kGermanLand)
        EXPECT_EQ(Province(id).GetTheatre(), theatre.GetID()) << id;
    EXPECT_EQ(theatre.GetPriority(), CFixedPoint(1));

    // Copied, because the reference may no longer name a living theatre if the replan replaces it.
    const CID id = theatre.GetID();
    Strategy().SetTheatresDirty(true);
    Strategy().PlanTheatres(false);
    EXPECT_EQ(Only().GetID(), id) << "the same provinces keep the theatre";
    EXPECT_EQ(Only().GetAllProvinces().GetSize(), 6);
}

TEST_F(AIStrategyTheatresTest, PrioritiesAreSharesAndEqualWhenNoneIsRecomputed)
{
    Strategy().PlanTheatres(true);
    auto* second = new CTheatre(Tag(kGer));
    second->SetID(NewTheatreId());
    // This 3 has to vanish: without recomputing, the two theatres get 1/2 each, whatever they held
    // before.
    second->SetPriority(CFixedPoint(3));
    Strategy().AddAreaTheatre(second);
    Strategy().UpdateTheatrePriorities(false);
    for (const auto* node = Strategy().GetAreaTheatres().GetHead(); node; node = node->next)
        EXPECT_EQ(node->value->GetPriority(), CFixedPoint(0.5f));
    Strategy().UpdateTheatrePriorities(true);
    CFixedPoint sum;
    for (const auto* node = Strategy().GetAreaTheatres().GetHead(); node; node = node->next)
        sum += node->value->GetPriority();
    // Shares can lose a little to fixed-point rounding, so the sum may fall just short of 1 but
    // must not pass it.
    EXPECT_GE(sum, CFixedPoint(0.998f));
    EXPECT_LE(sum, CFixedPoint(1));
}

TEST_F(AIStrategyTheatresTest, ATheatreArmyStandingInItBecomesItsHeadquarters)
{
    // Has to stand in Lakeland before planning, which is when the theatre finds its headquarters.
    CArmy& headquarters = NewHeadquarters(kLakeland);
    Strategy().PlanTheatres(true);
    EXPECT_EQ(Only().GetHeadquartersId(), headquarters.GetID());
    EXPECT_EQ(Strategy().GetAreaTheatreOfUnit(headquarters), &Only());
    EXPECT_EQ(headquarters.GetAreaTheatre(), &Only());
}

TEST_F(AIStrategyTheatresTest, ATheatreEmptiedByLossesGoesWithItsHeadquarters)
{
    CArmy& headquarters = NewHeadquarters(kLakeland);
    Strategy().PlanTheatres(true);
    for (int id : kGermanLand)
        SetHolders(id, kGer, kFra);
    Strategy().MaintainTheatres();
    EXPECT_TRUE(Strategy().GetAreaTheatres().IsEmpty());
    // The army is only queued for deletion, so the reference can still be used here.
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(headquarters));
}

TEST_F(AIStrategyTheatresTest, AProvinceWonBackJoinsTheTheatreItBorders)
{
    SetHolders(kEastmark, kGer, kFra);
    BuildAllOwnerAreas();
    Strategy().PlanTheatres(true);
    CTheatre& theatre = Only();
    SetHolders(kEastmark, kGer, kGer);
    // No replan here: Eastmark was in French hands when the theatre was planned and is now added
    // on its own.
    Strategy().AssignProvinceToTheatre(Province(kEastmark));
    EXPECT_EQ(Province(kEastmark).GetTheatre(), theatre.GetID());
}

TEST_F(AIStrategyTheatresTest, ABadSavedTheatreIsLoggedAndLeftOut)
{
    Strategy().PlanTheatres(true);
    const std::string theatre = WriteToText(Only());
    // Started after planning, so the three errors counted come from the read alone. The planned
    // theatre lives on meanwhile, which is why the id in its written text is already taken.
    CLogRecorder log;
    CAIStrategy read(Tag(kGer));
    ReadFromText(read, "area_theatre = { " + theatre + " } area_theatre = { id = { id = 77 type = 45 } country = \"FRA\" "
                       "provinces = { 1 5000 } } }");
    EXPECT_EQ(read.GetAreaTheatres().GetSize(), 0) << "the first one's id is held by the planned theatre";
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 3u);
}

} // namespace
