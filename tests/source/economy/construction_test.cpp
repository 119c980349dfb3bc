/*
 * Checks what production items do as they are paid, completed, saved and loaded. Finished convoys
 * go to the country's transports or escorts. A finished building raises a level in its province
 * or, without a location, waits in the deployment queue until it is deployed. The fixture gives
 * one province to Germany and sets a convoy piece to 5 ships, and the tests call Complete
 * themselves instead of letting days pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/config/defineindex.h"
#include "source/economy/construction.h"
#include "source/map/provincebuilding.h"
#include "source/units/deployment.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"

namespace
{

// The search goes on one character after the last match, so overlapping matches count as well:
// "aa" is found twice in "aaa".
int Occurrences(const std::string& text, const std::string& word)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

CFixedPoint Raw(int raw)
{
    // The float divisor matters: 400 / 1000 in whole numbers would be 0 and not 0.4.
    return CFixedPoint(raw / 1000.0f);
}

class ConstructionTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // The size of 5 is what the convoy test expects one finished piece to add.
        ReadFromText(*GetDefines(), DefinesGroupText("economy", CDefines::kEconomyCount,
                                                     {{kEconomyConvoyConstructionSize, "5"}}) +
                                        "}");
        SetHolders(kWestmark, kGer, kGer);
    }

    CFixedPoint LevelIn(int province, const char* building)
    {
        return Province(province).GetProvinceBuilding(Building(building))->GetSize();
    }

    // A land province with a port.
    int PortProvince()
    {
        for (int id = 1; id < kProvinceCount; ++id) {
            if (Province(id).IsLand() && Province(id).GetPort())
                return id;
        }
        // The search starts at 1, so 0 means that the map has no such province.
        return 0;
    }
};

TEST_F(ConstructionTest, TheStatusIsTheShareOfTheDayThatWasPaid)
{
    struct Case
    {
        float cost;
        float share;
        int status;
    };
    // The progress added is already a share of the day, so 0.4 at a cost of 2 gives 0.4 and not
    // 0.2. An item that costs nothing has a status of 1 when the full share is in and 0 at a share
    // of 0.4. A share of 1.5 is capped at 1 in the status, while the progress keeps it whole.
    for (const Case& c : {Case{2, 0.4f, 400}, Case{2, 0, 0}, Case{0, 1, 1000}, Case{0, 0.4f, 0}, Case{2, 1.5f, 1000}}) {
        CConvoyConstruction item;
        item.SetCost(CFixedPoint(c.cost));
        item.AddProgress(CFixedPoint(c.share));
        EXPECT_EQ(item.GetStatus(), Raw(c.status)) << c.cost << " " << c.share;
        EXPECT_EQ(item.GetProgress(), CFixedPoint(c.share));
    }
}

TEST_F(ConstructionTest, AConvoyBatchKeepsTheDaysBeyondItsPieceForTheNext)
{
    for (bool escort : {false, true}) {
        CConvoyConstruction item;
        item.SetCountry(Tag(kGer));
        item.SetEscort(escort);
        item.SetSize(2);
        item.SetDuration(CFixedPoint(90));
        item.SetProgress(CFixedPoint(92.5f));
        const int transports = Country(kGer).GetTransports();
        const int escorts = Country(kGer).GetEscorts();
        EXPECT_FALSE(item.Complete());
        // 92.5 days less the 90 of the finished piece leave 2.5 for the next one.
        EXPECT_EQ(item.GetProgress(), CFixedPoint(2.5f));
        EXPECT_EQ(item.GetSize(), 1);
        EXPECT_EQ(Country(kGer).GetTransports(), transports + (escort ? 0 : 5));
        EXPECT_EQ(Country(kGer).GetEscorts(), escorts + (escort ? 5 : 0));
        // The second piece completes with 2.5 days of progress, so Complete does not itself check
        // that the time is up. That is left to its caller.
        EXPECT_TRUE(item.Complete()) << "the run is done";
    }
}

TEST_F(ConstructionTest, AnEscortItemWritesStatusTwiceAndLoadsBackAsAnEscortAtFullStatus)
{
    CConvoyConstruction item;
    item.SetCountry(Tag(kGer));
    item.SetEscort(true);
    item.SetCost(CFixedPoint(2.5f));
    item.AddProgress(CFixedPoint(0.5f));
    const std::string text = WriteToText(item);
    // The same key carries two things, the paid share as a number and the escort flag as "yes".
    // After loading, the item is an escort and its status is 1, so the saved 0.5 is not kept.
    EXPECT_EQ(Occurrences(text, "status"), 2) << text;
    EXPECT_EQ(Occurrences(text, "status=0.500"), 1) << text;
    EXPECT_EQ(Occurrences(text, "status=yes"), 1) << text;
    CConvoyConstruction loaded;
    ReadFromText(loaded, text);
    EXPECT_TRUE(loaded.IsEscort());
    EXPECT_EQ(loaded.GetStatus(), CFixedPoint(1));
    EXPECT_EQ(loaded.GetCost(), CFixedPoint(2.5f));
    EXPECT_EQ(loaded.GetCountryTag(), Tag(kGer));
}

TEST_F(ConstructionTest, ABuildingLevelRisesByOneUpToItsMaximum)
{
    CBuildingConstruction item;
    item.SetCountry(Tag(kGer));
    item.SetBuilding(Building("command_post"));
    item.SetLocation(&Province(kWestmark));
    item.SetSize(3);
    // The building's maximum here is 2. The third piece leaves the level there, and it does not go
    // to the deployment queue either.
    for (int expected : {1, 2, 2})
    {
        item.Complete();
        EXPECT_EQ(LevelIn(kWestmark, "command_post"), CFixedPoint(expected));
    }
    EXPECT_TRUE(Country(kGer).GetDeploymentQueue().IsEmpty());
}

TEST_F(ConstructionTest, ACapitalBuildingWithoutPlaceGoesToTheDeploymentQueueUnderFreshIds)
{
    CBuildingConstruction item;
    item.SetID(CID{41, 500});
    item.SetCountry(Tag(kGer));
    item.SetBuilding(Building("command_post"));
    // No location is set, which sends the finished pieces to the country's queue instead of into a
    // province.
    item.SetSize(2);
    EXPECT_FALSE(item.Complete());
    EXPECT_TRUE(item.Complete());
    EXPECT_EQ(item.GetCount(), 2);
    std::vector<unsigned int> numbers;
    for (const auto* node = Country(kGer).GetDeploymentQueue().GetHead(); node; node = node->next) {
        auto* deployment = dynamic_cast<CBuildingDeployment*>(node->value);
        // An assertion that stops the test, because the lines below dereference the result of the
        // cast.
        ASSERT_NE(deployment, nullptr);
        EXPECT_EQ(deployment->GetBuilding(), Building("command_post"));
        numbers.push_back(deployment->GetID().number);
    }
    // The item holds number 500, and its two deployments get the next ones, so none of the three
    // share an id.
    EXPECT_EQ(numbers, (std::vector<unsigned int>{501, 502}));
}

TEST_F(ConstructionTest, DeployingANavalBaseMakesTheProvinceANavalBaseOfItsArea)
{
    const int port = PortProvince();
    SetHolders(port, kGer, kGer);
    BuildAllOwnerAreas();
    // The level is set to zero before the area's list is refreshed, so the port is surely missing
    // from it. Otherwise the last check could pass without Deploy doing anything.
    Province(port).SetBuildingLevel(Building("naval_base"), CFixedPoint(), false);
    Province(port).GetOwnerArea()->RefreshNavalBases();
    ASSERT_FALSE(Province(port).GetOwnerArea()->GetNavalBases().Contains(&Province(port)));
    CBuildingDeployment deployment(Tag(kGer));
    deployment.SetBuilding(Building("naval_base"));
    deployment.Deploy(Province(port));
    EXPECT_EQ(LevelIn(port, "naval_base"), CFixedPoint(1));
    // No refresh is called in between, so Deploy itself has to bring the area's list up to date.
    EXPECT_TRUE(Province(port).GetOwnerArea()->GetNavalBases().Contains(&Province(port)));
}

TEST_F(ConstructionTest, SavedItemsNamingNoProvinceOrBuildingAreReportedWithTheirLine)
{
    // The recorder has to exist before the text is read, or the errors would be missed.
    CLogRecorder log;
    CBuildingConstruction item;
    // The two bad numbers leave null pointers and do not stop the reading, as the cost after them
    // still arrives. The returned path is needed for the expected messages, which name the source
    // and the line.
    const std::string path = ReadFromText(item, "location = 999\nbuilding = 77\ncost = 1");
    EXPECT_EQ(item.GetLocation(), nullptr);
    EXPECT_EQ(item.GetBuilding(), nullptr);
    EXPECT_EQ(item.GetCost(), CFixedPoint(1));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{DataErrorLine("no province 999 for production item", path, 1),
                                        DataErrorLine("no building 77 for production item", path, 2)}));
}

} // namespace
