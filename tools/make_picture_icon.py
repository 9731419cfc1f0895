#!/usr/bin/env python3
"""Draws the picture icon, data/bitmaps/151.bmp: the 32 x 32 stand-in that a picture entity
shows at its first corner when it is not shown in full (its display mode 2), in the palette
icons' style: a framed landscape of two hills under a sun on the icons' ground."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_layer_row_pictures as rows  # noqa: E402
import make_palette_icons as icons  # noqa: E402

SIZE = 32
SKY = (150, 190, 230)
HILL = (60, 130, 60)
FAR_HILL = (110, 165, 90)
SUN = (235, 190, 40)


class Icon(icons.Picture):
    def __init__(self):
        self.w = self.h = SIZE
        self.px = [[icons.GROUND] * SIZE for _ in range(SIZE)]
        self.dx = self.dy = 0

    def set(self, x, y, colour=icons.INK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour


def picture(p):
    # The sky inside a frame of two pixels, a sun, a far hill and a near one.
    p.fill(4, 5, 27, 26, SKY)
    for cy in range(8, 15):
        for cx in range(19, 26):
            if (cx - 22) ** 2 + (cy - 11) ** 2 <= 9:
                p.set(cx, cy, SUN)
    for x in range(4, 28):
        far = 18 - 6 * max(0.0, 1 - abs(x - 11) / 8.0)
        near = 22 - 5 * max(0.0, 1 - abs(x - 21) / 7.0)
        for y in range(int(far), 27):
            p.set(x, y, FAR_HILL)
        for y in range(int(near), 27):
            p.set(x, y, HILL)
    p.box(3, 4, 28, 27)
    p.box(2, 3, 29, 28)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    p = Icon()
    picture(p)
    with open(os.path.join(out, "151.bmp"), "wb") as f:
        f.write(rows.bmp(p, SIZE, SIZE))


if __name__ == "__main__":
    main()
