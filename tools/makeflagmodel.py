#!/usr/bin/env python3
"""Writes the sample game's waving flag.

    python3 tools/makeflagmodel.py game

writes <game>/gfx/models/flag.x and its texture flag.tga (a checker of two
colours, so that the folds show): a cloth of 4 x 3 hanging from its pole at
x = 0, skinned to a chain of five bones one unit apart along x, and the
animation set "wave" (one second, looping) that swings each bone about the
upright a little more than the one before, a quarter of a turn later.
"""

import math
import os
import sys

BONES = 5
COLUMNS = 9
ROWS = 4
WIDTH = 4.0
HEIGHT = 3.0
TICKS = 4800
KEYS = 8
SWING = 0.8
TEXTURE = "flag.tga"
TEXTURE_SIZE = 32
CHECKER = 8
COLOURS = ((40, 60, 170), (230, 200, 60))


def number(value):
    return "%.6f" % value


def matrix(x):
    return ",".join(number(value) for value in (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1)) + ";;"


def vertices():
    return [(WIDTH * column / (COLUMNS - 1), HEIGHT * row / (ROWS - 1), column / (COLUMNS - 1), 1 - row / (ROWS - 1))
            for row in range(ROWS) for column in range(COLUMNS)]


def faces():
    quads = []
    for row in range(ROWS - 1):
        for column in range(COLUMNS - 1):
            first = row * COLUMNS + column
            quads.append("4;%d,%d,%d,%d;" % (first, first + COLUMNS, first + COLUMNS + 1, first + 1))
    return quads


# A vertex between two bones is pulled by both, the nearer one more.
def skin_weights():
    weights = [[] for _ in range(BONES)]
    for index, (x, _, _, _) in enumerate(vertices()):
        low = min(int(x), BONES - 1)
        part = x - low
        weights[low].append((index, 1 - part))
        if part > 0 and low + 1 < BONES:
            weights[low + 1].append((index, part))
    return weights


def mesh_lines():
    points = vertices()
    quads = faces()
    lines = ["\tMesh Cloth {", "\t\t%d;" % len(points),
             ",\n".join("\t\t%s;%s;0.000000;" % (number(x), number(y)) for x, y, _, _ in points) + ";",
             "\t\t%d;" % len(quads), ",\n".join("\t\t" + quad for quad in quads) + ";",
             "\t\tMeshNormals { 1; 0.000000;0.000000;-1.000000;; %d; %s; }" %
             (len(quads), ",".join("4;0,0,0,0;" for _ in quads)),
             "\t\tMeshTextureCoords { %d; %s; }" %
             (len(points), ",".join("%s;%s;" % (number(u), number(v)) for _, _, u, v in points)),
             "\t\tMeshMaterialList { 1; %d; %s; Material { 1.000000;1.000000;1.000000;1.000000;; 0.000000; "
             "0.000000;0.000000;0.000000;; 0.000000;0.000000;0.000000;; TextureFilename { \"%s\"; } } }" %
             (len(quads), ",".join("0" for _ in quads), TEXTURE),
             "\t\tXSkinMeshHeader { 2; 4; %d; }" % BONES]
    for bone, pulled in enumerate(skin_weights()):
        lines += ["\t\tSkinWeights {", '\t\t\t"Bone%d";' % bone, "\t\t\t%d;" % len(pulled),
                  "\t\t\t%s;" % ",".join(str(index) for index, _ in pulled),
                  "\t\t\t%s;" % ",".join(number(weight) for _, weight in pulled), "\t\t\t" + matrix(-bone),
                  "\t\t}"]
    lines.append("\t}")
    return lines


def bone_frames(bone):
    indent = "\t" * (bone + 1)
    lines = [indent + "Frame Bone%d {" % bone, indent + "\tFrameTransformMatrix { %s }" % matrix(1 if bone else 0)]
    if bone + 1 < BONES:
        lines += bone_frames(bone + 1)
    lines.append(indent + "}")
    return lines


def animation_lines():
    lines = ["AnimTicksPerSecond { %d; }" % TICKS, "AnimationSet wave {"]
    for bone in range(1, BONES):
        rotations, positions = [], []
        for key in range(KEYS + 1):
            angle = SWING * bone / BONES * math.sin(2 * math.pi * key / KEYS - bone * math.pi / 2)
            time = TICKS * key // KEYS
            rotations.append("%d;4;%s,0.000000,%s,0.000000;;" % (time, number(math.cos(angle / 2)),
                                                                  number(math.sin(angle / 2))))
            positions.append("%d;3;1.000000,0.000000,0.000000;;" % time)
        lines += ["\tAnimation {", "\t\t{ Bone%d }" % bone,
                  "\t\tAnimationKey { 0; %d; %s; }" % (len(rotations), ",".join(rotations)),
                  "\t\tAnimationKey { 2; %d; %s; }" % (len(positions), ",".join(positions)), "\t}"]
    lines.append("}")
    return lines


# An uncompressed 24-bit TGA, its rows from the bottom.
def texture_bytes():
    header = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, TEXTURE_SIZE, 0, TEXTURE_SIZE, 0, 24, 0])
    pixels = bytearray()
    for y in range(TEXTURE_SIZE):
        for x in range(TEXTURE_SIZE):
            red, green, blue = COLOURS[(x // CHECKER + y // CHECKER) % 2]
            pixels += bytes([blue, green, red])
    return header + bytes(pixels)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "gfx", "models")
    os.makedirs(folder, exist_ok=True)
    lines = ["xof 0303txt 0032", "// Written by tools/makeflagmodel.py.", "Frame Flag {"]
    lines += bone_frames(0)
    lines += mesh_lines()
    lines.append("}")
    lines += animation_lines()
    with open(os.path.join(folder, "flag.x"), "w", encoding="latin-1", newline="\n") as file:
        file.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, TEXTURE), "wb") as file:
        file.write(texture_bytes())


if __name__ == "__main__":
    main()
