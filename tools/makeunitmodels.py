#!/usr/bin/env python3
"""Writes the sample game's generic unit model types.

    python3 tools/makeunitmodels.py game

writes <game>/interface/unitmodels.gfx: one actor type "Generic" + look for
every look ("sprite") a sub-unit type of <game>/units names, and for the
looks of units without sub-units (Infantry, Destroyer, Fighter), so that
every unit of the sample finds its model.
"""

import os
import re
import sys

DEFAULT_LOOKS = ["Infantry", "Destroyer", "Fighter"]
SPRITE = re.compile(r"^\s*sprite\s*=\s*\"?([A-Za-z0-9_]+)\"?", re.MULTILINE)


def read_looks(units_folder):
    looks = set(DEFAULT_LOOKS)
    for name in sorted(os.listdir(units_folder)):
        path = os.path.join(units_folder, name)
        if name.endswith(".txt") and os.path.isfile(path):
            with open(path, encoding="latin-1") as file:
                looks.update(SPRITE.findall(file.read()))
    return sorted(looks)


def write_types(path, looks):
    lines = [
        "# The units' generic models on the map, one per look a sub-unit type",
        "# names. Written by tools/makeunitmodels.py.",
        "objectTypes = {",
    ]
    for look in looks:
        lines += ["\tEMFXActorType = {", '\t\tname = "Generic%s"' % look, "\t}"]
    lines.append("}")
    with open(path, "w", encoding="latin-1", newline="\n") as file:
        file.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: makeunitmodels.py <game folder>")
    game = sys.argv[1]
    looks = read_looks(os.path.join(game, "units"))
    write_types(os.path.join(game, "interface", "unitmodels.gfx"), looks)


if __name__ == "__main__":
    main()
