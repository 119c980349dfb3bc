/*
 * Checks the attrition that a province deals to a brigade standing in it, both as a number and as
 * tooltip text. The fixture places one French brigade in German-held Westmark, where
 * infrastructure is the lone source of wear, and the tests then vary one condition at a time: the
 * brigade's owner, the front, the temperature or the kind of unit. Number and tooltip are read
 * from the same state, so the two must agree term by term.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/common/colourmark.h"
#include "source/config/defines.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/weatherconstants.h"
#include "source/units/subunit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/units/unitworld.h"

namespace {

// A brigade in Westmark, which Germany holds; the texts read as their keys.
// Westmark has no roads, so its infrastructure stays at the floor of 0.010.
class ProvinceAttritionTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        // A game played before in the same process leaves its weather
        // defines copied: the thresholds are set here as the sample has them.
        ReadFromText(*GetDefines(), DefinesGroupText("weather", CDefines::kWeatherCount,
                                                     {{kHighTemperatureAttritionThreshold, "30"},
                                                      {kLowTemperatureAttritionThreshold, "-10"},
                                                      {kWindAttritionThreshold, "30"}}) +
                                        "}");
        // Must follow the read above, since the thresholds are taken over from the defines by this
        // copy.
        CopyWeatherDefines();
        m_army.SetOwner(Tag(kFra));
        AddSubUnits(m_army, 1);
        m_army.SetLocation(&Province(kWestmark));
        // The expected 0.99 in the tests rests on this floor: 1 - 0.01.
        ASSERT_EQ(Province(kWestmark).GetInfrastructure(), CFixedPoint(0.01f));
        ASSERT_EQ(Province(kWestmark).GetTerrain()->GetAttrition(), CFixedPoint()) << "plains";
    }

    void TearDown() override
    {
        // The army is a member and outlives TearDown, so it leaves the province before the base
        // class cleans up.
        m_army.SetLocation(nullptr);
        CUnitWorldTest::TearDown();
    }

    CSubUnit& Brigade() { return *m_army.GetSubUnitList().GetHeadData(); }
    CFixedPoint Attrition() { return Province(kWestmark).GetAttrition(Brigade()); }
    std::string Tooltip() { return Province(kWestmark).GetAttritionTooltip(Brigade()).GetString(); }

    // A land neighbour of Westmark, held by France at war with Germany,
    // makes Westmark a front province.
    void OpenFront()
    {
        const CProvinceTemplate& westmark = *Province(kWestmark).GetTemplate();
        for (int index = 0; index < westmark.GetAdjacencyCount(); ++index) {
            const int id = westmark.GetAdjacency(index).province;
            if (Province(id).IsLand()) {
                // One neighbour is enough. The owner and controller are set before the war starts.
                SetHolders(id, kFra, kFra);
                DeclareWar(kGer, kFra);
                return;
            }
        }
        // Ends only this helper; the calling test runs on.
        FAIL() << "Westmark has no land neighbour";
    }

    // The label stays outside the colour: "ATTR_INFRA" with "0.99" gives the label, a colon, then
    // a coloured "+0.99" and a line break.
    static std::string Term(const char* label, const char* value)
    {
        return std::string(label) + ": " + kColourNeutral + "+" + value + kColourEnd + "\n";
    }

    CArmy m_army;
};

TEST_F(ProvinceAttritionTest, OnHostileGroundTheMissingInfrastructureWears)
{
    EXPECT_EQ(Attrition(), CFixedPoint(0.99f));
    EXPECT_EQ(Tooltip(), "IN_HOSTILE_FOR_ATT\n" + Term("ATTR_INFRA", "0.99"));
}

TEST_F(ProvinceAttritionTest, FriendlyGroundWearsNothingBehindTheFrontAndATenthAtIt)
{
    m_army.SetOwner(Tag(kGer));
    EXPECT_EQ(Attrition(), CFixedPoint());
    EXPECT_EQ(Tooltip(), "IN_FRIENDLY_FOR_ATT");
    OpenFront();
    // A tenth of 0.99 is 0.099, which the tooltip rounds to 0.10.
    EXPECT_EQ(Attrition(), CFixedPoint(0.099f));
    EXPECT_EQ(Tooltip(), "IN_FRONT_PROV_ONLY_10\n" + Term("ATTR_INFRA", "0.10"));
}

TEST_F(ProvinceAttritionTest, BitterColdAddsTheWeatherTerm)
{
    CWeather& weather = Province(kWestmark).GetWeather();
    weather.SetTemperature(CFixedPoint(-50));
    // 0.99 for infrastructure plus 1.00 for the cold, far below the threshold of -10.
    EXPECT_EQ(Attrition(), CFixedPoint(1.99f));
    EXPECT_EQ(Tooltip(), "IN_HOSTILE_FOR_ATT\n" + Term("ATTR_INFRA", "0.99") + Term("ATTR_WEATHER", "1.00"));
    weather.Reset();
}

TEST_F(ProvinceAttritionTest, ShipsAndPlanesSufferNone)
{
    CNavy fleet;
    Place(fleet, kFra, kOpenSea);
    EXPECT_EQ(Province(kOpenSea).GetAttrition(*fleet.GetSubUnitList().GetHeadData()), CFixedPoint());
}

} // namespace
