#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/generatedgamefolder.h"
#include "bench/loadedsampleworld.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/textlexer.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"

namespace
{

constexpr int kYearDays = 365;
// The span that bench-smoke plays in a year's stead.
constexpr int kWeekDays = 7;
// The generated world of the size of a full game of the period.
constexpr int kGeneratedProvinces = 10000;
constexpr int kGeneratedCountries = 150;

// A new game on the loaded world set up as the game driver sets one up.
std::unique_ptr<CHeadlessGame> StartGame()
{
    auto game = std::make_unique<CHeadlessGame>();
    game->StartNewGame();
    game->SetUp(1936);
    return game;
}

CKovDate DaysOn(const CHeadlessGame& game, int days)
{
    CKovDate end = game.GetState().GetDate();
    end.AddDays(days);
    return end;
}

// Spans of game days of the loaded world run by the AI, as the game driver
// runs them; the game's start is not timed.
void PlayDays(benchmark::State& state, int days)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CHeadlessGame> game = StartGame();
        const CKovDate end = DaysOn(*game, days);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game->RunUntil(end));
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_days_per_s"] =
        benchmark::Counter(static_cast<double>(days) * state.iterations(), benchmark::Counter::kIsRate);
}

// Goal: 500 game days a second; one core at load averages of 1 to 4 plays
// 28 to 38, a third of the time in the Lua ministers (the foreign minister's
// walks over all countries the most) and a sixth in the unit agents. At a
// load average of 17 to 19 it played 33 to 35 before the unit agents found
// their units in their country AI's table, 31 to 40 after: within the noise.
// Six runs side by side at a load average of 15 to 19: 32 to 46 (median 37)
// before, 40 to 46 (median 43) once a sub-unit's name search kept its start
// through a name handed from a finished item to its unit (213,049 names
// rendered in the year before, 8,011 after) and the game's objects, tags
// and fixed-point values went to Lua without finalisers or heap holders.
// Six runs side by side at a load average of 8 to 12: 6.7 to 9.7 s (median
// 8.4 s, 44 game days a second) before, 5.7 to 9.5 s (median 8.0 s, 46)
// after the Lua objects found their members through their class's table
// rather than a call into luabind, their classes and dynamic types in one
// C++ table of the state, a country's leaning was filled once and the
// politics minister read its sliders once. The machine's load swamps that;
// the instructions of the first 30 days as callgrind counts them do not:
// 2,159 million before, 1,993 million after (the ministers' 754 and 588).
// The dynamic types met unregistered kept with the id luabind gave them, and
// the binding's tables found through the words of the state's memory rather
// than the registry: 1,927 million (the ministers' 521); six runs side by
// side at a load average of 7 to 9, 6.2 to 8.6 s (median 7.4 s, 50 game days
// a second) before all of this, 4.6 to 7.3 s (median 5.3 s, 68) after.
// An offline command's packet then was read once for the game's session and
// the application's rather than once for each, a date's text written into
// one buffer and its plain digits read without the number scanner, and a
// lasting Lua object looked up once: the first 30 days took 1,883 million
// instructions before, 1,831 million after (posting the 4,083 commands of
// those days 98 and 56 million of them). Three runs of each taken in turn
// at a load average of 9 to 10, which slowed both: 11.3 to 13.4 s of
// processor time before, 10.5 to 12.3 s after.
// The members scripts call most (a fixed-point value, a country's tag,
// income, stock and sliders, a trade route's ends and amounts) then took a
// direct entry in front of luabind's overload search: 1,871 million
// instructions before, 1,842 million after (CFixedPoint:Get 320 a call
// before, 214 after, 148 of them luabind's check of the object). Three runs
// of each taken in turn at a load average of 19 to 21: 10.8 to 12.0 s
// before, 10.9 to 11.3 s after, within the noise. Tried and dropped: a
// collector's pause of 1000 rather than Lua's 200 (15 million fewer), and
// knowing the glue's own objects by their metatable (171 instructions a
// look, more than luabind's 148).
// A block of Lua's memory taken from its free list then fetched the next of
// its size ahead, the collector's sweep having left them cold: of the
// year's samples (perf, two runs of each in turn at a load average of 13 to
// 15) the taking held 6.1 and 6.7 % before, 2.2 and 2.3 % after; the
// sweep's own walk 6.5 and 7.8 % before, 7.1 and 6.3 % after. Instructions
// as before.
// The scripts then asked the engine less for the same answers: a
// resource's spare left out the shortfall test that an income covering the
// use always passes, the politics minister compared its production sliders
// with the shares it had just read and walked no law group for a leaning
// without laws, the trade partner's test fetched its country and relation
// once, and a candidate technology's folder was fetched once. The first 30
// days took 1,827 million instructions before, 1,775 million after (the
// ministers' 703 and 650). Three runs of each taken in turn at a load
// average of 18 to 20: 17.0 to 20.0 s (median 19.9 s) before, 18.0 to
// 18.5 s (median 18.1 s) after, within the noise.
// A game object's holder then answered a call for its own class without
// luabind's cast, and a tag's letters and its comparison took direct
// entries: the first 30 days took 1,741 million instructions before, 1,730
// million after (the ministers' 650 and 639). The scripts' resource tests
// then read each of a country's figures once, and the politics minister
// took the supplies slider from the shares it had read: 1,724 million (the
// ministers' 633).
void BM_SampleWorldGameYear(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    PlayDays(state, kYearDays);
}
BENCHMARK(BM_SampleWorldGameYear)->Unit(benchmark::kMillisecond);

// The generated world of 10,000 provinces and 150 countries with its
// divisions (minutes a year: bench-smoke plays its week instead). Goal: a
// year under 20 s; one core at a load average of 1 plays its first 30 days
// in 25 to 27 s with the load, a sixth of the time in the Lua ministers and
// as much in the unit agents. Their hourly sorting no longer walks all of a
// country's units for each agent and asks for its units ahead: in a 60-day
// run at a load average of 15 to 20, CAIUnit::SortUnits with the walk's
// GetControllingAIUnit took 650 samples of 2 ms before, 390 after. What is
// left waits on memory: each unit's province and the nine lists freed and
// made again every hour (EmptyUnitLists, 570 to 720 samples). The week at
// a load average of 17 to 19: 3.5 to 4.4 s before, 3.2 to 4.4 s after.
// The hourly walks over a country's units (its totals, its empty armies,
// its AI's destinations) then chased the unit list's nodes; walking the
// country's unit array instead, in perf samples of the week at a load
// average of 17 to 18: CKovAI::RefreshUnitDestinations 2.5 % before, 0.7 %
// after, CCountry::RemoveEmptyAIArmies 1.9 % and 0.4 %, UpdateUnitTotals
// 1.5 % and 1.8 % (it waits on the brigades); the week 4.45 s and 4.49 s,
// the year, two runs side by side at a load average of 13 to 20, 203 and
// 217 s before, 225 and 200 s after: all within the noise.
// Every division's hourly organisation and every province's hourly mud read
// three infrastructure totals of the province, which lie apart from it;
// the province now keeps the infrastructure each time its totals change. By
// the year's profile those reads were 9 % of it (CModifier::GetValue 7.4 %,
// the prefetch of the totals 2 %). Side by side at a load average of 12 to
// 22, the year took 175 s before, 153 s after; the week, three runs of each
// taken in turn at a load average of 17 to 19, 4.0 to 4.4 s of processor
// time before, 3.5 to 3.8 s after. The modifier totals' sources then went
// to an array whose room a clear keeps (countrysteps_bench.cpp): the week,
// three runs of each in turn at a load average of 9, 3.9 to 4.0 s before,
// 3.1 to 3.7 s after; the year, three runs side by side at a load average
// of 9 to 13, 181 s on main, 154 s with the kept infrastructure, 156 s with
// both: the sources' array is within the year's noise.
// A 90-day profile then was flat (no cost above 4 %, none growing with
// units x provinces); three cuts: the unit agents' nine lists keep their
// nodes, the brigades' organisation reads their headquarters' share once per
// division, and the planners find a land neighbour by its adjacency entry.
// Instructions of the week as callgrind counts them: 6,844 million before,
// 6,525 million after (CAIUnit::SortUnits 260 -> 89, the deployment's
// HoldFront 504 -> 366, CUnit::RegainOrganisation 244 -> 233). The year,
// one run of each side by side at a load average of 12 to 19: 181 s
// before, 167 s after; the week, two runs of each in turn at a load average
// of 17 to 20, 3.5 and 3.4 s before, 3.5 and 4.0 s after: within the noise.
// By the year's profile then (perf, 500 samples a second) the strategy's
// evaluation led (CAIStrategy::Rebuild 4.1 %, the conquest scores' walk
// over every province), then the unit agents' sorting (3.5 %), the national
// modifiers' sums (CModifier::AddSource 3.4 %) and the hourly unit totals
// (3.0 %); the provinces' hourly weather about 5 %. Four cuts: the weather
// constants read inline, the billboard limits' defines found once and the
// billboard kinds told apart by address; a unit joining a battle walks the
// province's list rather than a copy; the conquest scores ask for war once
// per owner; the game state's province and country look-ups inline.
// Instructions of the week's play as callgrind counts them: 6,499 million
// before, 5,746 million after (the provinces' hourly steps 1,401 -> 1,020,
// the strategy's evaluations 389 -> 298). The week, three runs of each in
// turn at a load average of 10 to 11: 2.9, 3.0 and 3.4 s of processor time
// before, 2.2, 2.6 and 3.1 s after; the year, one run of each side by side
// at a load average of 9 to 11, 148 s before, 140 s after.
// Each country then kept the sum of its controlled provinces' modifier
// totals until one of them or its list changes, rather than adding every
// province's totals three times a day. Instructions of the week's play as
// callgrind counts them: 5,748 million before, 5,704 million after (the
// national modifiers 145 -> 91, the provinces' rebuilds, which mark the
// sums, 222 -> 230). The week, two runs of each in turn at a load average
// of 17 to 20: 3.5 and 3.6 s of processor time before, 3.6 and 3.6 s
// after; the year, one run of each side by side at a load average of 13
// falling to 9, 148 s before, 141 s after: within the noise.
// The country AI's hourly pass over its units for strays and loose units
// then walked the unit array, asking ahead for the lines of each unit's
// parent, level and agent, rather than chasing the list's nodes: of the
// week's samples (perf, three runs of each in turn at a load average of 20
// to 22) CKovAI::PrepareTheatreAgents took 1.25, 1.33 and 1.27 % before,
// 0.16, 0.16 and 0.18 % after; the week 4.1 to 4.7 s before, 4.2 to 5.5 s
// after, within that load's noise.
// A country then summed its units' sub-units, officers needed and active
// brigades again only when a sub-unit had come, gone or changed its
// definition or reserve flag, or its mobilisation had changed, and a
// sub-unit kept its type's default organisation and morale for the hourly
// regain. In perf samples of the week (two runs of each in turn at a load
// average of 6 to 9): CCountry::UpdateUnitTotals 2.3 and 2.4 % before, 0.1 %
// after (the walk itself 0.03 and 0.05 %), but the brigades it had
// brought into the cache now wait in the regain:
// CSubUnit::RegainOrganisation, CUnit::RegainOrganisation and
// GetMaxOrganisationWith 3.2 and 4.0 % before, 5.1 and 5.3 % after, so the
// four together 5.6 and 6.4 % before, 5.1 and 5.4 % after. Instructions of
// the week's play as callgrind counts them: 7,660 million before, 7,624
// million after (the unit totals 35 -> 0). The week, six runs of each in
// turn at a load average of 6 to 8: 1.96 to 2.84 s before, 1.86 to 2.95 s
// after: within the noise.
// A country that is not militarist then scored for conquest only its cores
// and its enemies' provinces, merged in ascending id, and every evaluation
// took the own provinces and cores from the country's lists rather than
// from every province's owner and core list: 853,227 provinces scored in
// the week in place of about 1.5 million (most generated countries are
// militarists, who still weigh every province). Instructions of the week's
// play as callgrind counts them: CAIStrategy::Rebuild 298 -> 281 million.
// Every province then kept its local clock's lead on the west edge and its
// day's length in each month, from its unit position and latitude, rather
// than working them out from the template and the map every hour for its
// night: the provinces' hourly steps 1,020 -> 846 million instructions
// (CProvince::IsNightAtTime took 218 million of them before). The week's
// play, both cuts: 7,451 million before, 7,255 million after.
// A militarist then weighed only the provinces whose score can be above 0:
// its cores and own provinces, those next to its own land (found from its
// provinces' adjacency entries, which the map makes at both ends) and those
// of areas next to its control, each area asked once. Instructions of the
// week's play as callgrind counts them: 7,261 million before, 7,120 million
// after (the conquest scores 204 -> 18 million, CAIStrategy::Rebuild 281 ->
// 144). The deployment's filling then asked each division's province once
// a run whether an enemy holds a neighbour, rather than once for every
// target the division might fill: 7,120 million before, 7,057 million after
// (CDeploymentRun::ChooseFiller 138 -> 87, PlanDeployment 306 -> 257).
void PlayGeneratedWorld(benchmark::State& state, int days)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    PlayDays(state, days);
}

void BM_GeneratedWorldGameYear(benchmark::State& state)
{
    PlayGeneratedWorld(state, kYearDays);
}
BENCHMARK(BM_GeneratedWorldGameYear)->Unit(benchmark::kSecond)->Iterations(1);

void BM_GeneratedWorldGameWeek(benchmark::State& state)
{
    PlayGeneratedWorld(state, kWeekDays);
}
BENCHMARK(BM_GeneratedWorldGameWeek)->Unit(benchmark::kSecond)->Iterations(1);

// The game of the loaded world saved after the days of play.
CString SaveDaysOn(int days, const char* path)
{
    std::unique_ptr<CHeadlessGame> game = StartGame();
    game->RunUntil(DaysOn(*game, days));
    WriteSaveGame(game->GetState(), path);
    return path;
}

// The load of the generated world's game saved after the days, which are
// played once in the process, untimed, before the first run.
void LoadGeneratedWorldSave(benchmark::State& state, const CString& path)
{
    std::unique_ptr<CHeadlessGame> game = StartGame();
    for (auto _ : state) {
        if (!GetCurrentGameState().LoadSaveFile(path)) {
            state.SkipWithError("the save does not load");
            break;
        }
    }
}

// A year's save (minutes to play: bench-smoke loads a week's instead). Goal:
// under 100 ms; one core of a busy machine loads it in 230 to 350 ms, and
// the week's in 195 to 330 ms: two fifths in the check (its read 27 %, making
// the scratch copies 5 % and deleting them 9.5 %), as much in the second
// read, a fifth in resetting the running game (its units the most).
// Provinces reset once, the check's sub-units left unbuilt and a sub-unit's
// technology list kept: by the week's profile the reset's provinces 4.6 ->
// 3.0 % of the load, the sub-units' rebuild 3.3 -> 1.5 %; side by side at
// load 15-17 the year's median stayed at 354 ms (8 runs each, 255-405
// before, 337-427 after, with arrays then doubling): within the machine's
// noise. Arrays growing by half, as the containers' rules ask, are about 5 %
// of the load; allocation is still about a sixth.
// Reading the save once would have to put the running game back when the
// save proves faulty: writing the generated week's game into memory takes
// 55 ms, less than the check (about 44 % of the load), but the running game
// holds more than its save (a scenario's history not yet handed over, the AI
// and derived state of a game in play), and the single read with the reset
// alone is still about 56 % of today's load, so the check stays. Scratch
// provinces without intel levels, a country's used names dropped before its
// units, the spy lists read as numbers and the intel levels filled whole: by
// the week's profile the scratch intel levels 1.2 -> 0.1 %, the units' name
// searches 1.9 -> 0.7 %, the spy lists 5.3 -> 3.5 %, the intel resets 0.9 ->
// 0.3 %. Side by side at load 9 to 20, medians of 8 to 10 runs: the year 248
// and 320 ms before, 258 and 305 ms after; the week 196 and 253 ms before,
// 187 and 192 ms after: within the machine's noise.
// Both reads cut the same text into the same 2.2 million tokens: by
// callgrind, the year's load takes 1,526 million instructions, the check's
// read 582 million and the load's 703 million, 244 million of each the
// lexing. Replaying in the load's read the tokens the check had cut, each
// kept by its place in the save (eight bytes a token), took as much as it
// saved: 121 million to record, 118 million to replay; side by side at a
// load average of 8 to 10, the week's load took 2 to 5 % less processor
// time (medians of 5 and 10 runs), the scratch provinces' buildings in one
// block included: too little for a second path through every save, so
// the text is lexed twice. The scratch provinces' building arrays sized
// once: 1,526 -> 1,514 million instructions a load; side by side at a load
// average of 17, medians of 8 runs of the week, 292 ms of processor time
// before, 283 ms after: within the noise.
// The lexer then looked a short word up from the vector it had stored it
// from, counted line feeds only when the line was asked or a block done, and
// gathered a window's masks in locals (BM_GeneratedWorldWeekSaveLex): by
// callgrind, lexing the year's save took 238 million instructions a read
// before (107 a token of its 2.23 million), 202 million after (90); the
// week's load 1,294 million before, 1,240 million after, its lexing 406 and
// 353. Side by side in turn at a load average of 10 falling to 7, medians of
// 4 runs of the week: 284, 250 and 280 ms of processor time before, 234,
// 250 and 252 ms after.
// A technology's level entry, the spies' dates and the ministers' ids then
// were read from the block's tokens rather than a list of texts made first,
// and a province's buildings made in one block rather than one by one: by
// callgrind, the week's load 1,194 million instructions before, 1,149 after
// the tokens, 1,112 after the buildings too; the year's load 1,410 and
// 1,327 million. Side by side in turn at a load average of 12 falling to 9,
// medians of 4 runs of the week: 205 and 204 ms of processor time before,
// 172 and 192 ms after.
// The lexer then left a memory file's last block uncounted until its line
// is asked, and the country tags' buckets became arrays: by callgrind, the
// week's load 1,158 million instructions before, 1,143 million after (the
// lookups' count unchanged, their share of the samples 2.25 -> 1.30 %).
// Side by side in turn at a load average of 12 to 16, four processes of
// each with 6 runs: fastest 170, 158, 180 and 171 ms before the buckets,
// 187, 156, 225 and 227 ms after: the machine's noise.
// The load then left out what it made only to throw away: the check's
// scratch countries build no historical models (a sub-unit only checked
// applies none), a province's saved intel levels are set in place, the spy
// lists and a building's two values go where they belong as they are read
// rather than through arrays, a sub-unit's type and technologies, a
// country's research and the dates and tags are looked up from the token's
// text, names are moved in, the country block's tables of values and
// blocks are passed over at once for the keys of none, an assigned list
// keeps its nodes (a sub-unit's technologies) and so do a country's
// province lists and a province's cores through the reset that the read
// fills again. By callgrind, the week's load 1,101 million instructions
// before, 979 million after (the lexing unchanged at 339 million); by
// heaptrack, 697,000 allocations before, 463,000 after. Side by side in turn
// at a load average of 7, medians of 5 runs of the week: 364 ms before,
// 328 ms after. The fstatat calls of the benchmark's profiles come from
// starting the game for each repetition, not from the load.
// A sub-unit only checked then took its type from the database as it is,
// rather than a copy of it made into a default type of its own, and a
// country's relation keys were looked up as tags from the token's text: by
// callgrind, the week's load 1,031 million instructions before, 1,012
// million after; by heaptrack, 461,000 allocations before, 431,000 after.
// Side by side in turn at a load average of 28, medians of 5 runs of the
// week: 363 ms of processor time before, 378 ms after: the machine's noise.
void BM_GeneratedWorldYearSaveLoad(benchmark::State& state)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    static const CString path = SaveDaysOn(kYearDays, "save games/bench year.brel");
    LoadGeneratedWorldSave(state, path);
}
BENCHMARK(BM_GeneratedWorldYearSaveLoad)->Unit(benchmark::kMillisecond);

void BM_GeneratedWorldWeekSaveLoad(benchmark::State& state)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    static const CString path = SaveDaysOn(kWeekDays, "save games/bench week.brel");
    LoadGeneratedWorldSave(state, path);
}
BENCHMARK(BM_GeneratedWorldWeekSaveLoad)->Unit(benchmark::kMillisecond);

// The lexing alone of the week's save, as each of a load's two reads cuts
// it: the save read whole into memory, its 1.85 million tokens counted.
// Side by side at a load average of 22 falling to 12, medians of 5 runs:
// 23.3 and 23.0 ms of processor time before the short words' lookup from
// their vector, the line feeds counted when asked and the window's masks in
// locals, 21.6 and 21.6 ms after; BM_LexSaveGameMemory 67.1 and 66.9 ms
// before, 58.9 and 61.2 ms after. The last block of a stream that keeps
// its blocks (a memory file) then had its line feeds counted only when the
// line is asked, which a sound save's reading never does: by callgrind, a
// week's load 1,158 million instructions before, 1,143 million after. Side
// by side in turn at a load average of 16 falling to 10, medians of 5 runs:
// 20.4 and 20.4 ms of processor time before, 19.2 and 18.5 ms after.
void BM_GeneratedWorldWeekSaveLex(benchmark::State& state)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    static const CString path = SaveDaysOn(kWeekDays, "save games/bench week.brel");
    CByteBuffer content;
    CDiscFile(path, 1, false).ReadIntoBuffer(content);
    int tokens = 0;
    for (auto _ : state) {
        CTextLexer lexer(new CMemoryFile(&content, false, 1));
        tokens = 0;
        while (lexer.NextToken())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(content.GetSize()));
    state.counters["tokens"] = tokens;
}
BENCHMARK(BM_GeneratedWorldWeekSaveLex)->Unit(benchmark::kMillisecond);

// The load of the week's save into a game that has played a day, whose AI
// and its agents the load deletes; the day is not timed. One core of a busy
// machine: 370 ms (230 ms on a quiet one), the AI's part 3 %; 600 ms while
// each agent that left walked the whole event lists.
void BM_GeneratedWorldWeekSaveLoadInRunningGame(benchmark::State& state)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    static const CString path = SaveDaysOn(kWeekDays, "save games/bench week.brel");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CHeadlessGame> game = StartGame();
        game->RunUntil(DaysOn(*game, 1));
        state.ResumeTiming();
        if (!GetCurrentGameState().LoadSaveFile(path)) {
            state.SkipWithError("the save does not load");
            break;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GeneratedWorldWeekSaveLoadInRunningGame)->Unit(benchmark::kMillisecond);

} // namespace
