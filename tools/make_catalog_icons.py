#!/usr/bin/env python3
"""Draws the icons of the parts catalog's palette into data/bitmaps/<id>.bmp (975-986) with the
palette icons' drawing helpers (make_palette_icons.py): insert, insert according, view, edit,
change, recalculate, edit symbol, edit links, group, edit data, bill of materials and options,
each with its pressed face under id + 12000."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_palette_icons as icons  # noqa: E402

ACCENT = icons.ACCENT


def bolt(p):  # a hexagon-headed bolt, the catalog's part
    p.box(5, 8, 10, 16)
    p.box(10, 10, 24, 14)
    for x in range(13, 24, 3):
        p.line(x, 10, x - 1, 14)


def plus(p, x, y):
    p.line(x - 3, y, x + 3, y, ACCENT)
    p.line(x, y - 3, x, y + 3, ACCENT)


def insert(p):
    bolt(p)
    plus(p, 24, 5)


def according(p):
    bolt(p)
    p.line(18, 3, 27, 3, ACCENT)
    p.line(18, 6, 27, 6, ACCENT)


def view(p):
    p.arc(15, 12, 11, 6, 0, 360)
    p.arc(15, 12, 3, 3, 0, 360, ACCENT)
    p.fill(14, 11, 16, 13, ACCENT)


def edit(p):
    bolt(p)
    p.line(20, 20, 27, 13, ACCENT)
    p.line(21, 21, 28, 14, ACCENT)


def change(p):
    p.box(3, 4, 11, 12)
    p.box(17, 11, 27, 21)
    p.line(12, 16, 16, 16, ACCENT)
    p.line(14, 14, 16, 16, ACCENT)
    p.line(14, 18, 16, 16, ACCENT)


def recalc(p):
    p.arc(15, 12, 8, 8, 30, 330, ACCENT)
    p.line(22, 6, 22, 10, ACCENT)
    p.line(22, 10, 18, 10, ACCENT)
    p.line(12, 12, 18, 12)


def edit_symbol(p):
    p.arc(11, 12, 6, 6, 0, 360)
    p.line(5, 12, 17, 12)
    p.line(20, 20, 27, 13, ACCENT)


def edit_links(p):
    p.arc(10, 12, 5, 4, 0, 360)
    p.arc(20, 12, 5, 4, 0, 360, ACCENT)


def group(p):
    p.box(3, 3, 26, 20, ACCENT)
    p.box(6, 6, 13, 12)
    p.box(15, 10, 23, 17)


def edit_data(p):
    for y in (5, 10, 15, 20):
        p.line(4, y, 20, y)
    p.line(22, 20, 27, 13, ACCENT)


def bom(p):
    p.box(4, 3, 25, 21)
    for y in (7, 11, 15):
        p.line(4, y, 25, y)
    p.line(10, 3, 10, 21, ACCENT)


def options(p):
    p.arc(15, 12, 7, 7, 0, 360)
    p.arc(15, 12, 3, 3, 0, 360, ACCENT)
    for x0, y0, x1, y1 in ((15, 2, 15, 5), (15, 19, 15, 22), (5, 12, 8, 12), (22, 12, 25, 12)):
        p.line(x0, y0, x1, y1)


CATALOG_ICONS = {975: insert, 976: according, 977: view, 978: edit, 979: change, 980: recalc,
                 981: edit_symbol, 982: edit_links, 983: group, 984: edit_data, 985: bom,
                 986: options}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for icon, draw in CATALOG_ICONS.items():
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
