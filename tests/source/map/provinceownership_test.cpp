/*
 * Checks what follows when a province changes owner, controller or core: the lists the countries
 * keep, looted goods, damaged buildings, and who ends up in control after an occupation. Province
 * and country hold the same facts from two sides, so the tests change the province and then look
 * at the country. Many rules turn on who is at war with whom, so the wars are declared before the
 * change they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/map/provincebuilding.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/statisticsrecorder.h"
#include "tests/source/map/provinceworld.h"

namespace {

class ProvinceOwnershipTest : public CProvinceWorldTest
{
protected:
    // Keeps the order of the list, so that a comparison checks the order as well as the contents.
    static std::vector<int> Ids(const CList<int>& list)
    {
        std::vector<int> ids;
        for (const auto* node = list.GetHead(); node; node = node->next)
            ids.push_back(node->value);
        return ids;
    }
};

TEST_F(ProvinceOwnershipTest, TheCountriesListTheirProvincesInIdOrder)
{
    // Given out of order on purpose: the lists must come out sorted by id, however the provinces
    // arrive.
    for (int id : {kSandreach, kWestmark, kMidfield})
        SetHolders(id, kGer, kGer);
    SetHolders(kRiverbend, kGer, kFra);
    EXPECT_EQ(Ids(Country(kGer).GetOwnedProvinces()), (std::vector<int>{kWestmark, kRiverbend, kMidfield, kSandreach}));
    EXPECT_EQ(Ids(Country(kGer).GetControlledProvinces()), (std::vector<int>{kWestmark, kMidfield, kSandreach}));
    EXPECT_EQ(Ids(Country(kFra).GetControlledProvinces()), std::vector<int>{kRiverbend});
    EXPECT_TRUE(Country(kGer).Exists());
    // France controls Riverbend but owns nothing, and control alone does not make a country exist.
    EXPECT_FALSE(Country(kFra).Exists());

    Province(kWestmark).TransferTo(Tag(kFra), CKovDate(), false, false);
    EXPECT_EQ(Ids(Country(kGer).GetOwnedProvinces()), (std::vector<int>{kRiverbend, kMidfield, kSandreach}));
    EXPECT_EQ(Ids(Country(kFra).GetOwnedProvinces()), std::vector<int>{kWestmark});
}

TEST_F(ProvinceOwnershipTest, RebelsNeverOwnAndUnownedLandIsNotTakenInPlay)
{
    SetHolders(kWestmark, kGer, kGer);
    Province(kWestmark).SetOwner(Tag(kReb), CKovDate(), false, false);
    // The call is ignored rather than clearing the owner, so Germany stays.
    EXPECT_EQ(Province(kWestmark).GetOwner(), Tag(kGer));

    // Setting up, a controller of unowned land becomes its owner, unless it
    // is the rebels.
    Province(kMidfield).SetController(Tag(kFra), CKovDate(), false, false);
    EXPECT_EQ(Province(kMidfield).GetOwner(), Tag(kFra));
    Province(kSandreach).SetController(Tag(kReb), CKovDate(), false, false);
    EXPECT_TRUE(Province(kSandreach).GetOwner().IsNull());

    // The same call on unowned land as above, but in play it changes nothing and the controller
    // stays null.
    GetCurrentGameState().SetInPlay(true);
    Province(kRiverbend).SetController(Tag(kFra), CKovDate(), true, true);
    EXPECT_TRUE(Province(kRiverbend).GetController().IsNull());
    // The game state is shared, so the flag is put back for the tests that follow.
    GetCurrentGameState().SetInPlay(false);
}

TEST_F(ProvinceOwnershipTest, TakingAnEnemysActingCapitalCarriesOffAQuarterOfItsGoods)
{
    SetHolders(kWestmark, kFra, kFra);
    SetHolders(kRiverbend, kGer, kGer);
    Country(kFra).SetActingCapitalId(kWestmark);
    // The loot goes to the taker's own acting capital, so Germany needs one too.
    Country(kGer).SetActingCapitalId(kRiverbend);
    DeclareWar(kGer, kFra);
    CGoodsPool& french = Province(kWestmark).GetPool();
    for (int good = 0; good < kGoodsCount; ++good)
        french.Set(good, CFixedPoint(100));
    Province(kWestmark).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(5));

    Province(kWestmark).SetController(Tag(kGer), CKovDate(1936, 2, 1), true, false);
    const CGoodsPool& german = Province(kRiverbend).GetPool();
    // Supplies and fuel stay behind; the quarter is taken from the other goods only, 25 out of
    // 100.
    for (int good : {kGoodsSupplies, kGoodsFuel}) {
        EXPECT_EQ(french.Get(good), CFixedPoint(100)) << good;
        EXPECT_EQ(german.Get(good), CFixedPoint()) << good;
    }
    for (int good : {kGoodsMoney, kGoodsCrudeOil, kGoodsMetal, kGoodsEnergy, kGoodsRareMaterials}) {
        EXPECT_EQ(french.Get(good), CFixedPoint(75)) << good;
        EXPECT_EQ(german.Get(good), CFixedPoint(25)) << good;
    }
    // Output stops with the capture: the 5 set before is gone.
    EXPECT_EQ(Province(kWestmark).GetCurrentProducing().Get(kGoodsMetal), CFixedPoint());
    EXPECT_EQ(Province(kWestmark).GetLastControlDate(Tag(kGer)), CKovDate(1936, 2, 1));
}

TEST_F(ProvinceOwnershipTest, OccupationGoesToTheWarringOverlordOrFreesTheOwner)
{
    SetHolders(kWestmark, kGer, kGer);
    Country(kIta).SetOverlord(Tag(kFra));
    DeclareWar(kFra, kGer);
    DeclareWar(kIta, kGer);
    const CStatisticsRecorder statistics;
    Province(kWestmark).Occupy(Tag(kIta));
    // Italy does the occupying, but its overlord France is at war with Germany too and gets
    // control. Ownership does not move.
    EXPECT_EQ(Province(kWestmark).GetController(), Tag(kFra));
    EXPECT_EQ(Province(kWestmark).GetOwner(), Tag(kGer));

    // Taken back by an enemy of the occupier, who is no enemy of the owner:
    // the owner has its province again.
    SetHolders(kMidfield, kFra, kGer);
    Province(kMidfield).Occupy(Tag(kIta));
    EXPECT_EQ(Province(kMidfield).GetController(), Tag(kFra));

    // A friend of the controller occupies nothing.
    Province(kMidfield).Occupy(Tag(kIta));
    EXPECT_EQ(Province(kMidfield).GetController(), Tag(kFra));
    // Three calls for two events: the last one changed no controller and so counted nothing.
    EXPECT_EQ(statistics.GetEvents(), (std::vector<std::string>{"conquered FRA", "conquered FRA"}))
        << "each taking counts for the country that took control";
}

TEST_F(ProvinceOwnershipTest, AnEnemysCaptureDrawsOncePerBuildingAndDamagesIt)
{
    // The chance is a whole percentage.
    SetMilitaryDefines({{30, "0.5"}, {31, "100"}});
    SetHolders(kWestmark, kFra, kFra);
    Province(kWestmark).SetBuildingLevel(Building("fort"), CFixedPoint(4), false);
    Province(kWestmark).SetBuildingLevel(Building("roads"), CFixedPoint(2), false);
    // The counter shows how many draws were made, so the test can tell "no draw" from a draw
    // without damage.
    SetGlobalRandomSeed(5);
    const int before = GetGlobalRandomCount();

    Province(kWestmark).SetController(Tag(kIta), CKovDate(), true, false);
    // Italy is not at war with France, so this change of control draws nothing.
    EXPECT_EQ(GetGlobalRandomCount(), before);

    DeclareWar(kGer, kIta);
    Province(kWestmark).SetController(Tag(kGer), CKovDate(), true, false);
    // One draw each for the fort and the roads; building kinds that are absent here cost none.
    EXPECT_EQ(GetGlobalRandomCount(), before + 2);
    // At 100 percent both are hit, and each loses half its level: 4 to 2 and 2 to 1. The built
    // size stays at 4.
    EXPECT_EQ(Province(kWestmark).GetProvinceBuilding(Building("fort"))->GetLevel(), CFixedPoint(2));
    EXPECT_EQ(Province(kWestmark).GetProvinceBuilding(Building("roads"))->GetLevel(), CFixedPoint(1));
    EXPECT_EQ(Province(kWestmark).GetProvinceBuilding(Building("fort"))->GetSize(), CFixedPoint(4));

    SetMilitaryDefines({{30, "0.5"}, {31, "0.99"}});
    // An enemy's capture this time, as the war with Germany goes on. 0.99 counts as 0 whole
    // percent, so the level stays at 2.
    Province(kWestmark).SetController(Tag(kIta), CKovDate(), true, false);
    EXPECT_EQ(Province(kWestmark).GetProvinceBuilding(Building("fort"))->GetLevel(), CFixedPoint(2))
        << "a chance below one percent never damages";
}

TEST_F(ProvinceOwnershipTest, RemovingACoreTwiceLogsTheSecondTime)
{
    SetHolders(kWestmark, kGer, kGer);
    Province(kWestmark).AddCore(Tag(kFra), false);
    // The core is kept on both sides, in the province and in the country's list, and removal has
    // to clear both.
    EXPECT_TRUE(Country(kFra).GetCoreProvinces().Contains(kWestmark));
    CLogRecorder log;
    Province(kWestmark).RemoveCore(Tag(kFra), true);
    EXPECT_FALSE(Province(kWestmark).IsCore(Tag(kFra)));
    EXPECT_FALSE(Country(kFra).GetCoreProvinces().Contains(kWestmark));
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    // The first call has already taken the core away, so this one finds nothing to remove and logs
    // an error instead.
    Province(kWestmark).RemoveCore(Tag(kFra), true);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{"Failed to remove prov 1 as core for FRA, it hasnt got it!\n"});
    EXPECT_EQ(Province(kWestmark).GetHistory().GetEntryCount(), 1);
}

} // namespace
