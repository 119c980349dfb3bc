#pragma once

#include <memory>
#include <string>
#include <vector>

#include "source/units/airorder.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/units/orderworld.h"

// The order world with a fighter type of range 5000 and countries GER and
// FRA at war; air groups based in their province, with fuel, and armies,
// all deleted before the world.
class CAirOrderWorldTest : public COrderWorldTest
{
protected:
    void SetUp() override
    {
        COrderWorldTest::SetUp();
        WriteGameFile("units/types.txt",
                      "fighter = { type = air max_strength = 100 default_organisation = 50 range = 5000 }\n"
                      "infantry_brigade = { type = land max_strength = 100 default_organisation = 30 }\n"
                      "bomber = { type = air max_strength = 100 default_organisation = 50 range = 5000 }\n"
                      "scout = { type = air max_strength = 100 default_organisation = 50 range = 10 }\n");
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        DeclareWar(kGer, kFra);
    }

    void TearDown() override
    {
        m_units.clear();
        GetSubUnitDataBase().Reset();
        COrderWorldTest::TearDown();
    }

    static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }

    // An air group of fighters, or wings of the type, based where it
    // stands.
    CAir& Group(int country, int province, int wings = 1, const char* type = "fighter")
    {
        auto* air = new CAir();
        m_units.emplace_back(air);
        air->SetOwner(Tag(country));
        for (int wing = 0; wing < wings; ++wing)
            AddSubUnitOf(*air, Type(type));
        air->SetLocation(&Province(province));
        air->SetBase(Province(province).GetAirBase());
        air->SetFuel(CFixedPoint(100));
        return *air;
    }

    CArmy& Army(int country, int province, float strength)
    {
        auto* army = new CArmy();
        m_units.emplace_back(army);
        army->SetOwner(Tag(country));
        AddSubUnitOf(*army, Type("infantry_brigade")).SetStrength(CFixedPoint(strength));
        army->SetLocation(&Province(province));
        return *army;
    }

    // Gives the group the mission of the kind at home with the targets, as
    // the set-order command does; any hour, to the year's end.
    template <class TOrder = CAirOrder>
    TOrder& Mission(CUnit& unit, int type, int home, const std::vector<int>& targets)
    {
        auto* order = dynamic_cast<TOrder*>(CreateOrderByType(&unit, type, &Province(home)));
        EXPECT_NE(order, nullptr);
        order->SetEndDate(CKovDate(1936, 12, 31));
        for (int target : targets)
            order->AddTargetProvince(&Province(target));
        unit.SetOrder(order);
        return *order;
    }

    // Every country sees every province well.
    void WatchEverything()
    {
        for (int id = 1; id < kProvinceCount; ++id) {
            for (int country : {kGer, kFra})
                Province(id).SetIntelLevel(Tag(country), 9);
        }
    }

private:
    std::vector<std::unique_ptr<CUnit>> m_units;
};
