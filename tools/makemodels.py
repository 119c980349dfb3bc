#!/usr/bin/env python3
"""Writes the sample game's models.

    python3 tools/makemodels.py game

writes <game>/gfx/models/<name>.x for every static model described below. A
model is a list of frames, each with a translation and faces; a face is three
or more corners (position and texture coordinate) sharing one normal, a fan
from its first corner. It also writes the vertex animations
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

# The swatches of gfx/interface/map_models.tga (tools/maketextures.py), left
# to right in 16 slots: a face of a map model takes the middle of one, so that
# it shows one flat colour.
SWATCHES = ["stone", "roof", "gold", "dark", "grey", "wood", "green", "red", "purple", "white"]
SWATCH_SLOTS = 16


def swatch(name):
    return ((SWATCHES.index(name) + 0.5) / SWATCH_SLOTS, 0.5)


def outward(corners, centre):
    """The face's corners turned, when needed, so that its normal points away
    from the solid's centre, with that normal."""
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = corners[0], corners[1], corners[2]
    u, v = (bx - ax, by - ay, bz - az), (cx - ax, cy - ay, cz - az)
    normal = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    middle = [sum(corner[axis] for corner in corners) / len(corners) for axis in range(3)]
    if sum(normal[axis] * (middle[axis] - centre[axis]) for axis in range(3)) < 0:
        corners = corners[::-1]
        normal = tuple(-value for value in normal)
    length = sum(value * value for value in normal) ** 0.5
    return tuple(value / length for value in normal), corners


def solid(faces, colour):
    """Faces of a convex solid, each a list of corners, in one colour."""
    points = [corner for face in faces for corner in face]
    centre = [sum(point[axis] for point in points) / len(points) for axis in range(3)]
    u, v = swatch(colour)
    result = []
    for face in faces:
        normal, corners = outward(face, centre)
        result.append((normal, [(x, y, z, u, v) for x, y, z in corners]))
    return result


def box(low, high, colour):
    (x0, y0, z0), (x1, y1, z1) = low, high
    corner = lambda i: (x1 if i & 1 else x0, y1 if i & 2 else y0, z1 if i & 4 else z0)
    sides = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 4, 6, 2), (1, 3, 7, 5), (2, 6, 7, 3), (0, 1, 5, 4)]
    return solid([[corner(i) for i in side] for side in sides], colour)


def pyramid(low, high, apex, colour):
    """A pyramid over the rectangle low-high at low's height."""
    (x0, y, z0), (x1, _, z1) = low, high
    base = [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)]
    sides = [[base[i], base[(i + 1) % 4], apex] for i in range(4)]
    return solid([base] + sides, colour)


def prism(low, high, colour):
    """A ridge along x over the rectangle low-high, its top at high's height."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    zm = (z0 + z1) / 2
    faces = [[(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
             [(x0, y0, z0), (x1, y0, z0), (x1, y1, zm), (x0, y1, zm)],
             [(x0, y0, z1), (x1, y0, z1), (x1, y1, zm), (x0, y1, zm)],
             [(x0, y0, z0), (x0, y0, z1), (x0, y1, zm)], [(x1, y0, z0), (x1, y0, z1), (x1, y1, zm)]]
    return solid(faces, colour)


def octahedron(centre, radius, height, colour):
    x, y, z = centre
    ring = [(x + radius, y, z), (x, y, z + radius), (x - radius, y, z), (x, y, z - radius)]
    faces = []
    for tip in ((x, y + height, z), (x, y - height, z)):
        faces += [[ring[i], ring[(i + 1) % 4], tip] for i in range(4)]
    return solid(faces, colour)


# The province models stand on the ground (y = 0), about two map pixels
# across, each in its own shape and colours.
PROVINCE_MODELS = {
    "capital": ("A palace under a golden spire.",
                box((-1.2, 0, -0.8), (1.2, 1.0, 0.8), "stone") + pyramid((-0.5, 1.0, -0.5), (0.5, 1.0, 0.5),
                                                                         (0, 2.6, 0), "gold")),
    "building_industry": ("A works hall under a ridge roof and a chimney.",
                          box((-1.2, 0, -0.7), (0.6, 0.8, 0.7), "grey") + prism((-1.2, 0.8, -0.7), (0.6, 1.2, 0.7),
                                                                               "roof")
                          + box((0.7, 0, -0.2), (1.1, 2.4, 0.2), "red")),
    "building_land_fort": ("A low wall with four corner towers.",
                           box((-1.0, 0, -1.0), (1.0, 0.5, 1.0), "stone")
                           + [face for x in (-1, 1) for z in (-1, 1)
                              for face in box((x * 1.2 - 0.3, 0, z * 1.2 - 0.3), (x * 1.2 + 0.3, 1.1, z * 1.2 + 0.3),
                                              "grey")]),
    "building_coastal_fort": ("A bunker with a long gun towards the sea.",
                              pyramid((-1.0, 0, -1.0), (1.0, 0, 1.0), (0, 0.9, 0), "grey")
                              + box((-0.1, 0.5, 0), (0.1, 0.7, 2.0), "dark")),
    "building_air_base": ("A runway with a control tower.",
                          box((-2.0, 0, -0.4), (2.0, 0.1, 0.4), "dark") + box((-0.4, 0, 0.6), (0.4, 1.4, 1.2), "white")),
    "building_naval_base": ("A pier with a crane.",
                            box((-0.4, 0, -2.0), (0.4, 0.3, 2.0), "wood") + box((0.5, 0, -0.2), (0.8, 2.0, 0.1), "red")
                            + box((-0.8, 1.8, -0.2), (0.8, 2.1, 0.1), "red")),
    "building_radar_station": ("A mast with a tilted screen.",
                               box((-0.1, 0, -0.1), (0.1, 1.8, 0.1), "grey")
                               + solid([[(-0.9, 1.6, 0.1), (0.9, 1.6, 0.1), (0.9, 2.4, 0.4), (-0.9, 2.4, 0.4)],
                                        [(-0.9, 1.6, 0.2), (0.9, 1.6, 0.2), (0.9, 2.4, 0.5), (-0.9, 2.4, 0.5)]],
                                       "white")),
    "supply_depot": ("A tent beside a stack of crates.",
                     prism((-1.4, 0, -0.8), (0.2, 1.2, 0.8), "green") + box((0.4, 0, -0.5), (1.3, 0.6, 0.5), "wood")
                     + box((0.55, 0.6, -0.35), (1.15, 1.1, 0.35), "wood")),
    "resource_oil": ("A derrick over a well.", pyramid((-0.7, 0, -0.7), (0.7, 0, 0.7), (0, 3.0, 0), "dark")
                     + box((0.5, 0, 0.5), (1.1, 0.6, 1.1), "grey")),
    "resource_metal": ("A stack of ingots.",
                       box((-1.0, 0, -0.6), (1.0, 0.4, -0.05), "grey") + box((-1.0, 0, 0.05), (1.0, 0.4, 0.6), "grey")
                       + box((-0.8, 0.4, -0.3), (0.8, 0.8, 0.3), "grey")),
    "resource_energy": ("A coal heap.", pyramid((-1.2, 0, -1.0), (1.2, 0, 1.0), (0.2, 1.3, 0), "dark")),
    "resource_raremat": ("A crystal standing on its tip.", octahedron((0, 1.2, 0), 0.7, 1.2, "purple")),
    "icon_objective_strip": ("A pennant on a pole.", box((-0.08, 0, -0.08), (0.08, 2.6, 0.08), "white")
                             + solid([[(0.08, 2.6, 0), (1.4, 2.25, 0), (0.08, 1.9, 0)],
                                      [(0.08, 2.6, 0.05), (1.4, 2.25, 0.05), (0.08, 1.9, 0.05)]], "red")),
}

MODELS = {
    "crate": ("A crate of 2 x 2 x 2 round its centre.", [("Crate", (0, 0, 0), CRATE_QUADS)]),
    "map_plane": ("The world map's stand-in: a square of 40 x 40 on the ground (y = 0).",
                  [("Ground", (0, 0, 0), PLANE_QUADS)]),
}
MODELS.update({name: (comment, [("Model", (0, 0, 0), faces)]) for name, (comment, faces) in PROVINCE_MODELS.items()})


def number(value):
    return "%.6f" % value


def vector(values):
    return ";".join(number(value) for value in values) + ";"


def write_list(items, indent):
    return (",\n").join(indent + item for item in items) + ";"


def mesh_lines(name, faces_of_mesh, indent):
    positions, normals, coordinates, faces, normal_faces = [], [], [], [], []
    for face, (normal, corners) in enumerate(faces_of_mesh):
        first = len(positions)
        normals.append(vector(normal))
        for x, y, z, u, v in corners:
            positions.append(vector((x, y, z)))
            coordinates.append(vector((u, v)))
        corners_list = ",".join(str(first + corner) for corner in range(len(corners)))
        faces.append("%d;%s;" % (len(corners), corners_list))
        normal_faces.append("%d;%s;" % (len(corners), ",".join([str(face)] * len(corners))))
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
    for name, (x, y, z), faces_of_mesh in frames:
        lines += ["Frame %s {" % name, "\tFrameTransformMatrix {",
                  "\t\t1.000000,0.000000,0.000000,0.000000,", "\t\t0.000000,1.000000,0.000000,0.000000,",
                  "\t\t0.000000,0.000000,1.000000,0.000000,",
                  "\t\t%s,%s,%s,1.000000;;" % (number(x), number(y), number(z)), "\t}"]
        lines += mesh_lines(name, faces_of_mesh, "\t")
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
