# Thin wrapper over CMake so that the README's two commands stay short.
BUILD ?= build
JOBS ?= $(shell nproc)
# ON keeps only line tables of the debug information, as CI builds (.ci/run).
LINE_TABLES ?= OFF

.PHONY: deps configure build test run play five-years bench bench-smoke fuzz asan-configure asan asan-libraries asan-engine asan-driver clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_LINE_TABLES=$(LINE_TABLES) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A game year on the sample world, run by the AI without screens, with the
# scenario's dated commands; the driver says where it saved the game.
run: build
	@$(BUILD)/tools/gamedriver --declare-war HUN CZE 1936.2.1 --commands tools/scenarios/1936.txt game

# The five years of the sample game for ten seeds, checked against their
# goals: run by hand, it takes about an hour of processor time (README).
five-years: configure
	@cmake --build $(BUILD) -j $(JOBS) --target gamedriver
	@python3 tools/fiveyears.py --driver $(BUILD)/tools/gamedriver --jobs $(JOBS)

# The game in a window, started past the menus as the country COUNTRY (the
# first bookmark's first by default) of the sample game.
COUNTRY ?=
play: build
	@cd game && ../$(BUILD)/source/morvane -start $(COUNTRY)

# Run whole, the benchmark program runs each benchmark in a process of its
# own: some set up and tear down the game's global databases.
bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b || exit 1; done

# Every benchmark once, for as short a time as it can run: CI runs it after the
# tests, so that a benchmark that crashes fails the build. Without a display
# the window benchmarks report that and pass; a runtime folder of its own keeps
# a game running beside it from holding the one-instance lock. The generated
# worlds of 30,000 and 60,000 provinces are left out: making them takes one and
# two minutes, and the same benchmarks run on the smaller worlds; so are the
# generated game world's year and the load of its year's save, each of which
# plays that year for minutes: their week's variants run the same code.
SMOKE_FILTER := -/(30000|60000)(/|$$)|^BM_GeneratedWorld(GameYear|YearSaveLoad)(/|$$)
bench-smoke: build
	@runtime=$$(mktemp -d); status=0; for b in $(BUILD)/bench/bench_*; do \
	  XDG_RUNTIME_DIR=$$runtime $$b --benchmark_min_time=0.000001 '--benchmark_filter=$(SMOKE_FILTER)' >/dev/null \
	  || { status=1; break; }; done; \
	  rm -rf $$runtime; exit $$status

# The libFuzzer targets, built with clang++ and the sanitizers in their own tree.
fuzz: deps
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets

# The address and undefined-behaviour sanitizers in their own tree: the test
# suite but for the year-ahead saves (label "year", years of play that the
# two-year driver run covers) and that driver run, which end at the first
# report. asan-libraries runs only the engine's and the game library's tests;
# it also makes the sample's fonts and ground, which those tests draw with and
# which a checkout without a release build lacks. asan-engine runs the
# engine's tests alone, asan-driver the two-year driver run alone: CI runs
# both. Measured cold on two cores, the game library compiles in about 14
# minutes and the driver plays its two years in about 3; the game library's
# tests would add about 27 minutes of compiling and about an hour of cases,
# past CI's 90 minutes, so CI leaves them, the display and screen tests and the
# driver scripts to make asan, run by hand.
ASAN_BUILD := $(BUILD)-asan
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/leaksanitizer.supp
TWO_YEAR_RUN := $(SANITIZER_ENV) $(ASAN_BUILD)/tools/gamedriver --days 730 \
  --save "$(CURDIR)/$(ASAN_BUILD)/two years.brel" game

asan-configure: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=ON >/dev/null

asan: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -LE year
	@$(TWO_YEAR_RUN)

asan-libraries: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target test_morvanelib test_source \
	  samplefonts mapground
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -L 'engine|library'

asan-engine: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target test_morvanelib
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -L engine

asan-driver: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target gamedriver
	@$(TWO_YEAR_RUN)

clean:
	@rm -rf $(BUILD)
