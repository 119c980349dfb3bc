/*
 * Checks how a province lists the units in it: a fleet appears in the port's list as well as the
 * province's, and the display list keeps an order of its own. Units get their owner first, enter
 * through the province, and are compared by address.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/map/port.h"
#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"

namespace {

class PortTest : public CProvinceWorldTest
{
protected:
    static std::vector<const CUnit*> Listed(const CList<CUnit*>& units)
    {
        std::vector<const CUnit*> listed;
        for (const auto* node = units.GetHead(); node; node = node->next)
            listed.push_back(node->value);
        return listed;
    }

    static void Own(CUnit& unit, int country) { unit.SetOwner(Tag(country)); }
};

TEST_F(PortTest, FleetsDockInTheirProvincesPort)
{
    CNavy fleet;
    Own(fleet, kGer);
    CProvince& port = Province(kWestmark);
    ASSERT_NE(port.GetPort(), nullptr);
    port.AddUnit(&fleet, false);
    EXPECT_EQ(Listed(port.GetPort()->GetUnits()), std::vector<const CUnit*>{&fleet});
    EXPECT_EQ(Listed(port.GetUnits()), std::vector<const CUnit*>{&fleet});
    port.RemoveUnit(&fleet, false);
    EXPECT_TRUE(port.GetPort()->GetUnits().IsEmpty());
    EXPECT_TRUE(port.GetDisplayUnits().IsEmpty());

}

TEST_F(PortTest, ThePlayersUnitsShowBeforeOthers)
{
    // Set before the units are added, because their place in the display list depends on whose
    // they are.
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    CArmy foreign(4), own(4), corps(3);
    Own(foreign, kFra);
    Own(own, kGer);
    Own(corps, kGer);
    CProvince& province = Province(kMidfield);
    for (CUnit* unit : {static_cast<CUnit*>(&foreign), static_cast<CUnit*>(&own), static_cast<CUnit*>(&corps)})
        province.AddUnit(unit, false);
    // The corps ranks above the division, so it goes before it.
    EXPECT_EQ(Listed(province.GetDisplayUnits()), (std::vector<const CUnit*>{&corps, &own, &foreign}));
    // The list turns rather than lifting one unit out: corps, own, foreign becomes own, foreign,
    // corps.
    province.BringUnitToFront(&own);
    EXPECT_EQ(Listed(province.GetDisplayUnits()), (std::vector<const CUnit*>{&own, &foreign, &corps}));
    EXPECT_EQ(province.GetUnits().GetSize(), 3);
}

} // namespace
