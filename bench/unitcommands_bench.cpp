// Plan, organisation, hierarchy and leader commands over the generated world
// of 10,000 provinces (bench/countryworld.h): 10,000 commands, each through
// its binary form, IsValid and Execute, on divisions of the countries' land.
// Goal: under 50 ms on one core.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "source/units/organisationcommands.h"
#include "source/units/plancommands.h"
#include "source/units/unit.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kCommands = 10000;
constexpr int kDivisions = 2500;

class CCommandWorld
{
public:
    CCommandWorld()
    {
        // Called for its effect: the generated world must stand before the game state is read.
        GetCountryWorld();
        const CGameState& state = GetCurrentGameState();
        // Places one division per owned land province, from id 1 upwards, and stops at 2,500 or
        // when the provinces run out.
        for (int id = 1; id < state.GetNumProvinces() && static_cast<int>(m_units.size()) < kDivisions; ++id) {
            CProvince* province = state.GetProvince(id);
            if (province && province->IsLand() && !province->GetOwner().IsNull())
                PlaceDivision(*province);
        }
        m_leader.AssignNewId();
        m_leader.SetRank(2);
    }

    // Runs at program exit, as the world is a function static. The units go before m_brigade, the
    // definition their brigades were made from.
    ~CCommandWorld()
    {
        for (CUnit* unit : m_units)
            GetCurrentGameState().DeleteUnit(unit);
    }

    // Must be asked before MakeCommand, which would index past the end of m_units if too few
    // provinces had taken a division.
    bool IsReady() const { return static_cast<int>(m_units.size()) == kDivisions; }

    // The command of the index, of four kinds in turn.
    std::unique_ptr<CCommand> MakeCommand(int index)
    {
        // Each division gets four commands, all of one kind because 2,500 is a multiple of 4: unit
        // 0 gets indices 0, 2500, 5000 and 7500, all 0 modulo 4.
        CUnit& unit = *m_units[index % kDivisions];
        switch (index % 4) {
        case 0:
            return std::make_unique<CTogglePlanObjectiveCommand>(unit, unit.GetLocation());
        case 1:
            // Unit 1 is named Division 1, 2501, 5001 and 7501 in turn, so each rename brings a
            // different name, even when the next iteration starts over.
            return std::make_unique<CRenameUnitCommand>(unit, "Division " + CString::FromInt(index));
        case 2:
            return std::make_unique<CSetCommandLevel>(unit, 4);
        default:
            // The flag alternates: index 3 gives true, 7 gives false, 11 true again.
            return std::make_unique<CPromoteLeaderCommand>(m_leader, index % 8 == 3);
        }
    }

private:
    void PlaceDivision(CProvince& province)
    {
        auto* division = new CArmy();
        division->SetOwner(province.GetOwner());
        AddSubUnitOf(*division, m_brigade);
        division->SetLocation(&province);
        province.GetOwner().GetCountry()->AddUnit(division);
        RegisterUnitIdentity(*division);
        m_units.push_back(division);
    }

    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
    std::vector<CUnit*> m_units;
    CLeader m_leader;
};

CCommandWorld& GetCommandWorld()
{
    static CCommandWorld world;
    return world;
}

void BM_UnitCommandsThroughTheStream(benchmark::State& state)
{
    CCommandWorld& world = GetCommandWorld();
    if (!world.IsReady()) {
        state.SkipWithError("the world has no land for the divisions");
        return;
    }
    // Made once outside the timed loop, so building the commands is not measured.
    std::vector<std::unique_ptr<CCommand>> commands;
    for (int index = 0; index < kCommands; ++index)
        commands.push_back(world.MakeCommand(index));
    for (auto _ : state) {
        for (const auto& command : commands) {
            // The clone is filled from the written bytes, and it alone is checked and executed;
            // the original stays a source for the next iteration.
            std::unique_ptr<CCommand> received = command->Clone(CString());
            ReadBlockBytes(*received, WriteNamedBlock("command", *command, true), true);
            if (received->IsValid())
                received->Execute();
        }
    }
}
BENCHMARK(BM_UnitCommandsThroughTheStream)->Unit(benchmark::kMillisecond);

} // namespace
