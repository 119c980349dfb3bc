#pragma once

#include <gtest/gtest.h>

#include <string>

#include "source/units/order.h"
#include "source/units/unit.h"
#include "tests/source/units/unitworld.h"

// A naval block: return_to_base and priority a second time with the naval
// values, then the naval counts.
inline const std::string kNavalBlock =
    "province=11\nstance=0\nstart_date=\"1.1.1.0\"\ndeath_date=\"1.1.1.0\"\n"
    "return_to_base=yes\ntime=2\npriority=0\nstop=-1.000\nreturn_to_base=no\npriority=3\n"
    "capital=1\nsub_unit=2\nother=3\n";

// The unit world with the clock at noon of a day in 1936.
class COrderWorldTest : public CUnitWorldTest
{
protected:
    static constexpr CKovDate kNow = CKovDate(1936, 3, 1, 12);

    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        GetCurrentGameState().SetDate(kNow);
    }

    // Gives the unit an order of the kind as the set-order command does.
    static COrder& Give(CUnit& unit, int type, CProvince* target, const CKovDate& start = CKovDate())
    {
        unit.SetDatePair(start, CKovDate());
        COrder* order = CreateOrderByType(&unit, type, target);
        unit.SetOrder(order);
        return *order;
    }

    static void Advance(int hours)
    {
        CKovDate date = GetCurrentGameState().GetDate();
        date.AddHours(hours);
        GetCurrentGameState().SetDate(date);
    }
};
