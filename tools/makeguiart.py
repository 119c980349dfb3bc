#!/usr/bin/env python3
"""Makes the sample game's GUI sprite strips from the descriptions beside it.

    python3 tools/makeguiart.py game

reads every tools/guiart/*.txt and writes <game>/gfx/interface/<file> as a
32-bit TGA (a file name may lead elsewhere under gfx/, "../pictures/..."). Each line describes one strip of frames laid side by side:

    <file> <frame width> <height> <frames> <style> <r>,<g>,<b>

'#' starts a comment. Styles:
    button  bevelled box; frames up, over (lighter), down (sunken), disabled (grey)
    round   a filled disc with a rim, shaded as button
    icon    a framed square, each frame a step brighter
    fetch   a button face with a picture: frame 1 a downward arrow (fetch),
            frame 2 a tick (ready to unpack)
    mask    white disc on transparent, for masking shields
    panel   flat box with a one-pixel border (window backgrounds, tracks)
    statebutton, stateround
            button and round with the frames in the order a button shows
            them: up, down, over, disabled
    backdrop
            a front-end menu panel: a shade that darkens downwards inside
            a double rim
    counterplate  a unit counter's background: light face, rim of half alpha
    countermask   opaque red but for the rounded corners (picking and cut-out)
    sizepips      frame n shows n pips of a unit's size over the symbol box
    retreat       diagonal opaque stripes on transparent (a retreating flag)
    triangle      a panel with the alignment triangle drawn on it
    progress      a bar over a dark track, in percent: frame n (counting from
                  0) filled to n percent; 101 frames show 0 to 100
    pips          a row of square cells as tall as the strip: frame n
                  (counting from 0) lights the first n, a count of 0 and up
    stateframe    a window frame for nine-slice drawing, borders of 16 pixels
                  round a striped middle, its frames in button state order
    tile          a tile of a checked pattern, each frame a step brighter
    solid         one colour all over
    shieldmask    a country shield's shape, white on transparent
    shieldframe   a rim round a 48 x 40 shield centred in the picture
    symbol_<glyph>  a unit's symbol box: cross, oval, slash, dot, crossoval,
                  hull, wing, hq, query
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from maketextures import write_tga  # noqa: E402


def clamp(value):
    return max(0, min(255, int(value)))


def shade(colour, factor):
    return tuple(clamp(c * factor) for c in colour)


def grey(colour):
    level = sum(colour) // 3
    return (level, level, level)


def button_face(colour, frame):
    """Face colour and whether the bevel is sunken, by visual state."""
    if frame == 1:
        return shade(colour, 1.3), False
    if frame == 2:
        return shade(colour, 0.8), True
    if frame == 3:
        return grey(colour), False
    return colour, False


def paint_button(width, height, frame, colour):
    face, sunken = button_face(colour, frame)
    light, dark = shade(face, 1.5), shade(face, 0.5)
    if sunken:
        light, dark = dark, light

    def paint(x, y):
        if x == 0 or y == 0:
            return light + (255,)
        if x == width - 1 or y == height - 1:
            return dark + (255,)
        return face + (255,)
    return paint


def paint_round(width, height, frame, colour):
    face, sunken = button_face(colour, frame)
    rim = shade(face, 0.7 if not sunken else 1.4)
    cx, cy = (width - 1) / 2, (height - 1) / 2
    radius = min(width, height) / 2

    def paint(x, y):
        distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if distance > radius:
            return (0, 0, 0, 0)
        return (rim if distance > radius - 2 else face) + (255,)
    return paint


def paint_icon(width, height, frame, colour):
    face = shade(colour, 1 + 0.3 * frame)

    def paint(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return (0, 0, 0, 255)
        return face + (255,)
    return paint


def paint_mask(width, height, frame, colour):
    cx, cy = (width - 1) / 2, (height - 1) / 2
    radius = min(width, height) / 2

    def paint(x, y):
        inside = (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        return (255, 255, 255, 255) if inside else (0, 0, 0, 0)
    return paint


def paint_panel(width, height, frame, colour):
    border = shade(colour, 0.5)

    def paint(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return border + (255,)
        return colour + (255,)
    return paint


STYLES = {
    "button": paint_button,
    "round": paint_round,
    "icon": paint_icon,
    "mask": paint_mask,
    "panel": paint_panel,
}


def parse_line(path, number, line):
    fields = line.split("#", 1)[0].split()
    if not fields:
        return None
    if len(fields) != 6 or fields[4] not in STYLES:
        print(f"{path}:{number}: expected <file> <width> <height> <frames> <style> <r,g,b>: {line.strip()}")
        return None
    try:
        width, height, frames = (int(v) for v in fields[1:4])
        colour = tuple(int(v) for v in fields[5].split(","))
    except ValueError:
        print(f"{path}:{number}: not a number: {line.strip()}")
        return None
    if width <= 0 or height <= 0 or frames <= 0 or len(colour) != 3:
        print(f"{path}:{number}: bad size or colour: {line.strip()}")
        return None
    return fields[0], width, height, frames, STYLES[fields[4]], colour


def make_strip(width, height, frames, style, colour):
    painters = [style(width, height, frame, colour) for frame in range(frames)]
    return [[painters[x // width](x % width, y) for x in range(width * frames)] for y in range(height)]


def main(game):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(game, "gfx", "interface")
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(here, "guiart", "*.txt"))):
        with open(path) as file:
            for number, line in enumerate(file, 1):
                sprite = parse_line(path, number, line)
                if sprite:
                    name, *shape = sprite
                    target = os.path.normpath(os.path.join(out, name))
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    write_tga(target, make_strip(*shape))


# A button shows frame 1 up, 2 down, 3 over and 4 disabled.
STATE_ORDER = (0, 2, 1, 3)


def in_state_order(painter):
    def paint(width, height, frame, colour):
        return painter(width, height, STATE_ORDER[frame % 4], colour)
    return paint


# A counter's symbol box, in counter pixels of a 128 x 64 plate.
BOX = (40, 16, 88, 48)


def paint_counter_plate(width, height, frame, colour):
    def paint(x, y):
        if min(x, y, width - 1 - x, height - 1 - y) < 3:
            return (90, 90, 90, 128)
        return colour + (255,)
    return paint


def paint_counter_mask(width, height, frame, colour):
    radius = 6

    def paint(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        inside = (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        return (255, 255, 255, 255) if inside else (0, 0, 0, 0)
    return paint


def paint_size_pips(width, height, frame, colour):
    left, top, right, _ = BOX
    middle = (left + right) // 2

    def paint(x, y):
        start = middle - frame * 4
        if top - 9 <= y < top - 3 and start <= x < start + frame * 8 and (x - start) % 8 < 5:
            return colour + (255,)
        return (0, 0, 0, 0)
    return paint


def paint_retreat(width, height, frame, colour):
    def paint(x, y):
        return colour + (255,) if (x + y) % 16 < 8 else (0, 0, 0, 0)
    return paint


def on_glyph(glyph, u, v):
    """Whether (u, v), from 0 to 1 across the box, lies on the glyph."""
    near = 0.07
    ellipse = ((u - 0.5) / 0.3) ** 2 + ((v - 0.5) / 0.25) ** 2
    if glyph == "cross":
        return abs(u - v) < near or abs(u + v - 1) < near
    if glyph == "oval":
        return abs(ellipse - 1) < 0.25
    if glyph == "slash":
        return abs(u + v - 1) < near
    if glyph == "dot":
        return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.02
    if glyph == "crossoval":
        return on_glyph("cross", u, v) or on_glyph("oval", u, v)
    if glyph == "hull":
        return 0.55 < v < 0.75 and abs(u - 0.5) < 0.4 - (v - 0.55)
    if glyph == "wing":
        return (abs(v - 0.5) < 0.08 and abs(u - 0.5) < 0.35) or (abs(u - 0.45) < 0.06 and abs(v - 0.5) < 0.35)
    if glyph == "hq":
        return u < 0.15 or (v < 0.35 and u < 0.6)
    return abs(((u - 0.5) ** 2 + (v - 0.4) ** 2) ** 0.5 - 0.2) < 0.05 or ((u - 0.5) ** 2 + (v - 0.8) ** 2) < 0.004


def paint_symbol(glyph):
    def style(width, height, frame, colour):
        left, top, right, bottom = BOX

        def paint(x, y):
            if not (left <= x < right and top <= y < bottom):
                return (0, 0, 0, 0)
            if x in (left, right - 1) or y in (top, bottom - 1):
                return (0, 0, 0, 255)
            u = (x - left) / (right - left - 1)
            v = (y - top) / (bottom - top - 1)
            return (0, 0, 0, 255) if on_glyph(glyph, u, v) else colour + (255,)
        return paint
    return style


STYLES["counterplate"] = paint_counter_plate
STYLES["countermask"] = paint_counter_mask
STYLES["sizepips"] = paint_size_pips
STYLES["retreat"] = paint_retreat
for _glyph in ("cross", "oval", "slash", "dot", "crossoval", "hull", "wing", "hq", "query"):
    STYLES["symbol_" + _glyph] = paint_symbol(_glyph)

STYLES["statebutton"] = in_state_order(paint_button)
STYLES["stateround"] = in_state_order(paint_round)


def paint_backdrop(width, height, frame, colour):
    """The front end's menu panels: darkening from the top, a double rim."""
    rim = shade(colour, 2.2)

    def paint(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        if edge in (0, 3):
            return rim + (255,)
        return shade(colour, 1.2 - 0.5 * y / height) + (235,)
    return paint


STYLES["backdrop"] = paint_backdrop


def paint_progress(width, height, frame, colour):
    filled = width * min(1.0, frame / 100)

    def paint(x, y):
        if y in (0, height - 1) or x in (0, width - 1):
            return (0, 0, 0, 255)
        return (colour if x < filled else shade(colour, 0.25)) + (255,)
    return paint


STYLES["progress"] = paint_progress


def on_fetch_picture(frame, u, v):
    """The arrow or the tick, (u, v) from 0 to 1 across the face."""
    if frame == 0:
        shaft = abs(u - 0.5) < 0.08 and 0.15 < v < 0.55
        head = 0.5 <= v < 0.85 and abs(u - 0.5) < 0.85 - v
        return shaft or head
    short_arm = 0.25 < u < 0.45 and abs(v - (u + 0.3)) < 0.1
    long_arm = 0.4 <= u < 0.8 and abs(v - (1.2 - u)) < 0.1
    return short_arm or long_arm


def paint_fetch(width, height, frame, colour):
    button = paint_button(width, height, 0, colour)

    def paint(x, y):
        if 0 < x < width - 1 and 0 < y < height - 1 and on_fetch_picture(frame, x / (width - 1), y / (height - 1)):
            return (240, 240, 230, 255)
        return button(x, y)
    return paint


STYLES["fetch"] = paint_fetch


def paint_triangle(width, height, frame, colour):
    """The alignment triangle on a panel: the apex 8 pixels below the top
    centre, the base 173 pixels lower and 200 wide, as the ideology groups'
    corners lie one pixel a unit from the markers' origin."""
    panel = paint_panel(width, height, frame, colour)
    apex_x, apex_y, depth, half = width / 2, 8, 173, 100
    line = shade(colour, 2.5)

    def paint(x, y):
        v = y - apex_y
        if v < 0 or v > depth:
            return panel(x, y)
        reach = half * v / depth
        if abs(abs(x - apex_x) - reach) <= 1.2 or (depth - v <= 1 and abs(x - apex_x) <= reach):
            return line + (255,)
        if abs(x - apex_x) < reach:
            return shade(colour, 1.3) + (255,)
        return panel(x, y)
    return paint


STYLES["triangle"] = paint_triangle


def paint_pips(width, height, frame, colour):
    def paint(x, y):
        if x % height == height - 1:
            return (0, 0, 0, 0)
        if y in (0, height - 1) or x % height == 0:
            return (0, 0, 0, 255)
        return (colour if x // height < frame else shade(colour, 0.25)) + (255,)
    return paint


STYLES["pips"] = paint_pips


# The border width of the frames, as their .gfx types give it.
FRAME_BORDER = 16


def paint_frame(width, height, frame, colour):
    """A bevelled rim and a band as wide as the border; the middle striped
    with a period that divides the middle strip, so that repeats join."""
    face, sunken = button_face(colour, frame)
    light, dark = shade(face, 1.6), shade(face, 0.45)
    if sunken:
        light, dark = dark, light
    band = shade(face, 0.75)

    def paint(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        if edge == 0:
            return (0, 0, 0, 255)
        if edge < 3:
            return (light if min(x, y) == edge else dark) + (255,)
        if edge < FRAME_BORDER - 2:
            return band + (255,)
        if edge < FRAME_BORDER:
            return dark + (255,)
        return (shade(face, 1.1) if (x + y) % 8 < 4 else face) + (255,)
    return paint


STYLES["stateframe"] = in_state_order(paint_frame)


def paint_tile(width, height, frame, colour):
    face = shade(colour, 1 + 0.25 * frame)

    def paint(x, y):
        checked = (x * 2 // width + y * 2 // height) % 2 == 0
        return (face if checked else shade(face, 0.7)) + (255,)
    return paint


STYLES["tile"] = paint_tile


def paint_solid(width, height, frame, colour):
    return lambda x, y: colour + (255,)


STYLES["solid"] = paint_solid


# A country shield: a mask of this size centred in a frame of this size.
SHIELD_MASK = (48, 40)


def in_shield(x, y, width, height, grow=0):
    """Inside a shield of the size grown by a margin: square above, narrowing
    to a point below."""
    left, top = -grow, -grow
    right, bottom = width - 1 + grow, height - 1 + grow
    if not (left <= x <= right and top <= y <= bottom):
        return False
    shoulder = top + (bottom - top) * 0.55
    if y <= shoulder:
        return True
    half = (right - left) / 2 * (1 - (y - shoulder) / (bottom - shoulder + 1))
    return abs(x - (left + right) / 2) <= half


def paint_shield_mask(width, height, frame, colour):
    return lambda x, y: (255, 255, 255, 255) if in_shield(x, y, width, height) else (0, 0, 0, 0)


def paint_shield_frame(width, height, frame, colour):
    """A rim round the mask's shape centred in the frame, clear elsewhere."""
    mask_width, mask_height = SHIELD_MASK
    left, top = (width - mask_width) // 2, (height - mask_height) // 2

    def paint(x, y):
        inside = in_shield(x - left, y - top, mask_width, mask_height)
        rim = in_shield(x - left, y - top, mask_width, mask_height, 3)
        return colour + (255,) if rim and not inside else (0, 0, 0, 0)
    return paint


STYLES["shieldmask"] = paint_shield_mask
STYLES["shieldframe"] = paint_shield_frame


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "game")
