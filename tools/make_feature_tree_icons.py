#!/usr/bin/env python3
"""Draws the Design Explorer's feature tree pictures that no palette icon gives into
data/bitmaps/<id>.bmp with the palette icons' drawing helpers (make_palette_icons.py): the
default picture of any object, the render links group, groups, render properties, decals and
transformed copies. Ids that already have a picture keep it."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_palette_icons as icons  # noqa: E402

ACCENT = icons.ACCENT


def thing(p):  # any object: a sheet with a folded corner
    p.line(9, 3, 18, 3)
    p.line(18, 3, 22, 7)
    p.line(22, 7, 22, 20)
    p.line(22, 20, 9, 20)
    p.line(9, 20, 9, 3)
    p.line(18, 3, 18, 7, ACCENT)
    p.line(18, 7, 22, 7, ACCENT)


def render_links(p):  # two chain links
    p.arc(11, 12, 5, 3, 0, 360)
    p.arc(19, 12, 5, 3, 0, 360, ACCENT)


def group(p):  # three objects in a frame
    p.box(4, 4, 26, 20)
    p.box(7, 7, 12, 12)
    p.arc(20, 10, 3, 3, 0, 360, ACCENT)
    p.line(8, 17, 22, 17)


def render_props(p):  # a shaded ball
    p.arc(15, 12, 8, 8, 0, 360)
    p.arc(15, 12, 5, 5, 100, 170, ACCENT)
    p.dot(12, 9)


def decal(p):  # a picture laid on a face
    p.line(5, 18, 11, 6)
    p.line(11, 6, 25, 6)
    p.line(25, 6, 19, 18)
    p.line(19, 18, 5, 18)
    p.arc(15, 12, 3, 2, 0, 360, ACCENT)


def copy(p):  # a block and its moved copy
    p.box(4, 10, 13, 19)
    p.box(16, 4, 25, 13, ACCENT)
    p.line(13, 14, 16, 11)


ICONS = {6129: thing, 296: render_links, 298: group, 6138: render_props, 6147: render_props,
         6142: decal, 6134: copy}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for icon, draw in ICONS.items():
        p = icons.Picture(icons.GROUND)
        draw(p)
        if icon == 6147:  # the edited material: marked
            p.fill(22, 2, 26, 6, ACCENT)
        with open(os.path.join(out, f"{icon}.bmp"), "wb") as f:
            f.write(icons.bmp(p))


if __name__ == "__main__":
    main()
