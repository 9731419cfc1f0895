#!/usr/bin/env python3
"""Draws the icons of the Solids palette's Profiles pop-up into data/bitmaps/<id>.bmp with the
palette icons' drawing helpers (make_palette_icons.py): lathe, extrude, sweep, two-rail sweep,
cutout, add, skin and pipe, each with its pressed face under id + 12000."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_palette_icons as icons  # noqa: E402

ACCENT = icons.ACCENT


def lathe(p):  # a profile turned about an axis line
    p.line(15, 2, 15, 21, ACCENT)
    p.box(17, 6, 22, 17)
    p.arc(15, 6, 7, 2, 180, 360)
    p.arc(15, 17, 7, 2, 180, 360)
    p.line(8, 6, 8, 17)


def extrude(p):  # a circle pushed up into a cylinder
    p.arc(15, 18, 8, 3, 0, 360, ACCENT)
    p.arc(15, 6, 8, 3, 0, 360)
    p.line(7, 6, 7, 18)
    p.line(23, 6, 23, 18)


def sweep(p):  # a profile along a curved path
    p.arc(15, 20, 10, 14, 90, 180, ACCENT)
    p.arc(15, 20, 6, 10, 90, 180)
    p.line(5, 20, 9, 20)
    p.line(15, 6, 15, 10)


def two_rail(p):  # a section between two rails
    p.arc(15, 24, 12, 16, 60, 150, ACCENT)
    p.arc(15, 24, 6, 10, 60, 150, ACCENT)
    p.line(11, 9, 7, 15)


def cutout(p):  # a pocket in a block
    p.box(4, 8, 26, 20)
    p.fill(11, 8, 19, 14, icons.GROUND)
    p.box(11, 8, 19, 14, ACCENT)


def add(p):  # a boss on a block
    p.box(4, 12, 26, 20)
    p.box(11, 4, 19, 12, ACCENT)


def skin(p):  # sections skinned by lines
    p.arc(8, 12, 3, 7, 0, 360)
    p.arc(22, 12, 3, 7, 0, 360)
    p.line(8, 5, 22, 5, ACCENT)
    p.line(8, 19, 22, 19, ACCENT)


def pipe(p):  # a tube along a path
    p.arc(15, 22, 11, 15, 90, 180)
    p.arc(15, 22, 7, 11, 90, 180)
    p.arc(15, 9, 2, 2, 0, 360, ACCENT)


PROFILE_ICONS = {4600: lathe, 4601: extrude, 4602: sweep, 4603: two_rail, 4604: cutout,
                 4605: add, 4606: skin, 4607: pipe}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for icon, draw in PROFILE_ICONS.items():
        for pressed in (False, True):
            p = icons.Picture(icons.PRESSED_GROUND if pressed else icons.GROUND)
            if pressed:
                p.dx = p.dy = 1
            draw(p)
            number = icon + icons.PRESSED_OFFSET if pressed else icon
            with open(os.path.join(out, f"{number}.bmp"), "wb") as f:
                f.write(icons.bmp(p))


if __name__ == "__main__":
    main()
