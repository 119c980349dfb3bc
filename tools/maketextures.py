#!/usr/bin/env python3
"""Makes the sample game's interface textures from simple drawings.

    python3 tools/maketextures.py game
    python3 tools/maketextures.py game map

writes to <game>/gfx/interface/ 32-bit TGA files and, for the pictures that
ship compressed, a DDS file beside the TGA: DXT5 blocks made by a plain
encoder (end points from the block's darkest and brightest pixel), with the
whole chain of mipmaps. The loading screens (<game>/gfx/loadingscreens/)
and their text bar (<game>/gfx/load_textbg.dds) are uncompressed 32-bit
DDS files.

With "map" it writes instead the textures of the map's ground, seeded so
that every build makes the same files: <game>/map/terrain/ (terrain sheets
of nine tiles, colour maps, noise, water, borders, shore, rivers with their
mouths in 11 cells of 128 pixels) and the tree textures <game>/map/pine.dds
and birch.dds. The water colour map is read
off <game>/map/terrain.bmp: its alpha is 255 over water (terrain colours 7
and 8) and 0 over land.
"""

import os
import random
import struct
import sys


def make_picture(width, height, paint):
    return [[paint(x, y) for x in range(width)] for y in range(height)]


def write_tga(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    # Uncompressed true colour, 32 bits, top-left origin (descriptor 0x28).
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = bytearray()
    for row in pixels:
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    with open(path, "wb") as file:
        file.write(header + body)


def to565(colour):
    r, g, b = colour[:3]
    return (r * 31 // 255) << 11 | (g * 63 // 255) << 5 | (b * 31 // 255)


def from565(value):
    return ((value >> 11 & 31) * 255 // 31, (value >> 5 & 63) * 255 // 63, (value & 31) * 255 // 31)


def encode_alpha(alphas):
    high, low = max(alphas), min(alphas)
    if high == low:
        return bytes((high, low)) + bytes(6)
    palette = [high, low] + [((7 - i) * high + i * low) // 7 for i in range(1, 7)]
    bits = 0
    for index, alpha in enumerate(alphas):
        best = min(range(8), key=lambda p: abs(palette[p] - alpha))
        bits |= best << (3 * index)
    return bytes((high, low)) + bits.to_bytes(6, "little")


def encode_colour(colours):
    def brightness(c):
        return c[0] * 3 + c[1] * 6 + c[2]

    first = to565(max(colours, key=brightness))
    second = to565(min(colours, key=brightness))
    if first < second:
        first, second = second, first
    if first == second:
        return struct.pack("<HHI", first, second, 0)
    a, b = from565(first), from565(second)
    palette = [a, b, tuple((2 * x + y) // 3 for x, y in zip(a, b)), tuple((x + 2 * y) // 3 for x, y in zip(a, b))]
    bits = 0
    for index, colour in enumerate(colours):
        best = min(range(4), key=lambda p: sum((palette[p][k] - colour[k]) ** 2 for k in range(3)))
        bits |= best << (2 * index)
    return struct.pack("<HHI", first, second, bits)


def encode_dxt5(pixels):
    height = len(pixels)
    width = len(pixels[0])
    blocks = bytearray()
    for top in range(0, height, 4):
        for left in range(0, width, 4):
            block = [pixels[min(top + y, height - 1)][min(left + x, width - 1)] for y in range(4) for x in range(4)]
            blocks += encode_alpha([p[3] for p in block]) + encode_colour(block)
    return blocks


def halve(pixels):
    height = len(pixels)
    width = len(pixels[0])
    if width == 1 and height == 1:
        return None
    new_width, new_height = max(width // 2, 1), max(height // 2, 1)

    def average(x, y):
        points = [pixels[min(2 * y + dy, height - 1)][min(2 * x + dx, width - 1)] for dy in (0, 1) for dx in (0, 1)]
        return tuple(sum(p[k] for p in points) // 4 for k in range(4))

    return make_picture(new_width, new_height, average)


def write_dds(path, pixels):
    levels = []
    level = pixels
    while level is not None:
        levels.append(encode_dxt5(level))
        level = halve(level)
    height = len(pixels)
    width = len(pixels[0])
    # Caps, height, width, linear size, mipmap count and pixel format.
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, flags, height, width, len(levels[0]), 0, len(levels))
    header += bytes(44)
    header += struct.pack("<II4sIIIII", 32, 0x4, b"DXT5", 0, 0, 0, 0, 0)
    header += struct.pack("<IIIII", 0x1000 | 0x8 | 0x400000, 0, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(header + b"".join(levels))


def frame(width, height, border, inside):
    def paint(x, y):
        edge = x < 2 or y < 2 or x >= width - 2 or y >= height - 2
        return border if edge else inside
    return make_picture(width, height, paint)


def no_ship(x, y):
    # A grey panel with a red diagonal cross.
    if abs(x - y * 2) < 3 or abs((63 - x) - y * 2) < 3:
        return (200, 40, 40, 255)
    return (90, 90, 100, 230)


def crate(x, y):
    plank = (y // 8) % 2
    return (150 + 30 * plank, 100 + 20 * plank, 50, 255)


def map_plane(x, y):
    # Sea round a green and brown land.
    land = (x - 32) ** 2 + (y - 32) ** 2 < 24 ** 2
    if not land:
        return (30, 70, 150, 255)
    return (60, 140, 60, 255) if (x + y) % 16 < 12 else (140, 110, 60, 255)


# The flat colours of the map's models in 16 slots of 16 pixels, in the order
# of tools/makemodels.py's SWATCHES.
MODEL_SWATCHES = [(190, 180, 160), (150, 60, 45), (230, 190, 60), (50, 45, 45), (130, 135, 140), (140, 100, 60),
                  (80, 110, 60), (200, 40, 35), (150, 70, 190), (235, 235, 230)]


def model_swatches(x, y):
    slot = x // 16
    return (MODEL_SWATCHES[slot] if slot < len(MODEL_SWATCHES) else (255, 255, 255)) + (255,)


def minimap(game):
    """The world map's terrain, 192 x 120, north up (map row 0 is the south)."""
    rows = read_bmp8(os.path.join(game, "map", "terrain.bmp"))
    width, height = 192, 120

    def paint(x, y):
        index = rows[(height - 1 - y) * len(rows) // height][x * len(rows[0]) // width]
        return TILE_COLOURS[index if index < len(TILE_COLOURS) else 0] + (255,)

    return make_picture(width, height, paint)


def write_dds_argb(path, pixels):
    """One level of uncompressed 32-bit A8R8G8B8."""
    height = len(pixels)
    width = len(pixels[0])
    # Caps, height, width, pitch; pixel format: RGB with alpha, 32 bits, masks.
    flags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, flags, height, width, width * 4, 0, 1)
    header += b"\0" * 44
    header += struct.pack("<IIIIIIII", 32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    body = bytearray()
    for row in pixels:
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    with open(path, "wb") as file:
        file.write(header + body)


def loading_sea(x, y):
    """A dusk sea under a sky, with a dark coast."""
    if y > 150 + (x // 9) % 7 and x < 120 + y // 4:
        return (40, 48, 36, 255)
    if y > 140:
        return (20, 40 + y // 8, 70 + y // 6, 255)
    return (120 + y // 2, 80 + y // 3, 60 + y // 4, 255)


def loading_map(x, y):
    """A staff map: a grid over land and sea."""
    if x % 32 == 0 or y % 32 == 0:
        return (90, 80, 60, 255)
    land = (x - 128) ** 2 // 2 + (y - 110) ** 2 < 70 ** 2
    return (170, 150, 110, 255) if land else (120, 140, 150, 255)


def text_bar(x, y):
    edge = x < 2 or y < 2 or x >= 254 or y >= 62
    return (200, 190, 150, 255) if edge else (20, 22, 28, 200)


def write_loading_screens(game):
    folder = os.path.join(game, "gfx", "loadingscreens")
    os.makedirs(folder, exist_ok=True)
    write_dds_argb(os.path.join(folder, "load_1.dds"), make_picture(256, 256, loading_sea))
    write_dds_argb(os.path.join(folder, "load_2.dds"), make_picture(256, 256, loading_map))
    write_dds_argb(os.path.join(game, "gfx", "load_textbg.dds"), make_picture(256, 64, text_bar))


def german_skin(width, height):
    """Field grey with a dark band along the bottom edge."""
    def paint(x, y):
        if y >= height - 4:
            return (30, 30, 28, 255)
        return (84 + (x * 16) // width, 88, 78, 255)
    return paint


def tinted_skin(width, height, colour):
    """A colour darkening to the right, with a dark band along the bottom edge."""
    def paint(x, y):
        if y >= height - 4:
            return (30, 30, 28, 255)
        shade = 16 - (x * 16) // width
        return tuple(min(255, c + shade) for c in colour) + (255,)
    return paint


# The faction members' ledger and country-view skins but Germany's.
FACTION_SKINS = {"ITA": (70, 96, 70), "ENG": (96, 70, 70), "FRA": (70, 78, 104), "SOV": (110, 64, 56)}


def write_skins(game):
    folder = os.path.join(game, "gfx", "interface", "skins")
    os.makedirs(folder, exist_ok=True)
    write_dds_argb(os.path.join(folder, "topbar_GER.dds"), make_picture(128, 16, german_skin(128, 16)))
    write_dds_argb(os.path.join(folder, "country_bg_GER.dds"), make_picture(64, 64, german_skin(64, 64)))
    for tag, colour in FACTION_SKINS.items():
        write_dds_argb(os.path.join(folder, f"country_bg_{tag}.dds"), make_picture(64, 64, tinted_skin(64, 64, colour)))


def berlin_picture(x, y):
    """Grey roofs under a pale sky, a dome rising over them."""
    dome = (x - 64) ** 2 + (y - 34) ** 2 < 14 ** 2 and y < 34
    roofs = y > 40 - (x * 7 % 11)
    if dome or (roofs and y > 30):
        return (70 + (x * 3) % 20, 74, 80, 255)
    return (150, 176 + y, 210, 255)


def write_province_pictures(game):
    folder = os.path.join(game, "gfx", "interface", "prov_pictures")
    os.makedirs(folder, exist_ok=True)
    write_dds(os.path.join(folder, "provimg_89.dds"), make_picture(128, 64, berlin_picture))


def blob(cx, cy, rx, ry, colour):
    """An ellipse of the colour, opaque inside, on nothing."""
    def paint(x, y):
        d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        return colour + (255,) if d <= 1.0 else (0, 0, 0, 0)
    return paint


def layered(*paints):
    """The first painter's opaque pixel wins, else the next one's."""
    def paint(x, y):
        for layer in paints:
            pixel = layer(x, y)
            if pixel[3]:
                return pixel
        return (0, 0, 0, 0)
    return paint


def cloud(colour):
    return layered(blob(32, 40, 26, 14, colour), blob(24, 30, 12, 12, colour), blob(40, 26, 14, 14, colour))


def streaks(colour, step, slope, length):
    """Short slanted strokes in rows, for rain, snow and wind."""
    def paint(x, y):
        column = (x + y * slope) % step
        return colour + (255,) if column < 2 and (y // length) % 2 == 0 else (0, 0, 0, 0)
    return paint


def bolt(x, y):
    """A zig-zag stroke from the top to the bottom."""
    centre = 32 + (8 - abs(y % 32 - 16)) * (1 if y < 32 else -1)
    return (255, 230, 60, 255) if abs(x - centre) < 3 else (0, 0, 0, 0)


def ring(colour, inner, outer):
    def paint(x, y):
        d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
        return colour + (255,) if inner <= d <= outer else (0, 0, 0, 0)
    return paint


def cross(colour):
    def paint(x, y):
        on = (abs(x - y) < 4 or abs(x + y - 63) < 4) and 12 <= x <= 51
        return colour + (255,) if on else (0, 0, 0, 0)
    return paint


# The weather symbols' layers (the base picture first) and the decals under
# selected units and ordered provinces.
WEATHER_PICTURES = {
    "weather_cloud": cloud((200, 205, 215)),
    "weather_partialcloud": layered(blob(36, 42, 20, 11, (220, 225, 230)), blob(22, 24, 14, 14, (250, 210, 60))),
    "weather_storm_cloud": cloud((90, 95, 110)),
    "weather_rain_layer": streaks((90, 140, 230), 8, 1, 4),
    "weather_snow_layer": streaks((250, 250, 255), 10, 0, 2),
    "weather_wind_layer": streaks((230, 235, 245), 16, 0, 1),
    "weather_lightning": bolt,
    "selection_projection": ring((250, 220, 80), 22, 30),
    "legal_selection_projection": ring((80, 230, 90), 18, 28),
    "illegal_selection_projection": layered(ring((230, 60, 50), 24, 30), cross((230, 60, 50))),
}


def write_map_symbols(folder):
    for name, paint in WEATHER_PICTURES.items():
        write_tga(os.path.join(folder, name + ".tga"), make_picture(64, 64, paint))


def puff(colour, softness):
    """A round spot of the colour whose alpha fades from its middle out."""
    def paint(x, y):
        d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5 / 16.0
        alpha = max(0.0, 1.0 - d) ** softness
        return colour + (int(alpha * 255),)
    return paint


# The textures of the flares: gun smoke greys and a fire's sparks, each kind
# in three shades that a flare draws its batches with.
EFFECT_PICTURES = {
    "gun_smoke_0": puff((200, 200, 195), 1.5),
    "gun_smoke_1": puff((160, 160, 155), 1.5),
    "gun_smoke_2": puff((120, 118, 112), 1.5),
    "fire_flare_0": puff((255, 230, 120), 2.0),
    "fire_flare_1": puff((255, 160, 50), 2.0),
    "fire_flare_2": puff((230, 80, 30), 2.0),
}


def write_effect_pictures(folder):
    for name, paint in EFFECT_PICTURES.items():
        write_tga(os.path.join(folder, name + ".tga"), make_picture(32, 32, paint))


def main():
    if len(sys.argv) == 3 and sys.argv[2] == "map":
        write_map_ground(sys.argv[1])
        return
    if len(sys.argv) != 2:
        sys.exit("usage: maketextures.py <game folder> [map]")
    folder = os.path.join(sys.argv[1], "gfx", "interface")
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "no_ship_selected": (make_picture(64, 32, no_ship), True),
        "button_frame": (frame(32, 32, (230, 210, 120, 255), (40, 50, 70, 255)), False),
        "overlay_marker": (frame(16, 16, (255, 255, 255, 255), (200, 30, 30, 255)), False),
        "crate": (make_picture(32, 32, crate), False),
        "map_plane": (make_picture(64, 64, map_plane), False),
        "map_models": (make_picture(256, 16, model_swatches), False),
        "tooltip_background": (frame(32, 32, (200, 190, 150, 255), (30, 32, 40, 230)), False),
        "minimap": (minimap(sys.argv[1]), False),
        "minimap_frame": (frame(200, 128, (200, 190, 150, 255), (30, 32, 40, 255)), False),
    }
    for name, (pixels, compressed) in pictures.items():
        write_tga(os.path.join(folder, name + ".tga"), pixels)
        if compressed:
            write_dds(os.path.join(folder, name + ".dds"), pixels)
    write_loading_screens(sys.argv[1])
    write_skins(sys.argv[1])
    write_province_pictures(sys.argv[1])
    write_map_symbols(folder)
    write_effect_pictures(folder)


# The map's ground.
SEED = 1936
WATER_COLOURS = (7, 8)
# Tile colours of the terrain sheet, by tile index (the terrain entries'
# priorities): plains, forest, hills, mountain, desert, marsh, arctic,
# ocean, lake.
TILE_COLOURS = [(112, 150, 70), (52, 96, 44), (138, 128, 80), (128, 124, 120), (214, 190, 130),
                (88, 110, 80), (236, 240, 244), (40, 70, 120), (60, 100, 140)]
SHEET_TILE = 56
SHEET_WIDTH = 512


def value_noise(rng, width, height, cell):
    """Smooth noise from 0 to 1, tiling, with lattice points every cell pixels."""
    columns, rows = max(width // cell, 1), max(height // cell, 1)
    lattice = [[rng.random() for _ in range(columns)] for _ in range(rows)]

    def sample(x, y):
        fx, fy = x / cell, y / cell
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = lattice[y0 % rows][x0 % columns]
        b = lattice[y0 % rows][(x0 + 1) % columns]
        c = lattice[(y0 + 1) % rows][x0 % columns]
        d = lattice[(y0 + 1) % rows][(x0 + 1) % columns]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    return [[sample(x, y) for x in range(width)] for y in range(height)]


def shade(colour, amount, alpha=255):
    return tuple(max(0, min(255, int(c * amount))) for c in colour) + (alpha,)


def terrain_sheet(rng, detail):
    """Nine tiles side by side, each SHEET_TILE square; less grain further up."""
    noise = value_noise(rng, SHEET_TILE, SHEET_TILE, 8)
    fine = value_noise(rng, SHEET_TILE, SHEET_TILE, 2)

    def paint(x, y):
        tile = x // SHEET_TILE
        if tile >= len(TILE_COLOURS):
            return (0, 0, 0, 255)
        lx = x % SHEET_TILE
        amount = 0.8 + 0.3 * noise[y][lx] + detail * 0.25 * (fine[y][lx] - 0.5)
        return shade(TILE_COLOURS[tile], amount)

    return make_picture(SHEET_WIDTH, SHEET_TILE, paint)


def noise_picture(rng, size, cell, low, high, alpha=255):
    noise = value_noise(rng, size, size, cell)
    return make_picture(size, size, lambda x, y: (int(low + (high - low) * noise[y][x]),) * 3 + (alpha,))


def tint_picture(rng, size, base):
    noise = value_noise(rng, size, size, 16)
    return make_picture(size, size, lambda x, y: shade(base, 0.9 + 0.2 * noise[y][x]))


def sea_normals(rng, size):
    height = value_noise(rng, size, size, 8)

    def paint(x, y):
        dx = height[y][(x + 1) % size] - height[y][x - 1]
        dy = height[(y + 1) % size][x] - height[y - 1][x]
        return (int(128 + 120 * dx), int(128 + 120 * dy), 230, 255)

    return make_picture(size, size, paint)


def read_bmp8(path):
    """The indices of an 8-bit BMP, the file's first row first (map row 0)."""
    with open(path, "rb") as file:
        data = file.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width + 3) // 4 * 4
    return [data[offset + row * stride:offset + row * stride + width] for row in range(abs(height))]


def water_colour_map(game):
    rows = read_bmp8(os.path.join(game, "map", "terrain.bmp"))
    deep, shallow = (24, 52, 96), (40, 90, 130)

    def paint(x, y):
        water = rows[y][x] in WATER_COLOURS
        colour = shallow if rows[y][x] == 8 else deep
        return colour + ((255,) if water else (0,))

    return make_picture(len(rows[0]), len(rows), paint)


def border_lines(width, colour, alpha):
    """A line across the middle of a square, softer at its edges."""
    def paint(x, y):
        distance = abs(y - 15.5)
        a = alpha if distance < width else max(0, int(alpha * (width + 2 - distance) / 2))
        return colour + (a,)
    return make_picture(32, 32, paint)


def diagonal_lines(colour, alpha):
    def paint(x, y):
        distance = abs(x - y) / 1.414
        return colour + ((alpha if distance < 1.5 else 0),)
    return make_picture(32, 32, paint)


def shore(rng):
    noise = value_noise(rng, 64, 64, 8)
    return make_picture(64, 64, lambda x, y: shade((236, 244, 250), 0.85 + 0.15 * noise[y][x], 200))


def alpha_ramp(paint_alpha):
    return make_picture(64, 64, lambda x, y: (255, 255, 255, paint_alpha(x, y)))


TREE_CELL = 32
TREE_LAYERS = 4
TREE_VARIANTS = 4


def tree(rng, colour):
    """The tree atlas: a row per variant; in each row the four layers seen from
    above, lowest on the left (a crown cut at that height), then the same four
    under snow. The top layer is the smallest disc."""
    noise = value_noise(rng, TREE_CELL, TREE_CELL, 4)
    centre = (TREE_CELL - 1) / 2.0

    def paint(x, y):
        cell_x, cell_y = x % TREE_CELL, y % TREE_CELL
        column, variant = x // TREE_CELL, y // TREE_CELL
        layer = TREE_LAYERS - 1 - column % TREE_LAYERS
        radius = (6 + 3 * layer) * (1.0 - 0.08 * variant)
        grain = noise[cell_y][cell_x]
        distance = ((cell_x - centre) ** 2 + (cell_y - centre) ** 2) ** 0.5
        if distance > radius * (0.85 + 0.3 * grain):
            return (0, 0, 0, 0)
        light = 0.7 + 0.15 * (TREE_LAYERS - layer) / TREE_LAYERS + 0.3 * grain - 0.05 * variant
        if column >= TREE_LAYERS:
            snow = tuple(int(c + (235 - c) * 0.6) for c in colour)
            return shade(snow, light)
        return shade(colour, light)

    return make_picture(2 * TREE_LAYERS * TREE_CELL, TREE_VARIANTS * TREE_CELL, paint)


RIVER_EXIT_CELLS = 11
RIVER_EXIT_CELL = 128


def river_body(rng):
    """Across the ribbon (x) clear at the banks, along it (y) a little noise."""
    noise = value_noise(rng, 64, 64, 8)

    def paint(x, y):
        bank = 1.0 - abs(x - 31.5) / 32.0
        return shade((70, 110, 150), 0.85 + 0.3 * noise[y][x], int(255 * min(1.0, bank * 2.5)))

    return make_picture(64, 64, paint)


def river_exit(rng):
    """Mouth cells of 128 pixels, each wider towards the sea (v = 1)."""
    noise = value_noise(rng, RIVER_EXIT_CELL, RIVER_EXIT_CELL, 16)

    def paint(x, y):
        cell = x // RIVER_EXIT_CELL
        u = (x % RIVER_EXIT_CELL + 0.5) / RIVER_EXIT_CELL
        spread = 0.25 + 0.25 * y / RIVER_EXIT_CELL + 0.02 * cell
        alpha = max(0.0, 1.0 - abs(u - 0.5) / spread) * (1.0 - y / RIVER_EXIT_CELL)
        return shade((70, 110, 150), 0.85 + 0.3 * noise[y][x % RIVER_EXIT_CELL], int(255 * min(1.0, alpha)))

    return make_picture(RIVER_EXIT_CELLS * RIVER_EXIT_CELL, RIVER_EXIT_CELL, paint)


def write_rivers(rng, path):
    write_tga(path("river_body.tga"), river_body(rng))
    write_tga(path("river_movement.tga"), noise_picture(rng, 64, 8, 96, 160))
    write_dds_argb(path("river_exit.dds"), river_exit(rng))


def write_map_ground(game):
    rng = random.Random(SEED)
    folder = os.path.join(game, "map", "terrain")
    os.makedirs(folder, exist_ok=True)

    def path(name):
        return os.path.join(folder, name)

    for index, name in enumerate(("texturesheet.tga", "texturesheet2.tga")):
        write_tga(path(name), terrain_sheet(rng, 1.0 - index * 0.8))
    for index, name in enumerate(("borders.tga", "borders2.tga", "borders3.tga", "borders4.tga")):
        write_tga(path(name), border_lines(1.0 + index * 0.5, (30, 24, 20), 220))
    write_tga(path("water_borders.tga"), border_lines(1.0, (200, 220, 240), 200))
    write_tga(path("water_diag_borders.tga"), diagonal_lines((200, 220, 240), 200))
    grey = noise_picture(rng, 64, 16, 112, 144)
    write_dds_argb(path("base.dds"), grey)
    write_dds_argb(path("colormap.dds"), tint_picture(rng, 128, (128, 126, 120)))
    write_dds_argb(path("colormap_political.dds"), tint_picture(rng, 128, (132, 132, 132)))
    write_dds_argb(path("stripes.dds"), make_picture(
        16, 16, lambda x, y: (255, 255, 255, 255 if (x + y) % 16 < 5 else 0)))
    write_dds_argb(path("colormap_water.dds"), water_colour_map(game))
    write_tga(path("terrainalpha.tga"), noise_picture(rng, 64, 8, 0, 255))
    write_dds_argb(path("noise-2d.dds"), noise_picture(rng, 64, 8, 0, 255))
    write_dds_argb(path("water_blur_20_pixels_tilable.dds"), tint_picture(rng, 64, (128, 136, 140)))
    write_dds_argb(path("water.dds"), tint_picture(rng, 64, (120, 128, 136)))
    write_dds_argb(path("test_noise.dds"), noise_picture(rng, 64, 4, 0, 255))
    write_dds_argb(path("noise_test2.dds"), noise_picture(rng, 64, 16, 96, 160))
    write_dds_argb(path("sea_normal.dds"), sea_normals(rng, 64))
    write_dds_argb(path("map_overlay_tile.dds"), noise_picture(rng, 64, 16, 110, 146))
    write_tga(path("shore.tga"), shore(rng))
    write_tga(path("shore_alpha.tga"), alpha_ramp(lambda x, y: 255 - y * 4))
    write_tga(path("shore_alpha_gradient.tga"), alpha_ramp(lambda x, y: int(255 * abs(32 - x) / 32)))
    write_tga(path("shore_alpha_outline.tga"), alpha_ramp(lambda x, y: 255 if y < 6 else 0))
    write_dds_argb(os.path.join(game, "map", "pine.dds"), tree(rng, (40, 80, 40)))
    write_dds_argb(os.path.join(game, "map", "birch.dds"), tree(rng, (110, 150, 60)))
    write_rivers(rng, path)


if __name__ == "__main__":
    main()
