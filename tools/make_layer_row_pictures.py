#!/usr/bin/env python3
"""Draws the Layer Manager's row and button pictures into data/bitmaps/<id>.bmp: the padlock
(154), the pencil (155) and the eye (156), each also faded (1541, 1542, 1543), 16 x 16 on a key
ground (the top-left pixel) so only the drawing shows; and the new layer, new sub-layer and
delete buttons (3071, 3070, 3072) in the palette icons' 30 x 24 form."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_palette_icons as icons  # noqa: E402

KEY = (255, 0, 255)
INK = (20, 20, 40)
FADED = (150, 150, 160)
EYE_BLUE = (30, 60, 170)
FADED_BLUE = (150, 165, 210)


class Small(icons.Picture):
    def __init__(self, size=16):
        self.w = self.h = size
        self.px = [[KEY] * size for _ in range(size)]
        self.dx = self.dy = 0

    def set(self, x, y, colour=INK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour


def padlock(p, ink):
    p.arc(8, 6, 3, 4, 0, 180, ink)
    p.line(5, 6, 5, 8, ink)
    p.line(11, 6, 11, 8, ink)
    p.fill(3, 8, 13, 14, ink)
    p.set(8, 11, KEY)


def pencil(p, ink):
    for d in range(3):
        p.line(4 + d, 13 - d + 2, 13 + d - 2, 4 - d + 2, ink)
    p.line(3, 14, 5, 14, ink)
    p.line(12, 2, 14, 4, ink)


def eye(p, ink, pupil):
    p.arc(8, 8, 7, 4, 0, 360, ink)
    p.fill(6, 6, 10, 10, pupil)


def bmp(p, w, h):
    row = w * 3
    pad = (4 - row % 4) % 4
    data = b""
    for y in range(h - 1, -1, -1):
        data += b"".join(bytes((b, g, r)) for r, g, b in p.px[y]) + b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def new_layer(p):  # a sheet with a plus
    p.box(6, 5, 20, 19)
    p.line(23, 4, 23, 12, icons.ACCENT)
    p.line(19, 8, 27, 8, icons.ACCENT)


def new_sub_layer(p):  # a sheet and an indented one with a plus
    p.box(4, 3, 16, 11)
    p.box(10, 13, 22, 21)
    p.line(25, 12, 25, 20, icons.ACCENT)
    p.line(21, 16, 29, 16, icons.ACCENT)


def delete_layer(p):  # a sheet crossed out
    p.box(6, 5, 20, 19)
    p.line(8, 7, 18, 17, icons.ACCENT)
    p.line(18, 7, 8, 17, icons.ACCENT)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    small = {154: lambda p: padlock(p, INK), 1541: lambda p: padlock(p, FADED),
             155: lambda p: pencil(p, INK), 1543: lambda p: pencil(p, FADED),
             156: lambda p: eye(p, INK, EYE_BLUE), 1542: lambda p: eye(p, FADED, FADED_BLUE)}
    for number, draw in small.items():
        p = Small()
        draw(p)
        with open(os.path.join(out, f"{number}.bmp"), "wb") as f:
            f.write(bmp(p, 16, 16))
    for number, draw in {3071: new_layer, 3070: new_sub_layer, 3072: delete_layer}.items():
        p = icons.Picture(icons.GROUND)
        draw(p)
        with open(os.path.join(out, f"{number}.bmp"), "wb") as f:
            f.write(icons.bmp(p))


if __name__ == "__main__":
    main()
