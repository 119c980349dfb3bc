#!/usr/bin/env python3
"""Makes the sample game's mouse cursors from simple drawings.

    python3 tools/makecursors.py game

writes the 13 cursors to <game>/gfx/cursors/: 32 x 32 pixels, 32 bits with
alpha and an AND mask. The animated ones (.ani) hold two frames.
"""

import math
import os
import struct
import sys

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
RED = (220, 30, 30, 255)
GREEN = (40, 190, 60, 255)
YELLOW = (240, 200, 40, 255)
BLUE = (50, 110, 230, 255)


class Canvas:
    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, inside, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def ring(self, cx, cy, outer, inner, colour):
        self.fill(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        def near(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2
        self.fill(near, colour)

    def arrow(self, colour=WHITE):
        # An outlined pointer with its tip at (0, 0).
        def inside(x, y, grow):
            return y <= 20 + grow and x <= y * 0.7 + grow and x >= -grow and y >= -grow
        self.fill(lambda x, y: inside(x, y, 1.2), BLACK)
        self.fill(lambda x, y: inside(x - 1, y - 2, 0), colour)


def bitmap(canvas):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, a)
                       for row in reversed(canvas.pixels) for (r, g, b, a) in row)
    mask = b""
    for row in reversed(canvas.pixels):
        bits = 0
        for (_, _, _, a) in row:
            bits = (bits << 1) | (1 if a == 0 else 0)
        mask += struct.pack(">I", bits)
    return header + colours + mask


def cursor_file(canvas, hot):
    image = bitmap(canvas)
    return (struct.pack("<HHH", 0, 2, 1) +
            struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot[0], hot[1], len(image), 22) + image)


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def animated_file(frames, hot, rate):
    header = struct.pack("<9I", 36, len(frames), len(frames), 0, 0, 0, 0, rate, 1)
    frame_list = b"fram" + b"".join(chunk(b"icon", cursor_file(f, hot)) for f in frames)
    body = b"ACON" + chunk(b"anih", header) + chunk(b"LIST", frame_list)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def centred(draw):
    canvas = Canvas()
    draw(canvas)
    return canvas


def arrow_with(mark):
    canvas = Canvas()
    canvas.arrow()
    mark(canvas)
    return canvas


def cross(canvas, colour):
    canvas.line(18, 18, 29, 29, 3, colour)
    canvas.line(29, 18, 18, 29, 3, colour)


def hourglass(canvas, sand_top):
    canvas.fill(lambda x, y: 6 <= y <= 26 and abs(x - 16) <= abs(y - 16) * 0.8 + 1.5, BLACK)
    canvas.fill(lambda x, y: 8 <= y <= 24 and abs(x - 16) <= abs(y - 16) * 0.8, WHITE)
    top = (lambda x, y: 8 <= y <= 14) if sand_top else (lambda x, y: 18 <= y <= 24)
    canvas.fill(lambda x, y: top(x, y) and abs(x - 16) <= abs(y - 16) * 0.8 - 1, YELLOW)


def flag(canvas, colour):
    canvas.line(9, 4, 9, 28, 2, BLACK)
    canvas.fill(lambda x, y: 10 <= x <= 26 and 4 <= y <= 4 + (26 - x) * 0.6, colour)


def target(canvas, colour):
    canvas.ring(16, 16, 12, 10, colour)
    canvas.ring(16, 16, 5, 3, colour)
    canvas.line(16, 1, 16, 31, 2, colour)
    canvas.line(1, 16, 31, 16, 2, colour)


def move_arrows(colour):
    def draw(canvas):
        canvas.line(4, 16, 28, 16, 3, colour)
        canvas.line(28, 16, 22, 10, 3, colour)
        canvas.line(28, 16, 22, 22, 3, colour)
    return draw


def dragselect(canvas, dash):
    for i in range(2, 30):
        if (i // 3 + dash) % 2 == 0:
            for x, y in ((i, 2), (i, 29), (2, i), (29, i)):
                canvas.put(x, y, WHITE)


CURSORS = [
    ("normal.cur", lambda: arrow_with(lambda c: None), (0, 0)),
    ("busy.ani", [lambda: centred(lambda c: hourglass(c, True)),
                  lambda: centred(lambda c: hourglass(c, False))], (16, 16)),
    ("cant_move.cur", lambda: arrow_with(lambda c: cross(c, RED)), (0, 0)),
    ("dragselect.ani", [lambda: centred(lambda c: dragselect(c, 0)),
                        lambda: centred(lambda c: dragselect(c, 1))], (2, 2)),
    ("selected.cur", lambda: arrow_with(lambda c: c.ring(24, 24, 6, 4, GREEN)), (0, 0)),
    ("no_move.ani", [lambda: centred(lambda c: (c.ring(16, 16, 12, 9, RED), c.line(8, 8, 24, 24, 3, RED))),
                     lambda: centred(lambda c: (c.ring(16, 16, 11, 8, RED), c.line(9, 9, 23, 23, 3, RED)))],
     (16, 16)),
    ("friendly_move.ani", [lambda: centred(move_arrows(GREEN)), lambda: centred(move_arrows(WHITE))], (28, 16)),
    ("attack_move.ani", [lambda: centred(lambda c: target(c, RED)),
                         lambda: centred(lambda c: target(c, YELLOW))], (16, 16)),
    ("embark.cur", lambda: centred(lambda c: (c.line(16, 4, 16, 26, 3, BLUE), c.line(8, 9, 24, 9, 3, BLUE),
                                              c.ring(16, 20, 9, 7, BLUE))), (16, 4)),
    ("exploration.cur", lambda: centred(lambda c: (c.ring(12, 12, 9, 7, WHITE), c.line(18, 18, 29, 29, 4, WHITE))),
     (12, 12)),
    ("deploy_valid.ani", [lambda: centred(lambda c: flag(c, GREEN)), lambda: centred(lambda c: flag(c, WHITE))],
     (9, 28)),
    ("deploy_not_valid.cur", lambda: centred(lambda c: (flag(c, RED), cross(c, RED))), (9, 28)),
    ("objective.cur", lambda: centred(lambda c: target(c, YELLOW)), (16, 16)),
]


def main():
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "game", "gfx", "cursors")
    os.makedirs(folder, exist_ok=True)
    for name, drawing, hot in CURSORS:
        if name.endswith(".ani"):
            data = animated_file([draw() for draw in drawing], hot, 20)
        else:
            data = cursor_file(drawing(), hot)
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
