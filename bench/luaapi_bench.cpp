// The Lua interface as the AI scripts use it: a getter called from Lua, a
// tag returned by value, a fixed-point addition in Lua, small tables made and dropped, and a call from the game into a Lua function
// that takes a country tag. Each reports the time per call.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include <luabind/luabind.hpp>

#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
#include "source/country/countrytag.h"

namespace
{

constexpr int kCallsPerRun = 1000;

lua_State* MakeState()
{
    lua_State* state = NewLuaState();
    luaL_openlibs(state);
    RegisterLuaAPI(state);
    luaL_dostring(state, "function GetIndices(tag) local n = 0 for i = 1, 1000 do n = tag:GetIndex() end return n end\n"
                         "function AddFixedPoints(a, b) for i = 1, 1000 do a = a + b end return a end\n"
                         "function TakeTag(tag) return tag end\n"
                         "function GetTags(name) local tag for i = 1, 1000 do tag = CCountryDataBase.GetTag(name) end return tag end\n"
                         "function MakeTables() local n = 0 for i = 1, 1000 do local t = { i, { i } } n = n + #t end return n end\n"
                         "function ReadFixedPoints(x) local n = 0 for i = 1, 1000 do n = n + x:Get() end return n end\n");
    return state;
}

void RunLoop(benchmark::State& state, const char* function, const char* arguments)
{
    lua_State* lua = MakeState();
    luaL_dostring(lua, (std::string("loop = function() return ") + function + "(" + arguments + ") end").c_str());
    for (auto _ : state) {
        lua_getglobal(lua, "loop");
        CallLuaProtected(lua, 0, 1);
        lua_pop(lua, 1);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
    lua_close(lua);
}

void BM_LuaTagGetter(benchmark::State& state)
{
    RunLoop(state, "GetIndices", "CNullTag()");
}
BENCHMARK(BM_LuaTagGetter);

// A tag that a bound function returns by value: a new object holding a copy
// each time. At a load average of 17: 502 to 506 us the thousand calls while
// the copy lay on the heap behind a finaliser, 272 to 278 us held in place.
void BM_LuaTagResult(benchmark::State& state)
{
    RunLoop(state, "GetTags", "'GER'");
}
BENCHMARK(BM_LuaTagResult);

void BM_LuaFixedPointAddition(benchmark::State& state)
{
    RunLoop(state, "AddFixedPoints", "CFixedPoint(1), CFixedPoint(0.5)");
}
BENCHMARK(BM_LuaFixedPointAddition);

// The value of a fixed-point number, the call the scripts make most. Three
// runs of each taken in turn at a load average of 23: 114 to 124 us the
// thousand calls through luabind's overload search, 100 to 109 us through
// the direct entry; as callgrind counts a turn of the loop, 1,055
// instructions before, 964 after.
void BM_LuaFixedPointValue(benchmark::State& state)
{
    RunLoop(state, "ReadFixedPoints", "CFixedPoint(0.5)");
}
BENCHMARK(BM_LuaFixedPointValue);

// Small tables made and collected, as the scripts make them in every call.
void BM_LuaSmallTables(benchmark::State& state)
{
    RunLoop(state, "MakeTables", "");
}
BENCHMARK(BM_LuaSmallTables);

void BM_CallLuaFunctionWithTag(benchmark::State& state)
{
    lua_State* lua = MakeState();
    const CCountryTag tag("GER", 1);
    for (auto _ : state) {
        lua_getglobal(lua, "TakeTag");
        luabind::object(lua, tag).push(lua);
        CallLuaProtected(lua, 1, 1);
        lua_pop(lua, 1);
    }
    state.SetItemsProcessed(state.iterations());
    lua_close(lua);
}
BENCHMARK(BM_CallLuaFunctionWithTag);

} // namespace
