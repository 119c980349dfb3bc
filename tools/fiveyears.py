#!/usr/bin/env python3
"""Plays the sample's five years for ten seeds and says, seed by seed, which
of the five-year goals the games meet, with the figure behind each answer.

Each seed's game runs in a driver of its own (`gamedriver --days 1825 --seed N
--report FILE`), on a clean copy of the game folder; the first seed runs
twice, and its two saves and reports must be the same bytes. A host and two
joining drivers play the first seed's five years over 127.0.0.1 and must stay
in step. At most --jobs drivers run at once; the networked game takes three.

Run by hand: it takes about an hour of processor time (see the README).
Usage: tools/fiveyears.py [--driver PATH] [--game FOLDER] [--jobs N] [--work FOLDER]
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The five years from 1936.1.1; --days plays fewer for a quick look.
DAYS = 1825
SEEDS = [1936, 1937, 1938, 1939, 1940, 1941, 1942, 1943, 1944, 1945]
GREAT_POWERS = ["ENG", "FRA", "GER", "ITA", "SOV"]
USED_GOODS = ["supplies", "fuel", "crude_oil", "metal", "energy", "rare_materials"]
# A run gets this long before it counts as hung.
TIMEOUT_SECONDS = 4 * 3600
REPOSITORY = Path(__file__).resolve().parent.parent
DRIVERS_SH = REPOSITORY / "tests" / "driver" / "drivers.sh"


class Slots:
    """At most a number of drivers at once; a game of several takes several."""

    def __init__(self, count):
        self.count = count
        self.free = count
        self.condition = threading.Condition()

    def run(self, needed, work):
        needed = min(needed, self.count)
        with self.condition:
            self.condition.wait_for(lambda: self.free >= needed)
            self.free -= needed
        try:
            return work()
        finally:
            with self.condition:
                self.free += needed
                self.condition.notify_all()


def copy_game(game, folder):
    """A clean copy of the game folder, as the driver tests make one."""
    if folder.exists():
        shutil.rmtree(folder)
    shutil.copytree(game, folder, ignore=shutil.ignore_patterns("save games", "logs", "settings.txt", "cache"))


def play(driver, game, work, name, seed, days):
    """One driver's five years; answers the save and the report."""
    folder = work / name
    copy_game(game, folder)
    save = work / (name + ".brel")
    report = work / (name + ".report")
    with open(work / (name + ".out"), "w") as out, open(work / (name + ".log"), "w") as log:
        result = subprocess.run([str(driver), "--days", str(days), "--seed", str(seed), "--save", str(save),
                                 "--report", str(report), str(folder)],
                                stdout=out, stderr=log, timeout=TIMEOUT_SECONDS)
    shutil.rmtree(folder)
    if result.returncode != 0:
        raise RuntimeError(f"the driver of {name} failed ({result.returncode}); see {work / (name + '.log')}")
    return save, report


def read_printed(path, prefix, process):
    """The rest of the line the driver prints with the prefix."""
    while process.poll() is None:
        if path.exists():
            for line in path.read_text().splitlines():
                if line.startswith(prefix):
                    return line[len(prefix):]
        threading.Event().wait(0.1)
    raise RuntimeError(f"no \"{prefix}\" in {path}")


def shared_game(save):
    """The save without what only the writing machine holds (drivers.sh)."""
    return subprocess.run(["bash", "-c", '. "$0"; shared_game "$1"', str(DRIVERS_SH), str(save)],
                          check=True, capture_output=True).stdout


def play_in_step(driver, game, work, seed, days):
    """A host and two joining drivers; answers the figure and whether they kept in step."""
    sides = {"host": [], "first": ["--country", "FRA"], "second": ["--country", "ITA"]}
    work.mkdir(parents=True, exist_ok=True)
    processes = {}
    try:
        for side, extra in sides.items():
            copy_game(game, work / side)
            if side == "host":
                target = ["--host", "0", "--players", "2", "--seed", str(seed)]
            else:
                target = ["--join", "127.0.0.1:" + port] + extra
            with open(work / (side + ".out"), "w") as out, open(work / (side + ".log"), "w") as log:
                processes[side] = subprocess.Popen([str(driver), "--days", str(days)] + target + [str(work / side)],
                                                   stdout=out, stderr=log)
            if side == "host":
                port = read_printed(work / "host.out", "Hosting on port ", processes["host"])
        failed = [side for side, process in processes.items() if process.wait(timeout=TIMEOUT_SECONDS) != 0]
    finally:
        for process in processes.values():
            if process.poll() is None:
                process.kill()
                process.wait()
    if failed:
        return False, "drivers failed: " + " ".join(failed)
    out_of_step = [side for side in sides
                   if re.search("Games out of synch|Out of order", (work / (side + ".log")).read_text())]
    if out_of_step:
        return False, "out of step: " + " ".join(out_of_step)
    games = {side: shared_game(work / side / "save games" / "driver.brel") for side in sides}
    differing = [side for side in sides if games[side] != games["host"]]
    for side in sides:
        shutil.rmtree(work / side)
    if differing:
        return False, "saves differ: " + " ".join(differing)
    return True, "three saves agree"


def read_report(path):
    """The report's rows, each a dictionary by column."""
    header = None
    rows = []
    for line in path.read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if header is None:
            header = words
        else:
            rows.append(dict(zip(header, words)))
    return rows


def by_year(rows):
    years = {}
    for row in rows:
        years.setdefault(row["year"], []).append(row)
    return years


def runnable(rows):
    years = by_year(rows)
    worst = min(sum(int(row["runnable_ic"]) > 0 for row in year) for year in years.values())
    return worst >= 25, f"{worst}/{len(next(iter(years.values())))} run at the worst year's end"


def exceeds(row, previous, goods):
    """Past ten years of use and grown over the year (or in the first year)."""
    years = row[goods + "_years"]
    grew = previous is None or int(row[goods]) > int(previous[goods])
    if years == "-":
        return grew and int(row[goods]) > 0
    return grew and float(years) > 10


def stockpiles(rows):
    """Fuel, which only moving units burn, is counted apart and named after the rest."""
    previous = {}
    over = {"fuel": [], "other": []}
    for row in rows:
        for goods in USED_GOODS:
            if exceeds(row, previous.get(row["country"]), goods):
                over["fuel" if goods == "fuel" else "other"].append(
                    f"{row['country']} {goods} {row['year']} ({row[goods + '_years']})")
        previous[row["country"]] = row
    named = over["other"] + over["fuel"]
    total = len(named)
    figure = f"{total} over ({len(over['fuel'])} of them fuel)" if total else "0 over"
    if named:
        figure += ": " + ", ".join(named[:3]) + (" ..." if total > 3 else "")
    return not named, figure


def dissent(rows):
    """Above 50 at two year ends running stands above 50 for more than a year."""
    run = {}
    longest = {}
    for row in rows:
        tag = row["country"]
        run[tag] = run.get(tag, 0) + 1 if float(row["dissent"]) > 50 else 0
        longest[tag] = max(longest.get(tag, 0), run[tag])
    worst = max(longest, key=lambda tag: (longest[tag], tag))
    if longest[worst] == 0:
        return True, "none above 50 at a year's end"
    return longest[worst] < 2, f"{worst} above 50 at {longest[worst]} year ends running"


def research(rows):
    levels = [(int(row["research"]), row["country"], row["year"]) for row in rows if row["country"] in GREAT_POWERS]
    least = min(levels)
    return least[0] >= 10, f"least {least[0]} ({least[1]} {least[2]})"


def placing(rows):
    longest = max((int(row["longest_wait"]), row["country"], row["year"]) for row in rows)
    return longest[0] <= 30, f"longest {longest[0]} days ({longest[1]} {longest[2]})"


def peace(rows):
    gained = sum(int(row["by_peace"]) for row in rows)
    return gained > 0, f"{gained} provinces by peace"


def conquest(rows):
    taken = sum(int(row["conquered"]) for row in rows)
    return taken >= 10, f"{taken} provinces conquered"


def missions(rows, days):
    totals = {}
    for row in rows:
        totals[row["country"]] = totals.get(row["country"], 0) + int(row["missions"])
    most = max(totals, key=lambda tag: (totals[tag], tag))
    allowed = days * 4 // 365
    return totals[most] <= allowed, f"most {totals[most]} ({most}), {allowed} allowed"


PROPERTIES = [
    ("runnable IC in 25 of 29 at every year's end", runnable),
    ("no stockpile past 10 years of own use", stockpiles),
    ("no dissent above 50 for more than a year", dissent),
    ("great powers 10 technologies a year", research),
    ("each finished unit placed within 30 days", placing),
    ("a war ends in peace with provinces", peace),
    ("10 provinces change hands by conquest", conquest),
    ("at most a mission per country per quarter", missions),
]


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def print_table(seeds, reports, digests, same_bytes, in_step, days):
    met_all = True
    for name, check in PROPERTIES:
        print(name)
        for seed in seeds:
            rows = read_report(reports[seed])
            met, figure = check(rows, days) if check is missions else check(rows)
            met_all = met_all and met
            print(f"  {seed}  {'met' if met else 'NOT MET'}  {figure}")
    distinct = len(set(digests.values()))
    lines = [
        ("ten different games", distinct == len(seeds), f"{distinct} different saves of {len(seeds)}"),
        ("same seed, same bytes", same_bytes[0], same_bytes[1]),
        ("three-process lock-step stays in step", in_step[0], in_step[1]),
    ]
    for name, met, figure in lines:
        met_all = met_all and met
        print(f"{name}\n  all   {'met' if met else 'NOT MET'}  {figure}")
    return met_all


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", default=str(REPOSITORY / "build" / "tools" / "gamedriver"))
    parser.add_argument("--game", default=str(REPOSITORY / "game"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--days", type=int, default=DAYS, help="game days of each game (default %(default)s)")
    parser.add_argument("--work", help="keep the saves, reports and logs here (default: a folder removed at the end)")
    options = parser.parse_args()
    if options.jobs < 1 or options.days < 1:
        parser.error("--jobs and --days want at least 1")
    driver = Path(options.driver).resolve()
    game = Path(options.game).resolve()
    work = Path(options.work).resolve() if options.work else Path(tempfile.mkdtemp(prefix="fiveyears-"))
    work.mkdir(parents=True, exist_ok=True)
    slots = Slots(options.jobs)
    runs = {str(seed): seed for seed in SEEDS}
    runs["again"] = SEEDS[0]
    try:
        with ThreadPoolExecutor(max_workers=len(runs) + 1) as pool:
            step = pool.submit(slots.run, 3, lambda: play_in_step(driver, game, work / "lockstep", SEEDS[0],
                                                                        options.days))
            games = {name: pool.submit(slots.run, 1, lambda name=name, seed=seed: play(driver, game, work, name,
                                                                                        seed, options.days))
                     for name, seed in runs.items()}
            results = {name: future.result() for name, future in games.items()}
            in_step = step.result()
        reports = {seed: results[str(seed)][1] for seed in SEEDS}
        digests = {seed: digest(results[str(seed)][0]) for seed in SEEDS}
        first, again = results[str(SEEDS[0])], results["again"]
        same = all(first[index].read_bytes() == again[index].read_bytes() for index in (0, 1))
        same_bytes = (same, f"seed {SEEDS[0]} twice: " + ("save and report the same" if same else "they differ"))
        return 0 if print_table(SEEDS, reports, digests, same_bytes, in_step, options.days) else 1
    finally:
        if not options.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
