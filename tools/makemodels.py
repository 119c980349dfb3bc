#!/usr/bin/env python3
"""Writes the sample game's models.

    python3 tools/makemodels.py game

writes <game>/gfx/models/<name>.x for every static model described below. A
model is a list of frames, each with a translation and quads; a quad is four
corners (position and texture coordinate) sharing one normal and split into
the triangles (0, 1, 2) and (0, 2, 3). It also writes the vertex animations
(<name>.txt, the token format animated types read): every frame holds all
vertices of the model (x y z w nx ny nz u v) and its locators.
"""

import os
import sys

CRATE_QUADS = [
    # normal, corners (x, y, z, u, v)
    ((0, 0, -1), [(-1, -1, -1, 0, 1), (1, -1, -1, 1, 1), (1, 1, -1, 1, 0), (-1, 1, -1, 0, 0)]),
    ((0, 0, 1), [(-1, -1, 1, 1, 1), (-1, 1, 1, 1, 0), (1, 1, 1, 0, 0), (1, -1, 1, 0, 1)]),
    ((-1, 0, 0), [(-1, -1, -1, 1, 1), (-1, -1, 1, 0, 1), (-1, 1, 1, 0, 0), (-1, 1, -1, 1, 0)]),
    ((1, 0, 0), [(1, -1, -1, 0, 1), (1, 1, -1, 0, 0), (1, 1, 1, 1, 0), (1, -1, 1, 1, 1)]),
    ((0, 1, 0), [(-1, 1, -1, 0, 1), (-1, 1, 1, 0, 0), (1, 1, 1, 1, 0), (1, 1, -1, 1, 1)]),
    ((0, -1, 0), [(-1, -1, -1, 0, 0), (1, -1, -1, 1, 0), (1, -1, 1, 1, 1), (-1, -1, 1, 0, 1)]),
]

PLANE_QUADS = [
    ((0, 1, 0), [(-20, 0, -20, 0, 1), (-20, 0, 20, 0, 0), (20, 0, 20, 1, 0), (20, 0, -20, 1, 1)]),
]

MODELS = {
    "crate": ("A crate of 2 x 2 x 2 round its centre.", [("Crate", (0, 0, 0), CRATE_QUADS)]),
    "map_plane": ("The world map's stand-in: a square of 40 x 40 on the ground (y = 0).",
                  [("Ground", (0, 0, 0), PLANE_QUADS)]),
}


def number(value):
    return "%.6f" % value


def vector(values):
    return ";".join(number(value) for value in values) + ";"


def write_list(items, indent):
    return (",\n").join(indent + item for item in items) + ";"


def mesh_lines(name, quads, indent):
    positions, normals, coordinates, faces, normal_faces = [], [], [], [], []
    for face, (normal, corners) in enumerate(quads):
        first = len(positions)
        normals.append(vector(normal))
        for x, y, z, u, v in corners:
            positions.append(vector((x, y, z)))
            coordinates.append(vector((u, v)))
        faces.append("4;%d,%d,%d,%d;" % (first, first + 1, first + 2, first + 3))
        normal_faces.append("4;%d,%d,%d,%d;" % (face, face, face, face))
    inner = indent + "\t"
    deeper = inner + "\t"
    lines = [indent + "Mesh %sMesh {" % name, inner + "%d;" % len(positions), write_list(positions, inner),
             inner + "%d;" % len(faces), write_list(faces, inner),
             inner + "MeshNormals {", deeper + "%d;" % len(normals), write_list(normals, deeper),
             deeper + "%d;" % len(normal_faces), write_list(normal_faces, deeper), inner + "}",
             inner + "MeshTextureCoords {", deeper + "%d;" % len(coordinates), write_list(coordinates, deeper),
             inner + "}",
             inner + "MeshMaterialList {", deeper + "1;", deeper + "%d;" % len(faces),
             write_list(["0"] * len(faces), deeper), deeper + "{ White }", inner + "}",
             indent + "}"]
    return lines


def model_text(comment, frames):
    lines = ["xof 0303txt 0032", "// %s Written by tools/makemodels.py." % comment, "",
             "Material White {", "\t1.000000;1.000000;1.000000;1.000000;;", "\t0.000000;",
             "\t0.000000;0.000000;0.000000;;", "\t0.000000;0.000000;0.000000;;", "}", ""]
    for name, (x, y, z), quads in frames:
        lines += ["Frame %s {" % name, "\tFrameTransformMatrix {",
                  "\t\t1.000000,0.000000,0.000000,0.000000,", "\t\t0.000000,1.000000,0.000000,0.000000,",
                  "\t\t0.000000,0.000000,1.000000,0.000000,",
                  "\t\t%s,%s,%s,1.000000;;" % (number(x), number(y), number(z)), "\t}"]
        lines += mesh_lines(name, quads, "\t")
        lines.append("}")
    return "\n".join(lines) + "\n"


# A gun barrel of 0.5 x 0.5 x 3 that recoils by 0.5 and comes back over eight
# frames; its "fire" locator sits at the muzzle.
RECOIL = [0.0, 0.5, 0.375, 0.25, 0.125, 0.0625, 0.0, 0.0]
ANIMATIONS = {
    "gun_fire": ("gfx\\interface\\crate.tga", 10.0, 1, RECOIL),
}


def barrel_quads(back):
    quads = []
    for normal, corners in CRATE_QUADS:
        moved = [(x * 0.25, y * 0.25 + 0.25, (z + 1) * 1.5 - back, u, v) for x, y, z, u, v in corners]
        quads.append((normal, moved))
    return quads


def animation_text(texture, speed, effect_start, offsets):
    lines = ["# Written by tools/makemodels.py.", "speed = %s" % number(speed), "frames = %d" % len(offsets),
             'textureFile = "%s"' % texture, "EffectStartFrame = %d" % effect_start]
    for back in offsets:
        vertices, indices = [], []
        for normal, corners in barrel_quads(back):
            first = len(vertices)
            for x, y, z, u, v in corners:
                vertices.append(" ".join(number(value) for value in (x, y, z, 1, *normal, u, v)))
            indices += [first, first + 1, first + 2, first, first + 2, first + 3]
        muzzle = (0, 0.25, 3 - back)
        lines += ["frame = {", "\tnoOfTriangles = %d" % (len(indices) // 3), "\tnoOfVertices = %d" % len(vertices),
                  "\tindices = { %s }" % " ".join(str(index) for index in indices), "\tvertices = {"]
        lines += ["\t\t" + vertex for vertex in vertices]
        lines += ["\t}", '\tlocatorname = "fire"',
                  "\tlocatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 %s 1 }" % " ".join(number(value) for value in muzzle),
                  "}"]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "gfx", "models")
    os.makedirs(folder, exist_ok=True)
    for name, (comment, frames) in MODELS.items():
        with open(os.path.join(folder, name + ".x"), "w", encoding="latin-1", newline="\n") as file:
            file.write(model_text(comment, frames))
    for name, description in ANIMATIONS.items():
        with open(os.path.join(folder, name + ".txt"), "w", encoding="latin-1", newline="\n") as file:
            file.write(animation_text(*description))


if __name__ == "__main__":
    main()
