#!/usr/bin/env python3
"""Makes the sample game's interface textures from simple drawings.

    python3 tools/maketextures.py game

writes to <game>/gfx/interface/ 32-bit TGA files and, for the pictures that
ship compressed, a DDS file beside the TGA: DXT5 blocks made by a plain
encoder (end points from the block's darkest and brightest pixel), with the
whole chain of mipmaps. The loading screens (<game>/gfx/loadingscreens/)
and their text bar (<game>/gfx/load_textbg.dds) are uncompressed 32-bit
DDS files.
"""

import os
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


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: maketextures.py <game folder>")
    folder = os.path.join(sys.argv[1], "gfx", "interface")
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "no_ship_selected": (make_picture(64, 32, no_ship), True),
        "button_frame": (frame(32, 32, (230, 210, 120, 255), (40, 50, 70, 255)), False),
        "overlay_marker": (frame(16, 16, (255, 255, 255, 255), (200, 30, 30, 255)), False),
        "crate": (make_picture(32, 32, crate), False),
        "map_plane": (make_picture(64, 64, map_plane), False),
        "tooltip_background": (frame(32, 32, (200, 190, 150, 255), (30, 32, 40, 230)), False),
    }
    for name, (pixels, compressed) in pictures.items():
        write_tga(os.path.join(folder, name + ".tga"), pixels)
        if compressed:
            write_dds(os.path.join(folder, name + ".dds"), pixels)
    write_loading_screens(sys.argv[1])


if __name__ == "__main__":
    main()
