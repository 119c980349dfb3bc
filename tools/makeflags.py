#!/usr/bin/env python3
"""Makes a stylised flag for every country of the sample game.

    python3 tools/makeflags.py game

reads <game>/common/countries.txt and country_colors.txt and writes
<game>/gfx/flags/<TAG>.tga, 93 x 64 pixels: a pattern picked from the tag
(stripes, a cross, a band or a disc) in the country's map colours.
"""

import os
import re
import sys

from maketextures import make_picture, write_tga

WIDTH = 93
HEIGHT = 64
WHITE = (240, 240, 235, 255)


def read_tags(game):
    with open(os.path.join(game, "common", "countries.txt")) as file:
        return re.findall(r"^([A-Z]{3})\s*=", file.read(), re.MULTILINE)


def read_colours(game):
    with open(os.path.join(game, "common", "country_colors.txt")) as file:
        text = file.read()
    colours = {}
    for tag, body in re.findall(r"([A-Z]{3})\s*=\s*\{(.*?)\n\}", text, re.DOTALL):
        found = re.findall(r"color\d\s*=\s*\{\s*(\d+)\s+(\d+)\s+(\d+)\s*\}", body)
        colours[tag] = [tuple(int(v) for v in rgb) + (255,) for rgb in found]
    return colours


def pattern(tag, colours):
    dark, light = colours[1], colours[2]
    main = colours[0]
    kind = sum(ord(c) for c in tag) % 4

    def paint(x, y):
        if kind == 0:
            return (main, WHITE, dark)[x * 3 // WIDTH]
        if kind == 1:
            return WHITE if abs(x - 30) < 6 or abs(y - 32) < 6 else main
        if kind == 2:
            return (light, main, dark)[y * 3 // HEIGHT]
        return WHITE if (x - 46) ** 2 + (y - 32) ** 2 < 18 ** 2 else main

    return paint


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: makeflags.py <game folder>")
    game = sys.argv[1]
    folder = os.path.join(game, "gfx", "flags")
    os.makedirs(folder, exist_ok=True)
    colours = read_colours(game)
    grey = [(120, 120, 120, 255), (70, 70, 70, 255), (170, 170, 170, 255)]
    for tag in read_tags(game):
        found = colours.get(tag, grey)
        write_tga(os.path.join(folder, tag + ".tga"), make_picture(WIDTH, HEIGHT, pattern(tag, found + grey[len(found):])))


if __name__ == "__main__":
    main()
