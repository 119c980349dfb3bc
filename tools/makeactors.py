#!/usr/bin/env python3
"""Writes the sample game's skeletal unit models.

    python3 tools/makeactors.py game

For every model of tools/makeunitmodels.py it writes, in <game>/gfx/anims/,
the actor file <model>.actor (nodes, one mesh of boxes, each box skinned to
its node) and the texture <model>.tga, whose transparent band is where the
country's colour shows; the unit models also get their motions
<model>_idle.motion, _move and _attack. Soldiers, vehicles, ships and
aircraft each have their own skeleton and motions; the soldiers carry the
nodes "GunNode", "HelmetNode" and "PistolNode" for their equipment.
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from makeunitmodels import CULTURE_MODELS, EQUIPMENT, MOTIONS, RANKS, read_looks  # noqa: E402

KINDS = {
    "Infantry": "soldier", "Cavalry": "soldier",
    "Armor": "vehicle", "Motorized": "vehicle",
    "Battleship": "ship", "Carrier": "ship", "Cruiser": "ship", "Destroyer": "ship", "Submarine": "ship",
    "Transport": "ship",
    "Bomber": "plane", "Fighter": "plane",
}
# Texture colours by kind, red, green, blue.
COLOURS = {"soldier": (96, 104, 64), "vehicle": (88, 92, 80), "ship": (120, 124, 132), "plane": (132, 136, 120),
           "gun": (60, 48, 40), "helmet": (80, 88, 60), "rank": (200, 180, 60)}
CULTURE_COLOURS = {"CentralGfxInfantry": (104, 108, 100), "WesternGfxInfantry": (120, 108, 72)}

# name, parent, position relative to the parent; then the boxes: node,
# centre relative to the node, size.
SKELETONS = {
    "soldier": (
        [("root", -1, (0, 0, 0)), ("body", 0, (0, 0.55, 0)), ("head", 1, (0, 0.4, 0)),
         ("leftleg", 0, (-0.1, 0.5, 0)), ("rightleg", 0, (0.1, 0.5, 0)), ("GunNode", 1, (0.25, 0.25, 0)),
         ("HelmetNode", 2, (0, 0.2, 0)), ("PistolNode", 1, (-0.2, -0.05, 0.1))],
        [(1, (0, 0.1, 0), (0.36, 0.45, 0.22)), (2, (0, 0.1, 0), (0.2, 0.2, 0.2)),
         (3, (0, -0.25, 0), (0.12, 0.5, 0.12)), (4, (0, -0.25, 0), (0.12, 0.5, 0.12)),
         (5, (0, -0.18, 0), (0.09, 0.38, 0.09))],
    ),
    "vehicle": (
        [("root", -1, (0, 0, 0)), ("hull", 0, (0, 0.2, 0)), ("turret", 1, (0, 0.25, 0)), ("gun", 2, (0, 0, 0.2))],
        [(1, (0, 0, 0), (0.7, 0.3, 1.1)), (2, (0, 0.05, 0), (0.45, 0.2, 0.45)), (3, (0, 0.05, 0.3), (0.08, 0.08, 0.6))],
    ),
    "ship": (
        [("root", -1, (0, 0, 0)), ("hull", 0, (0, 0.1, 0)), ("bridge", 1, (0, 0.2, -0.3)), ("gun", 1, (0, 0.15, 0.6))],
        [(1, (0, 0, 0), (0.45, 0.2, 2.0)), (2, (0, 0.1, 0), (0.3, 0.3, 0.4)), (3, (0, 0, 0.15), (0.1, 0.08, 0.4))],
    ),
    "plane": (
        [("root", -1, (0, 0, 0)), ("fuselage", 0, (0, 0.5, 0)), ("wings", 1, (0, 0, 0.1)),
         ("propeller", 1, (0, 0, 0.7))],
        [(1, (0, 0, 0), (0.18, 0.18, 1.3)), (2, (0, 0, 0), (1.6, 0.05, 0.3)), (3, (0, 0, 0), (0.5, 0.05, 0.05))],
    ),
    # Held at the hand, hanging down from it and pointing ahead.
    "gun": ([("root", -1, (0, 0, 0))], [(0, (0, -0.3, 0.1), (0.05, 0.05, 0.5))]),
    "helmet": ([("root", -1, (0, 0, 0))], [(0, (0, -0.05, 0), (0.26, 0.08, 0.26))]),
}


def rank_skeleton(rank):
    """One bar above the other for each step above a division."""
    bars = [(0, (0, 0.15 * bar, 0), (0.5, 0.08, 0.08)) for bar in range(rank - 2)]
    return [("root", -1, (0, 0, 0))], bars

# Per kind and motion: node, then keys of (time, position or None, rotation
# axis and angle or None); a missing position keeps the node's bind place.
def motion_tracks(kind, motion):
    def turn(axis, angle):
        half = angle / 2.0
        s = math.sin(half)
        return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))

    x, y, z = (1, 0, 0), (0, 1, 0), (0, 0, 1)
    if kind == "soldier":
        if motion == "idle":
            return {"body": [(0, (0, 0.55, 0), None), (1, (0, 0.57, 0), None), (2, (0, 0.55, 0), None)]}
        if motion == "move":
            return {"leftleg": [(0, None, turn(x, 0.5)), (0.5, None, turn(x, -0.5)), (1, None, turn(x, 0.5))],
                    "rightleg": [(0, None, turn(x, -0.5)), (0.5, None, turn(x, 0.5)), (1, None, turn(x, -0.5))]}
        return {"GunNode": [(0, None, turn(x, 0)), (0.4, None, turn(x, -1.4)), (1, None, turn(x, 0))]}
    if kind == "vehicle":
        if motion == "idle":
            return {"turret": [(0, None, turn(y, -0.3)), (2, None, turn(y, 0.3)), (4, None, turn(y, -0.3))]}
        if motion == "move":
            return {"hull": [(0, (0, 0.2, 0), None), (0.25, (0, 0.23, 0), None), (0.5, (0, 0.2, 0), None)]}
        return {"gun": [(0, (0, 0, 0.2), None), (0.1, (0, 0, 0.05), None), (1, (0, 0, 0.2), None)]}
    if kind == "ship":
        if motion == "idle":
            return {"hull": [(0, None, turn(z, -0.04)), (2, None, turn(z, 0.04)), (4, None, turn(z, -0.04))]}
        if motion == "move":
            return {"hull": [(0, None, turn(x, -0.05)), (1, None, turn(x, 0.05)), (2, None, turn(x, -0.05))]}
        return {"gun": [(0, None, turn(y, 0)), (0.5, None, turn(y, 0.8)), (1.5, None, turn(y, 0))]}
    if motion == "idle":
        return {"propeller": [(0, None, turn(z, 0)), (0.1, None, turn(z, 3.1)), (0.2, None, turn(z, 6.2))]}
    if motion == "move":
        return {"fuselage": [(0, None, turn(z, -0.3)), (1, None, turn(z, 0.3)), (2, None, turn(z, -0.3))]}
    return {"fuselage": [(0, None, turn(x, 0)), (0.5, None, turn(x, 0.5)), (1.5, None, turn(x, 0))]}


def number(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def numbers(values):
    return " ".join(number(v) for v in values)


def global_positions(nodes):
    places = []
    for _, parent, position in nodes:
        base = places[parent] if parent >= 0 else (0, 0, 0)
        places.append(tuple(b + p for b, p in zip(base, position)))
    return places


# The six faces of a box: normal, then the two axes spanning the face.
FACES = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
         ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
         ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]


def box_vertices(centre, size):
    half = [s / 2.0 for s in size]
    vertices = []
    for normal, u_axis, v_axis in FACES:
        for corner_u, corner_v in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            point = [centre[i] + half[i] * (normal[i] + corner_u * u_axis[i] + corner_v * v_axis[i])
                     for i in range(3)]
            uv = ((corner_u + 1) / 2.0, (1 - corner_v) / 2.0)
            vertices.append((point, normal, u_axis, uv))
    return vertices


def actor_text(skeleton, texture, material="Standard"):
    nodes, boxes = skeleton
    places = global_positions(nodes)
    lines = ["# A generic unit model, written by tools/makeactors.py."]
    for name, parent, position in nodes:
        lines.append('frame = { name = "%s" parent = %d position = { %s } }' % (name, parent, numbers(position)))
    lines.append('object = { name = "%s" texture = { type = 2 file = "%s" } }' % (material, texture))
    positions, normals, tangents, uvs, influences, indices = [], [], [], [], [], []
    for node, offset, size in boxes:
        centre = [places[node][i] + offset[i] for i in range(3)]
        for face in range(6):
            first = len(influences) + 4 * face
            indices += [first, first + 2, first + 1, first + 1, first + 2, first + 3]
        for point, normal, tangent, uv in box_vertices(centre, size):
            positions += point
            normals += normal
            tangents += list(tangent) + [1]
            uvs += uv
            influences.append(node)
    count = len(influences)
    used = sorted(set(influences))
    lines += ["animatedMesh = {", "\tframe = 0", "\tnoOfVertices = %d" % count,
              "\tchannel = { type = position data = { %s } }" % numbers(positions),
              "\tchannel = { type = normal data = { %s } }" % numbers(normals),
              "\tchannel = { type = tangent data = { %s } }" % numbers(tangents),
              "\tchannel = { type = uv data = { %s } }" % numbers(uvs),
              "\tchannel = { type = original data = { %s } }" % " ".join(str(i) for i in range(count))]
    lines += ["\tinfluence = { %d 1 }" % node for node in influences]
    lines += ["\tindices = { %s }" % " ".join(str(i) for i in indices),
              "\tgroup = { data = { 0 %d 0 %d 0 } frames = { %s } }" % (count, len(indices),
                                                                      " ".join(str(n) for n in used)),
              "}"]
    return "\n".join(lines) + "\n"


def motion_text(kind, motion):
    nodes = {name: position for name, _, position in SKELETONS[kind][0]}
    lines = ["# The %s motion of a generic unit model, written by tools/makeactors.py." % motion]
    for node, keys in motion_tracks(kind, motion).items():
        lines.append('track = { name = "%s"' % node)
        for time, position, rotation in keys:
            parts = ["time = %s" % number(time), "position = { %s }" % numbers(position or nodes[node])]
            if rotation:
                parts.append("rotation = { %s }" % numbers(rotation))
            lines.append("\tkey = { %s }" % " ".join(parts))
        lines.append("}")
    return "\n".join(lines) + "\n"


def tga_bytes(colour, size=16):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, size, size, 32, 8)
    pixels = bytearray()
    for row in range(size):
        # The band across the middle rows shows the country's colour.
        alpha = 0 if 6 <= row < 10 else 255
        shade = 1.0 if (row // 4) % 2 == 0 else 0.85
        for _ in range(size):
            red, green, blue = (int(c * shade) for c in colour)
            pixels += bytes((blue, green, red, alpha))
    return header + bytes(pixels)


def write(path, data, binary=False):
    mode = "wb" if binary else "w"
    with open(path, mode, **({} if binary else {"encoding": "latin-1", "newline": "\n"})) as file:
        file.write(data)


def write_model(folder, name, skeleton, colour, material="Standard"):
    write(os.path.join(folder, name + ".actor"), actor_text(skeleton, name, material))
    write(os.path.join(folder, name + ".tga"), tga_bytes(colour), binary=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: makeactors.py <game folder>")
    game = sys.argv[1]
    folder = os.path.join(game, "gfx", "anims")
    os.makedirs(folder, exist_ok=True)
    models = [("Generic" + look, KINDS.get(look, "soldier")) for look in read_looks(os.path.join(game, "units"))]
    for name, kind in models + [(name, "soldier") for name in CULTURE_MODELS]:
        write_model(folder, name, SKELETONS[kind], CULTURE_COLOURS.get(name, COLOURS[kind]))
        for motion in MOTIONS:
            write(os.path.join(folder, "%s_%s.motion" % (name, motion)), motion_text(kind, motion))
    for name in EQUIPMENT:
        kind = "helmet" if name.endswith("Helmet1") or name.endswith("Helmet2") else "gun"
        write_model(folder, name, SKELETONS[kind], COLOURS[kind])
    for name in RANKS:
        write_model(folder, name, rank_skeleton(int(name[len("Rank"):])), COLOURS["rank"], "Static")


if __name__ == "__main__":
    main()
