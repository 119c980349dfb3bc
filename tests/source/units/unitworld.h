#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

// The test world with all its land held by Germany, where units are placed.
class CUnitWorldTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id = kWestmark; id <= kSandreach; ++id)
            SetHolders(id, kGer, kGer);
    }

    // The unit of the country in the province, with one plain sub-unit of
    // strength 3.
    template <typename TUnit>
    void Place(TUnit& unit, int country, int province)
    {
        unit.SetOwner(Tag(country));
        AddSubUnits(unit, 1);
        unit.SetLocation(&Province(province));
    }
};
