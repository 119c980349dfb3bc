// The new-game preparation of all 150 countries of the generated world with
// the sample's relation script: one call of its hook for each ordered pair
// of countries with land (the counter gives how many). The goal is below
// 200 ms for 22,500 calls, 150 countries all with land.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <fstream>
#include <sstream>

#include "bench/countryworld.h"
#include "morvanelib/lua/luainterface.h"
#include "tests/support/fixturepath.h"

namespace
{

// The sample's hook, counting its calls.
void LoadRelationScript()
{
    std::ifstream file(FixturePath("/../../game/script/relations.lua"));
    std::stringstream text;
    text << file.rdbuf();
    CLuaState& lua = *GetLuaState(0);
    lua.RunString(text.str().c_str());
    lua.RunString("hook_calls = 0\n"
                  "local relation = AI_GenerateNonHistoricalRelation\n"
                  "function AI_GenerateNonHistoricalRelation(country, tag)\n"
                  "  hook_calls = hook_calls + 1\n"
                  "  return relation(country, tag)\n"
                  "end\n");
}

int HookCalls()
{
    lua_State* state = GetLuaState(0)->m_state;
    lua_getglobal(state, "hook_calls");
    const int calls = static_cast<int>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return calls;
}

void BM_AllCountriesPrepareNewGame(benchmark::State& state)
{
    GetCountryWorld();
    LoadRelationScript();
    CCurrentGameState& game = GetCurrentGameState();
    game.SetDate(CKovDate(1936, 1, 1));
    for (int index = 0; index < game.GetNumCountries(); ++index)
        game.GetCountryByIndex(index)->UpdateRelationLists();
    for (auto _ : state) {
        for (int index = 0; index < game.GetNumCountries(); ++index)
            game.GetCountryByIndex(index)->PrepareNewGame();
    }
    state.counters["hook_calls_per_pass"] = static_cast<double>(HookCalls()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AllCountriesPrepareNewGame)->Unit(benchmark::kMillisecond);

} // namespace
