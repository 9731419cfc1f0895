#!/usr/bin/env python3
"""Draws the Design Explorer's feature tree pictures that no palette icon gives into
data/bitmaps/<id>.bmp with the palette icons' drawing helpers (make_palette_icons.py): the
default picture of any object, the render links group, groups, render properties, decals and
transformed copies, and for every other kind the tree names a picture of its family (solids,
holes, surfaces, meshes, dimensions, constraints, drawing views, hatches, symbols, BOM
attributes, pictures, points), the kinds of one family told apart by their marks. Pictures that
a palette already draws under the same id are kept."""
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


def mesh(p):  # a net of triangles
    for y in (5, 12, 19):
        p.line(5, y, 25, y)
    for x in (5, 12, 19, 25):
        p.line(x, 5, x, 19)
    p.line(5, 19, 19, 5, ACCENT)
    p.line(12, 19, 25, 5, ACCENT)


def sheet(p):  # a curved surface
    p.arc(15, 22, 11, 10, 40, 140)
    p.arc(15, 14, 11, 10, 40, 140)
    p.line(7, 15, 7, 7)
    p.line(23, 15, 23, 7)


def hole(p):  # a block with a hole drilled into it
    icons.cube(p)
    p.arc(15, 14, 4, 2, 0, 360, ACCENT)
    p.line(11, 14, 11, 18, ACCENT)
    p.line(19, 14, 19, 18, ACCENT)


def constraint(p):  # two lines held by a lock
    p.line(4, 18, 16, 6)
    p.line(14, 18, 26, 6)
    p.box(18, 13, 24, 19, ACCENT)
    p.arc(21, 13, 2, 3, 0, 180, ACCENT)


def drawing_view(p):  # a sheet with a view of a block
    p.box(3, 3, 27, 21)
    p.box(8, 8, 15, 15, ACCENT)
    p.box(18, 8, 23, 15, ACCENT)


def hatch(p):  # a hatched region
    p.box(5, 4, 25, 20)
    for k in range(0, 22, 4):
        p.line(5 + k, 20, 5 + min(k + 16, 20), 20 - min(16, 20 - k))


def bom(p):  # a table of parts
    p.box(4, 4, 26, 20)
    for y in (9, 14):
        p.line(4, y, 26, y)
    p.line(11, 4, 11, 20, ACCENT)


def picture(p):  # a framed landscape
    p.box(4, 4, 26, 20)
    p.line(6, 18, 12, 11)
    p.line(12, 11, 16, 15)
    p.line(16, 15, 20, 9)
    p.line(20, 9, 24, 18)
    p.dot(9, 8)


# The families of the kinds that have no picture of a palette: the tree's icon ids of each.
FAMILIES = [
    (icons.cube, [164, 283, 284, 285, 292, 297, 309, 316, 322, 329, 331, 750, 992, 993, 1051,
                  1058, 1059, 1060, 1061, 1079, 1080, 1082, 1083, 1084, 1086, 1087, 1088, 1089,
                  1091, 1092, 1093, 1094, 3000, 5500, 5501, 5502, 5503, 5504, 5505, 6128]),
    (hole, [264, 1070, 1071]),
    (sheet, [131, 136, 5036, 5037, 5038, 6144]),
    (mesh, [234]),
    (icons.dimension, [135, 171, 220, 551, 552, 553, 554, 555, 556, 557, 1132, 1204]),
    (constraint, [269, 270, 271, 272, 273, 275, 276, 277, 305, 313, 314, 315]),
    (drawing_view, [254]),
    (hatch, [259]),
    (icons.symbol, [263]),
    (bom, [328]),
    (icons.point, [330]),
    (picture, [9006]),
]

ICONS = {6129: thing, 296: render_links, 298: group, 6138: render_props, 6147: render_props,
         6142: decal, 6134: copy}


# The pictures this script draws (a rerun draws them again; others' pictures stay).
DRAWN = {icon for _, ids in FAMILIES for icon in ids}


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
    for draw, ids in FAMILIES:
        for n, icon in enumerate(ids):
            path = os.path.join(out, f"{icon}.bmp")
            if os.path.exists(path) and icon not in DRAWN:
                continue  # a palette's own picture
            p = icons.Picture(icons.GROUND)
            icons.variant(draw, n % 7)(p)
            if n >= 7:  # a second row of marks for the larger families
                for k in range(n // 7):
                    p.fill(26 - 3 * k, 20, 27 - 3 * k, 21, ACCENT)
            with open(path, "wb") as f:
                f.write(icons.bmp(p))


if __name__ == "__main__":
    main()
