#include <gtest/gtest.h>

#include <memory>

#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"

namespace {

using UnitLocationTest = CProvinceWorldTest;

TEST_F(UnitLocationTest, ArmyMovesBetweenProvinceLists)
{
    CArmy army;
    army.SetLocation(&Province(kMidfield));
    EXPECT_EQ(army.GetLocation(), kMidfield);
    army.SetLocation(&Province(kEastmark));
    EXPECT_EQ(army.GetLocation(), kEastmark);
    EXPECT_FALSE(Province(kMidfield).GetUnits().Contains(&army));
    EXPECT_FALSE(Province(kMidfield).GetDisplayUnits().Contains(&army));
    EXPECT_TRUE(Province(kEastmark).GetUnits().Contains(&army));
    army.SetLocation(nullptr);
    EXPECT_EQ(army.GetLocation(), 0);
    EXPECT_TRUE(Province(kEastmark).GetUnits().IsEmpty());
}

TEST_F(UnitLocationTest, FleetInLandProvinceDocksInThePort)
{
    CNavy fleet;
    CProvince& harbour = Province(kWestmark);
    ASSERT_NE(harbour.GetPort(), nullptr);
    fleet.SetLocation(&harbour);
    EXPECT_TRUE(harbour.GetPort()->GetUnits().Contains(&fleet));
    EXPECT_TRUE(harbour.GetUnits().Contains(&fleet));
    fleet.SetLocation(&Province(kNarrows));
    EXPECT_TRUE(harbour.GetPort()->GetUnits().IsEmpty());
    EXPECT_TRUE(harbour.GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kNarrows).GetUnits().Contains(&fleet));
}

TEST_F(UnitLocationTest, DeletedUnitsLeaveNoListHoldingThem)
{
    auto corps = std::make_unique<CArmy>(3);
    auto division = std::make_unique<CArmy>();
    auto fleet = std::make_unique<CNavy>();
    division->AttachChild(*corps);
    corps->SetLocation(&Province(kMidfield));
    division->SetLocation(&Province(kMidfield));
    fleet->SetLocation(&Province(kWestmark));
    corps.reset();
    EXPECT_TRUE(division->IsTopLevel());
    division.reset();
    fleet.reset();
    EXPECT_TRUE(Province(kMidfield).GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kMidfield).GetDisplayUnits().IsEmpty());
    EXPECT_TRUE(Province(kWestmark).GetPort()->GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kWestmark).GetUnits().IsEmpty());
}

} // namespace
