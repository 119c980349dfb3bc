#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/deployment.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Notes each army as it is first seen standing in a province, with its
// brigades then: a division placed may fall in a war before the year ends.
class CPlacementWatch : public CHeadlessGame
{
public:
    bool OnHour() override
    {
        const CCurrentGameState& state = GetState();
        for (int index = 0; index < state.GetNumCountries(); ++index) {
            const CCountry* country = state.GetCountryByIndex(index);
            for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
                const CUnit& unit = *node->value;
                if (unit.IsArmy() && unit.GetLocationProvince() != nullptr)
                    m_placed.emplace(std::string(country->GetCountryTag().GetLetters()) + " " + unit.GetName().GetString(),
                                     unit.GetSubUnitCount());
            }
        }
        return true;
    }

    // By "TAG name", the brigades of the army when first placed.
    std::map<std::string, int> m_placed;
};

class ProductionSampleTest : public CSampleGameTest
{
protected:
    static CCountry& Country(const char* tag) { return *LookupCountryTag(tag).GetCountry(); }

    static std::vector<const CUnit*> DeployedUnits(const CCountry& country)
    {
        std::vector<const CUnit*> units;
        for (const auto* node = country.GetDeploymentQueue().GetHead(); node; node = node->next) {
            if (const auto* deployment = dynamic_cast<const CUnitDeployment*>(node->value))
                units.push_back(deployment->GetUnit());
        }
        return units;
    }

    // The transports in the pool and in the country's convoys: a trade route
    // takes those its convoy needs from the pool.
    static int AllTransports(const CCountry& country)
    {
        int transports = country.GetTransports();
        for (const auto* node = country.GetConvoys().GetHead(); node; node = node->next)
            transports += node->value->GetTransports();
        return transports;
    }

    // The country's army of that name standing in a province, null without one.
    static const CUnit* FindDeployedArmy(const CCountry& country, const std::string& name)
    {
        for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
            const CUnit& unit = *node->value;
            if (unit.IsArmy() && unit.GetName() == name.c_str() && unit.GetLocationProvince() != nullptr)
                return &unit;
        }
        return nullptr;
    }

    // An item of count brigades of the type, its ids far from the game's.
    static CMilitaryConstruction* MakeUnitItem(CCountry& country, const char* type, int count, int size, int days)
    {
        static unsigned int nextNumber = 900000;
        auto* item = new CMilitaryConstruction();
        item->SetCountry(country.GetCountryTag());
        item->SetReference(CID{41, nextNumber});
        item->SetName("1. Infanterie-Division");
        item->SetSize(size);
        item->SetDuration(CFixedPoint(days));
        item->SetCost(CFixedPoint(0.05f));
        for (int index = 0; index < count; ++index) {
            CBrigadeConstructionDefinition brigade(country.GetCountryTag());
            brigade.SetType(GetSubUnitDataBase().GetSubUnit(type));
            brigade.SetID(CID{41, nextNumber + 100 + 10 * static_cast<unsigned int>(index)});
            item->AddBrigade(brigade);
        }
        nextNumber += 1000;
        return item;
    }

    CLogRecorder m_log;
    CPlacementWatch m_game;
};

// Germany queues a division, a level of industry in Berlin, two batches of
// transports and two destroyers, at daily costs its small industry pays;
// its AI deploys what is finished.
TEST_F(ProductionSampleTest, TheQueuedItemsOfTheYearAreBuiltAndDeployed)
{
    m_game.StartNewGame();
    m_game.SetUp(7);
    CCountry& germany = Country("GER");
    // The sample's own queue is pinned below; this test builds only its items.
    while (!germany.GetProductionQueue().IsEmpty())
        germany.RemoveFromProductionQueue(germany.GetProductionQueue().GetHead()->value);
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    CProvince& berlin = *GetCurrentGameState().GetProvince(89);
    const CFixedPoint startLevel = berlin.GetProvinceBuilding(industry)->GetSize();
    const int startTransports = AllTransports(germany);
    germany.AddToProductionQueue(MakeUnitItem(germany, "infantry_brigade", 3, 1, 90));
    auto* building = new CBuildingConstruction();
    building->SetCountry(germany.GetCountryTag());
    building->SetBuilding(industry);
    building->SetLocation(&berlin);
    building->SetDuration(CFixedPoint(150));
    building->SetCost(CFixedPoint(0.05f));
    germany.AddToProductionQueue(building);
    auto* convoys = new CConvoyConstruction();
    convoys->SetCountry(germany.GetCountryTag());
    convoys->SetSize(2);
    convoys->SetDuration(CFixedPoint(60));
    convoys->SetCost(CFixedPoint(0.05f));
    germany.AddToProductionQueue(convoys);
    germany.AddToProductionQueue(MakeUnitItem(germany, "destroyer", 1, 2, 120));
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 12, 31)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());

    EXPECT_EQ(berlin.GetProvinceBuilding(industry)->GetSize(), startLevel + CFixedPoint(1));
    EXPECT_EQ(AllTransports(germany), startTransports + 10);
    EXPECT_EQ(DeployedUnits(germany), std::vector<const CUnit*>());
    const CUnit* division = FindDeployedArmy(germany, "1. Infanterie-Division");
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(division->GetSubUnitCount(), 3);
}

// Each great power of the sample orders a division, two destroyers one
// after the other, a level of industry in its capital and two batches of
// transports; by the end of the year they are built and the AI has
// placed the division. Whatever still waits to be placed on the last day
// was finished that day, and is placed by the next.
TEST_F(ProductionSampleTest, TheGreatPowersFinishTheirQueuesOfTheYear)
{
    struct Power
    {
        const char* tag;
        const char* division;
    };
    const Power powers[] = {
        {"GER", "31. Infanterie-Division"}, {"ENG", "3rd Infantry Division"}, {"FRA", "3e Division d'Infanterie"},
        {"ITA", "3a Divisione Ravenna"},    {"SOV", "4th Rifle Division"},
    };
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    m_game.StartNewGame();
    m_game.SetUp(7);
    std::vector<CFixedPoint> levels;
    for (const Power& power : powers) {
        const CCountry& country = Country(power.tag);
        ASSERT_EQ(country.GetProductionQueue().GetSize(), 5) << power.tag;
        levels.push_back(country.GetCapitalLocation()->GetProvinceBuilding(industry)->GetSize());
    }
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 12, 31)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());

    for (size_t index = 0; index < std::size(powers); ++index) {
        const CCountry& country = Country(powers[index].tag);
        EXPECT_EQ(country.GetCapitalLocation()->GetProvinceBuilding(industry)->GetSize(), levels[index] + CFixedPoint(1))
            << powers[index].tag;
        const auto placed = m_game.m_placed.find(std::string(powers[index].tag) + " " + powers[index].division);
        ASSERT_NE(placed, m_game.m_placed.end()) << powers[index].tag;
        EXPECT_EQ(placed->second, 3) << powers[index].tag;
    }
    std::vector<std::vector<const CUnit*>> waiting;
    for (const Power& power : powers)
        waiting.push_back(DeployedUnits(Country(power.tag)));
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1)));
    for (size_t index = 0; index < std::size(powers); ++index) {
        const std::vector<const CUnit*> now = DeployedUnits(Country(powers[index].tag));
        for (const CUnit* unit : waiting[index])
            EXPECT_EQ(std::count(now.begin(), now.end(), unit), 0) << powers[index].tag;
    }
}

} // namespace
