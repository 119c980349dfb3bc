/*
 * Lets a test put unit agents into a hand-made situation and question them without their own
 * planning getting in the way. The fixture loads its own sub-unit types, rebuilds the countries on
 * top of them and only then creates the AI that Agent passes to each agent. Tests receive units
 * and agents as plain references, while the fixture owns both and deletes them in TearDown.
 * Whatever depends on something else goes first there: agents, AI, units, then types.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/economy/technologystatus.h"
#include "source/map/neighbours.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/units/unitworld.h"

// A unit agent whose lists a test fills; it plans nothing of its own.
class CTestUnitAgent : public CAIUnit
{
public:
    using CAIUnit::CAIUnit;

    // These two steps do nothing here, so neither of them can overwrite the lists a test has
    // filled or regroup its units.
    void RunPlanningCycle() override {}
    bool UpdateCommandStructure(bool) override { return true; }

    using CAIUnit::m_areaProvinces;
    using CAIUnit::m_atFront;
    using CAIUnit::m_facingProvinces;
    using CAIUnit::m_fleetTargets;
    using CAIUnit::m_landUnits;
    using CAIUnit::m_theatreId;
    using CAIUnit::m_transportWeightNeeded;
};

// The unit world with the fixed sub-unit types the agents know, every one
// buildable, countries GER, FRA, ITA, REB, BEL and SOV, and Germany's AI without
// a session: what its agents post goes nowhere.
class CAIUnitWorldTest : public CUnitWorldTest
{
protected:
    // The numbers match the places of BEL and SOV in the list ReloadCountries writes, so a change
    // of order there must be followed here.
    static constexpr int kBel = 5;
    static constexpr int kSov = 6;

    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        WriteGameFile("units/types.txt", kTypes);
        // Drops the types the base fixture may have loaded, so that the database holds just those
        // of the table below.
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        // Has to follow the loading of the types, because the countries work out their technology
        // from them, and to precede the AI, which is made for one of the new countries.
        ReloadCountries();
        m_ai = std::make_unique<CKovAI>("GER", kGer);
    }

    void TearDown() override
    {
        // The agents were made from the AI and the sub-units from the type definitions, so each
        // group is deleted before what it was built on.
        m_agents.clear();
        m_ai.reset();
        m_units.clear();
        GetSubUnitDataBase().Reset();
        CUnitWorldTest::TearDown();
    }

    // The result is dereferenced unchecked, so the key must be one of the types in the table
    // below.
    static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }

    // A count for every sub-unit type: those named, 0 for the others.
    static std::vector<int> CountsByType(const std::vector<std::pair<const char*, int>>& counts)
    {
        // The place in the result is the type's index in the database, not its place in the
        // argument. A type named twice keeps its last count; the two are not added.
        std::vector<int> all(GetSubUnitDataBase().GetCount(), 0);
        for (const auto& [type, count] : counts)
            all[Type(type).GetIndex()] = count;
        return all;
    }

    // A unit of the level of the country in the province, with full
    // sub-units of the types.
    template <typename TUnit = CArmy>
    TUnit& Make(int country, int province, const std::vector<const char*>& types, int level = kDivisionLevel)
    {
        // The fixture owns the unit from the next line on, and the reference stays good until
        // TearDown unless TakeUnit hands it over. The unit is not listed with its country here: a
        // test that needs that calls AddUnit, and takes the unit off the list again before it is
        // deleted.
        auto* unit = new TUnit();
        m_units.emplace_back(unit);
        unit->AssignNewID();
        unit->SetOwner(Tag(country));
        unit->SetLevel(level);
        for (const char* type : types)
            AddSubUnitOf(*unit, Type(type));
        unit->SetLocation(&Province(province));
        return *unit;
    }

    // Keeps the order given, and duplicates too.
    static CList<int> Ids(std::initializer_list<int> ids)
    {
        CList<int> list;
        for (int id : ids)
            list.AddTail(id);
        return list;
    }

    // The province's land neighbours, in adjacency order.
    std::vector<int> LandNeighbours(int id)
    {
        std::vector<int> found;
        ForEachNeighbour(Province(id), true, [&](const CProvince& neighbour) {
            // Sea provinces are passed over, so a coastal province can have fewer entries here
            // than neighbours, or none.
            if (neighbour.IsLand())
                found.push_back(neighbour.GetId());
        });
        return found;
    }

    // Returns 0 when there is no land neighbour, so a caller has to check for it before using the
    // result as a province.
    int FirstLandNeighbour(int id)
    {
        const std::vector<int> found = LandNeighbours(id);
        return found.empty() ? 0 : found.front();
    }

    // The unit, no longer the fixture's to delete: for a test that deletes
    // it as the game does.
    CUnit& TakeUnit(CUnit& unit)
    {
        // Looks the unit up by address. One that the fixture does not hold, or no longer holds, is
        // simply returned.
        const auto owned = std::find_if(m_units.begin(), m_units.end(),
                                        [&](const std::unique_ptr<CUnit>& held) { return held.get() == &unit; });
        if (owned != m_units.end()) {
            // The pointer must be released before its entry is erased, or erasing it would delete
            // the unit the caller is about to use.
            owned->release();
            m_units.erase(owned);
        }
        return unit;
    }

    CTestUnitAgent& Agent()
    {
        // Each call makes a new agent for the AI of that moment, so a test that wants another
        // country's agent replaces m_ai first. The list holds pointers, so references handed out
        // earlier stay valid when it grows.
        m_agents.push_back(std::make_unique<CTestUnitAgent>(*m_ai));
        return *m_agents.back();
    }

    // The countries again, so that their technology knows every type.
    void ReloadCountries()
    {
        WriteGameFile("common/countries.txt", "GER = { }\nFRA = { }\nITA = { }\nREB = { }\nBEL = { }\nSOV = { }\n");
        ShutdownCountryDataBase();
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        // The game state is given the newly loaded countries, as the earlier ones went with the
        // shutdown above.
        GetCurrentGameState().SetCountries(countries);
        for (CCountry* country : countries)
            country->GetTechnologyStatus().Recompute();
        // Every test therefore starts with Germany holding all provinces from Westmark to
        // Sandreach; the loop relies on their ids being consecutive.
        for (int id = kWestmark; id <= kSandreach; ++id)
            SetHolders(id, kGer, kGer);
    }

    std::unique_ptr<CKovAI> m_ai;

private:
    // Tests calculate with these numbers: a land brigade is full at strength 3, so 1.5 is half,
    // and the armoured brigade's transport weight of 30 pushes its invasion score below zero.
    // Changing a value here can shift expected results in the tests.
    static constexpr const char* kTypes =
        "infantry_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 combat_width = 1 "
        "maximum_speed = 4 transport_weight = 10 soft_attack = 2 hard_attack = 0.3 defensiveness = 4 toughness = 3 }\n"
        "armor_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 0.2 combat_width = 1 "
        "maximum_speed = 6 transport_weight = 30 soft_attack = 4 hard_attack = 4 defensiveness = 3 toughness = 6 }\n"
        "motorized_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 0.8 "
        "combat_width = 1 maximum_speed = 8 transport_weight = 20 soft_attack = 2 }\n"
        "bergsjaeger_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 "
        "combat_width = 1 maximum_speed = 4 transport_weight = 10 soft_attack = 2 }\n"
        "marine_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 combat_width = 1 "
        "maximum_speed = 4 transport_weight = 10 soft_attack = 2 }\n"
        "militia_brigade = { type = land max_strength = 3 default_organisation = 20 softness = 1 combat_width = 1 "
        "maximum_speed = 4 transport_weight = 10 soft_attack = 1 }\n"
        "garrison_brigade = { type = land max_strength = 3 default_organisation = 20 softness = 1 "
        "combat_width = 1 maximum_speed = 2 transport_weight = 10 soft_attack = 1 }\n"
        "paratrooper_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 "
        "combat_width = 1 maximum_speed = 4 transport_weight = 5 soft_attack = 2 can_paradrop = yes }\n"
        "signals_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 "
        "combat_width = 1 maximum_speed = 4 transport_weight = 10 radio_strength = 1 }\n"
        "tactical_bomber = { type = air max_strength = 100 default_organisation = 30 }\n"
        "interceptor = { type = air max_strength = 100 default_organisation = 30 }\n"
        "destroyer = { type = naval max_strength = 100 default_organisation = 30 }\n";

    // Armies and fleets share this list and are deleted through their common base.
    std::vector<std::unique_ptr<CUnit>> m_units;
    std::vector<std::unique_ptr<CTestUnitAgent>> m_agents;
};
