#!/usr/bin/env python3
"""Writes the sample game's generic unit model types.

    python3 tools/makeunitmodels.py game

writes <game>/interface/unitmodels.gfx: one actor type "Generic" + look for
every look ("sprite") a sub-unit type of <game>/units names, and for the
looks of units without sub-units (Infantry, Destroyer, Fighter), so that
every unit of the sample finds its model. Each takes its actor and its
"idle", "move" and "attack" motions from gfx/anims, where
tools/makeactors.py writes them.
"""

import os
import re
import sys

DEFAULT_LOOKS = ["Infantry", "Destroyer", "Fighter"]
MOTIONS = ["idle", "move", "attack"]
# Infantry of two cultures of their own.
CULTURE_MODELS = ["CentralGfxInfantry", "WesternGfxInfantry"]
# The sub-models hung on the soldiers' nodes: drawn at the soldier's scale.
EQUIPMENT = ["GenericGun1", "GenericGun2", "GenericGun3", "GenericHelmet1", "GenericHelmet2", "GenericCavalryHelmet1"]
# The rank marks over corps and larger formations: not skinned.
RANKS = ["Rank3", "Rank4", "Rank5", "Rank6"]
SPRITE = re.compile(r"^\s*sprite\s*=\s*\"?([A-Za-z0-9_]+)\"?", re.MULTILINE)


def read_looks(units_folder):
    looks = set(DEFAULT_LOOKS)
    for name in sorted(os.listdir(units_folder)):
        path = os.path.join(units_folder, name)
        if name.endswith(".txt") and os.path.isfile(path):
            with open(path, encoding="latin-1") as file:
                looks.update(SPRITE.findall(file.read()))
    return sorted(looks)


def actor_type(name, motions, extra=()):
    lines = ["\tEMFXActorType = {", '\t\tname = "%s"' % name, '\t\tactorfile = "gfx\\anims\\%s.actor"' % name]
    lines += ['\t\t%s = "gfx\\anims\\%s_%s.motion"' % (motion, name, motion) for motion in motions]
    lines += ["\t\t" + line for line in extra]
    return lines + ["\t}"]


def write_types(path, looks):
    lines = [
        "# The units' generic models on the map, one per look a sub-unit type",
        "# names, with the models of two cultures, the soldiers' equipment and",
        "# the rank marks. Written by tools/makeunitmodels.py.",
        "objectTypes = {",
    ]
    for name in ["Generic" + look for look in looks] + CULTURE_MODELS:
        lines += actor_type(name, MOTIONS)
    for name in EQUIPMENT:
        lines += actor_type(name, [], ["scale = 1"])
    for name in RANKS:
        lines += actor_type(name, [], ["static = yes"])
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
