// The map as the AI scripts read it on the sample world's first day: one
// step of an iterator over a province's 100 units, and the controller and
// infrastructure of every province.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <vector>

#include <luabind/luabind.hpp>

#include "bench/loadedsampleworld.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/unit.h"

namespace
{

// Two benchmarks time Lua functions that read the provinces of a new game. Each builds a
// CLuaMapWorld, which starts the game and defines both functions in a Lua state of its own, then
// finds the provinces through GetCurrentGameState(). One hands its province over as an argument in
// each call; the other stores a table of provinces in a Lua global once, before the timed loop.
constexpr int kUnitsInProvince = 100;

// A new game on the sample world and a Lua state with the API and the
// script functions below.
class CLuaMapWorld
{
public:
    CLuaMapWorld() : m_lua(NewLuaState())
    {
        m_game.StartNewGame();
        m_game.SetUp(1936);
        luaL_openlibs(m_lua);
        RegisterLuaAPI(m_lua);
        luaL_dostring(m_lua, "function CountUnits(province)\n"
                             "  local n = 0 for unit in province:GetUnits() do n = n + 1 end return n\n"
                             "end\n"
                             "function ReadProvinces()\n"
                             "  for i = 1, #provinces do\n"
                             "    local province = provinces[i]\n"
                             "    province:GetController() province:GetInfrastructure()\n"
                             "  end\n"
                             "end\n");
    }
    // Runs before the members are destroyed, so Lua's finalisers still find the game and the world
    // in place.
    ~CLuaMapWorld() { lua_close(m_lua); }
    // A copy would close the same Lua state a second time.
    CLuaMapWorld(const CLuaMapWorld&) = delete;
    CLuaMapWorld& operator=(const CLuaMapWorld&) = delete;

    lua_State* GetLua() const { return m_lua; }

    // Calls the script function with the argument.
    template <class T>
    void Call(const char* function, const T& argument) const
    {
        lua_getglobal(m_lua, function);
        luabind::object(m_lua, argument).push(m_lua);
        CallLuaProtected(m_lua, 1, 1);
        // Drops the one result, so the stack does not grow from call to call.
        lua_pop(m_lua, 1);
    }

private:
    CLoadedSampleWorld m_world;
    CHeadlessGame m_game;
    lua_State* m_lua;
};

void BM_LuaProvinceUnitIteratorStep(benchmark::State& state)
{
    const CLuaMapWorld world;
    CProvince* province = GetCurrentGameState().GetProvince(1);
    CList<CUnit*>& units = province->GetUnits();
    units.RemoveAll();
    // Owns the armies, since the province's list holds bare pointers.
    std::vector<std::unique_ptr<CArmy>> made;
    for (int count = 0; count < kUnitsInProvince; ++count) {
        made.push_back(std::make_unique<CArmy>());
        units.AddTail(made.back().get());
    }
    for (auto _ : state)
        world.Call("CountUnits", province);
    // Must come before made is destroyed, or the list would keep pointers to deleted armies.
    units.RemoveAll();
    state.SetItemsProcessed(state.iterations() * kUnitsInProvince);
}
BENCHMARK(BM_LuaProvinceUnitIteratorStep);

void BM_LuaControllerAndInfrastructureOfAllProvinces(benchmark::State& state)
{
    const CLuaMapWorld world;
    const CCurrentGameState& game = GetCurrentGameState();
    // Declared after world, so its reference into the Lua state is released before the state
    // closes.
    luabind::object provinces = luabind::newtable(world.GetLua());
    int count = 0;
    for (int id = 1; id < game.GetNumProvinces(); ++id) {
        // Ids without a province leave no gap, as ReadProvinces relies on #provinces: if id 2
        // gives null, id 3 is stored at index 2.
        if (CProvince* province = game.GetProvince(id))
            provinces[++count] = province;
    }
    luabind::globals(world.GetLua())["provinces"] = provinces;
    for (auto _ : state) {
        lua_getglobal(world.GetLua(), "ReadProvinces");
        CallLuaProtected(world.GetLua(), 0, 0);
    }
    state.counters["provinces"] = count;
}
BENCHMARK(BM_LuaControllerAndInfrastructureOfAllProvinces)->Unit(benchmark::kMicrosecond);

} // namespace
