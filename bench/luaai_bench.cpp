// The AI scripts' costs on the sample world's first days: a call from the
// game into an empty minister function, country getters called from Lua,
// and one game day of every minister of the countries the AI runs, with the
// sample scripts. The goals are below 1 µs a call, 0.2 µs a getter and 10 ms
// a day; a getter whose result Lua must hold as an object of its own (a
// fixed-point value) takes the collector's time on top.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include <luabind/luabind.hpp>

#include "bench/loadedsampleworld.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/net/session.h"
#include "source/ai/kovai.h"
#include "source/ai/luaai.h"
#include "source/ai/ministers.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"

namespace
{

constexpr int kGettersPerCall = 1000;

// A new game on the sample world, whose Lua state holds the sample scripts.
class CAIScriptWorld
{
public:
    CAIScriptWorld()
    {
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    CHeadlessGame& GetGame() { return m_game; }
    CKovAI& GetAI(const char* tag) const
    {
        return *GetCurrentGameState().FindAI(CCountryDataBase::GetTag(tag).GetIndex());
    }

private:
    CLoadedSampleWorld m_world;
    CHeadlessGame m_game;
};

void BM_CallEmptyMinisterFunction(benchmark::State& state)
{
    CAIScriptWorld world;
    CAIForeignMinister& minister = *world.GetAI("GER").GetForeignMinister();
    lua_State* lua = GetAILuaState(minister.GetCountryTag());
    luaL_dostring(lua, "function EmptyMinister_Tick(minister) end");
    for (auto _ : state) {
        lua_getglobal(lua, "EmptyMinister_Tick");
        minister.PushToLua(lua);
        CallLuaProtected(lua, 1, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallEmptyMinisterFunction);

// A getter of a number, and one of a fixed-point value, which Lua receives
// as a new object of its own.
void RunCountryGetter(benchmark::State& state, const char* getter)
{
    CAIScriptWorld world;
    lua_State* lua = GetLuaState(0)->m_state;
    luabind::globals(lua)["germany"] = world.GetAI("GER").GetCountry();
    luaL_dostring(lua, (std::string("function ReadGetter() local d for i = 1, 1000 do d = germany:") + getter +
                        "() end return d end")
                           .c_str());
    for (auto _ : state) {
        lua_getglobal(lua, "ReadGetter");
        CallLuaProtected(lua, 0, 1);
        lua_pop(lua, 1);
    }
    state.SetItemsProcessed(state.iterations() * kGettersPerCall);
}

void BM_LuaCountryNumberGetter(benchmark::State& state)
{
    RunCountryGetter(state, "GetNumOfAllies");
}
BENCHMARK(BM_LuaCountryNumberGetter);

void BM_LuaCountryFixedPointGetter(benchmark::State& state)
{
    RunCountryGetter(state, "GetDissent");
}
BENCHMARK(BM_LuaCountryFixedPointGetter);

// A getter of the country's goods, which Lua receives as an object that
// refers to the game's. The thousand calls, at a load average of 12 to 15:
// 569 to 578 us while each was a new object with luabind's holder on the heap
// and a finaliser, 352 to 354 us with its holder inside it and none; at 20,
// 310 to 319 us so, 142 to 165 us as one object for the call, the goods
// being the country's own and lasting as the country does. A turn of the
// loop as callgrind counts it: 1,402 instructions through luabind's overload
// search, 1,315 through the direct entry.
void BM_LuaCountryReferenceGetter(benchmark::State& state)
{
    RunCountryGetter(state, "GetPool");
}
BENCHMARK(BM_LuaCountryReferenceGetter);

// A walk over every country, as the foreign minister's search for a trade
// partner makes one in each of its calls: each country is a new lasting
// object of the call, and the one it got when it is met again. Looking an
// object up and keeping a new one once rather than twice: medians of three,
// two runs of each side by side at a load average of 11, 10.5 and 11.7 us
// before, 9.2 and 9.6 us after; in the sample world's first 30 days as
// callgrind counts them, the lookups of the 70,822 lasting objects pushed
// took 25.5 million instructions before, 18.5 million after (the game's
// 1,839 and 1,831 million).
void BM_LuaWalkOverAllCountries(benchmark::State& state)
{
    CAIScriptWorld world;
    lua_State* lua = GetLuaState(0)->m_state;
    luaL_dostring(lua, "function WalkCountries() local n = 0 for round = 1, 2 do "
                       "for country in CCurrentGameState.GetCountries() do "
                       "n = n + country:GetNumberOfControlledProvinces() end end return n end");
    int provinces = 0;
    for (auto _ : state) {
        lua_getglobal(lua, "WalkCountries");
        CallLuaProtected(lua, 0, 1);
        provinces = static_cast<int>(lua_tonumber(lua, -1));
        lua_pop(lua, 1);
    }
    state.counters["provinces"] = provinces;
    state.SetItemsProcessed(state.iterations() * 2 * GetCurrentGameState().GetNumCountries());
}
BENCHMARK(BM_LuaWalkOverAllCountries);

// Each minister's tick, its Lua function included, once on a new day; what
// they post runs outside the measure. Three runs side by side at a load
// average of 10 to 11: 3.8 to 4.4 ms before, 3.6 ms after objects found their
// members through their class's table, a country's leaning was filled once
// and the politics minister read its sliders once; at a load average of 6 to
// 7, 2.4 to 2.7 ms before, 1.5 to 3.0 ms (median 1.7) once the binding also
// kept the dynamic types met unregistered and found its own tables through
// the words of the state's memory.
void BM_MinisterDayOfAllAICountries(benchmark::State& state)
{
    CAIScriptWorld world;
    CCurrentGameState& game = GetCurrentGameState();
    int ministers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CKovDate date = game.GetDate();
        date.AddHours(24);
        game.SetDate(date);
        ministers = 0;
        state.ResumeTiming();
        for (int index = 1; index < game.GetNumCountries(); ++index) {
            const CKovAI* ai = game.FindAI(index);
            for (const auto* node = ai ? ai->GetMinisters().GetHead() : nullptr; node; node = node->next) {
                node->value->Tick();
                ++ministers;
            }
        }
        state.PauseTiming();
        world.GetGame().GetGameSession().Update();
        state.ResumeTiming();
    }
    state.counters["ministers"] = ministers;
}
BENCHMARK(BM_MinisterDayOfAllAICountries)->Unit(benchmark::kMillisecond);

} // namespace
