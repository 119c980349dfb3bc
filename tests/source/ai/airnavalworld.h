#pragma once

#include "tests/source/ai/aiunitworld.h"

// The unit agents' world with every kind of air wing and ship the air and
// naval planners tell apart.
class CAirNavalWorldTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        WriteGameFile("units/wings.txt", kWingTypes);
        LoadSubUnitDatabase();
    }

    // An air group or fleet of the country in the province, of the types in
    // their order.
    template <typename TUnit>
    TUnit& MakeGroup(int province, const std::vector<const char*>& types)
    {
        return Make<TUnit>(kGer, province, types, std::is_same_v<TUnit, CNavy> ? 5 : 6);
    }

private:
    static constexpr const char* kWingTypes =
        "strategic_bomber = { type = air max_strength = 100 default_organisation = 30 strategic_attack = 10 }\n"
        "cas = { type = air max_strength = 100 default_organisation = 30 }\n"
        "cag = { type = air max_strength = 100 default_organisation = 30 is_cag = yes }\n"
        "naval_bomber = { type = air max_strength = 100 default_organisation = 30 }\n"
        "transport_plane = { type = air max_strength = 100 default_organisation = 30 }\n"
        "multi_role = { type = air max_strength = 100 default_organisation = 30 }\n"
        "carrier = { type = naval max_strength = 100 default_organisation = 30 carrier_size = 2 }\n"
        "battleship = { type = naval max_strength = 100 default_organisation = 30 capital = yes }\n"
        "transport_ship = { type = naval max_strength = 100 default_organisation = 30 transport = yes }\n"
        "submarine = { type = naval max_strength = 100 default_organisation = 30 is_sub = yes }\n";
};
