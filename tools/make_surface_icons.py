#!/usr/bin/env python3
"""Draws the icons of the Surfaces palette, its primitives and Surf pop-ups and the sub-mode
buttons of Revolution and Skin into data/bitmaps/<id>.bmp with the palette icons' drawing
helpers (make_palette_icons.py), each with its pressed face under id + 12000."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_palette_icons as icons  # noqa: E402

ACCENT = icons.ACCENT


def patch(p):  # a curved sheet with its iso lines
    p.arc(15, 30, 12, 22, 40, 140)
    p.arc(15, 36, 12, 22, 40, 140)
    p.line(6, 16, 6, 22)
    p.line(24, 16, 24, 22)
    p.arc(15, 33, 12, 22, 40, 140, ACCENT)


def net(p):  # two families of crossing curves
    for x in (7, 15, 23):
        p.arc(x, 12, 3, 9, 270, 450, ACCENT)
    for y in (6, 12, 18):
        p.line(3, y, 27, y)


def features(p):  # a sheet with a rounded edge
    p.line(4, 18, 18, 18)
    p.arc(18, 12, 6, 6, 270, 360, ACCENT)
    p.line(24, 12, 24, 4)


def local(p):  # a control net with one point moved
    for x in (6, 15, 24):
        p.line(x, 6, x, 20)
    for y in (6, 13, 20):
        p.line(6, y, 24, y)
    p.dot(15, 10)


def plane(p):
    p.line(4, 18, 12, 6)
    p.line(12, 6, 27, 6)
    p.line(27, 6, 19, 18)
    p.line(19, 18, 4, 18)


def sphere(p):
    p.arc(15, 12, 9, 9, 0, 360)
    p.arc(15, 12, 9, 3, 180, 360, ACCENT)


def block(p):
    p.box(5, 9, 19, 21)
    p.line(5, 9, 11, 3)
    p.line(19, 9, 25, 3)
    p.line(19, 21, 25, 15)
    p.line(11, 3, 25, 3, ACCENT)
    p.line(25, 3, 25, 15, ACCENT)


def cylinder(p):
    p.arc(15, 5, 8, 3, 0, 360, ACCENT)
    p.arc(15, 19, 8, 3, 180, 360)
    p.line(7, 5, 7, 19)
    p.line(23, 5, 23, 19)


def pyramid(p):
    p.line(4, 20, 22, 20)
    p.line(22, 20, 26, 14)
    p.line(15, 2, 4, 20)
    p.line(15, 2, 22, 20)
    p.line(15, 2, 26, 14, ACCENT)


def skin(p):  # sections skinned by curves
    p.arc(7, 12, 2, 7, 0, 360, ACCENT)
    p.arc(15, 12, 3, 9, 0, 360, ACCENT)
    p.arc(23, 12, 2, 6, 0, 360, ACCENT)
    p.line(7, 5, 23, 6)
    p.line(7, 19, 23, 18)


def nsided(p):  # a closed chain of curves covered
    pts = [(5, 18), (9, 5), (22, 3), (26, 15), (15, 21)]
    for a, b in zip(pts, pts[1:] + pts[:1]):
        p.line(a[0], a[1], b[0], b[1], ACCENT)
    p.line(9, 12, 24, 10)
    p.line(15, 4, 15, 20)


def revolution(p):  # a profile turned about an axis
    p.line(4, 2, 4, 22, ACCENT)
    p.arc(15, 12, 10, 3, 0, 360)
    p.arc(15, 5, 6, 2, 0, 360)
    p.line(9, 5, 5, 12)
    p.line(21, 5, 25, 12)


def swept1(p):  # a profile pushed along a vector
    p.arc(8, 16, 4, 4, 0, 360, ACCENT)
    p.arc(21, 7, 4, 4, 0, 360)
    p.line(8, 12, 21, 3)
    p.line(8, 20, 21, 11)


def swept2(p):  # a profile along a path
    p.arc(15, 24, 12, 16, 90, 180, ACCENT)
    p.arc(3, 22, 2, 4, 0, 360)
    p.arc(15, 8, 4, 2, 0, 360)


def swept3(p):  # sections along two rails
    p.arc(15, 26, 12, 18, 50, 150, ACCENT)
    p.arc(15, 30, 12, 18, 50, 150, ACCENT)
    p.line(11, 9, 11, 13)
    p.line(20, 9, 20, 13)


def tube(p):  # a tube along a path
    p.arc(15, 24, 12, 16, 90, 180)
    p.arc(15, 24, 8, 12, 90, 180)
    p.arc(5, 22, 2, 2, 0, 360, ACCENT)


def axis_points(p):  # revolution about two points
    p.line(6, 2, 6, 22, ACCENT)
    p.dot(6, 4)
    p.dot(6, 20)
    p.arc(16, 12, 6, 8, 270, 450)


def axis_curve(p):  # revolution about a picked curve
    p.arc(2, 12, 6, 10, 270, 450, ACCENT)
    p.arc(18, 12, 6, 8, 270, 450)


def profiles_only(p):
    p.arc(8, 12, 3, 7, 0, 360, ACCENT)
    p.arc(22, 12, 3, 7, 0, 360, ACCENT)


def profiles_guides(p):
    profiles_only(p)
    p.arc(15, 30, 9, 25, 55, 125)


def sheet(p, dy=0, colour=None):  # a gently curved sheet seen from the side and above
    c = colour or icons.INK
    p.arc(15, 30 + dy, 12, 22, 40, 140, c)
    p.line(6, 16 + dy, 6, 21 + dy, c)
    p.line(24, 16 + dy, 24, 21 + dy, c)


def offset(p):  # a sheet and its offset copy above it, joined by an arrow
    sheet(p, 4)
    sheet(p, -5, ACCENT)
    p.line(15, 13, 15, 6)
    p.line(13, 8, 15, 6)
    p.line(17, 8, 15, 6)


def blend(p):  # two sheets at different heights joined by a smooth accent strip
    p.line(2, 6, 10, 6)
    p.line(2, 9, 10, 9)
    p.line(20, 16, 28, 16)
    p.line(20, 19, 28, 19)
    p.arc(10, 16, 10, 10, 0, 90, ACCENT)
    p.arc(20, 9, 10, 10, 180, 270, ACCENT)


def draft(p):  # a wall tilted from the pull direction, with its angle
    p.line(3, 21, 27, 21)
    p.line(9, 21, 9, 3)
    p.line(9, 21, 15, 3, ACCENT)
    p.line(21, 21, 21, 3)
    p.line(21, 21, 27, 3, ACCENT)
    p.arc(9, 21, 10, 10, 72, 90)


def fillet(p):  # two sheets meeting at a corner, rounded off
    p.line(3, 4, 3, 14)
    p.line(6, 4, 6, 14)
    p.line(13, 21, 27, 21)
    p.line(13, 18, 27, 18)
    p.arc(13, 14, 10, 7, 180, 270, ACCENT)
    p.arc(13, 14, 7, 4, 180, 270, ACCENT)


def tangent_cover(p):  # an open-topped box covered by a dome that meets its walls
    p.line(5, 21, 25, 21)
    p.line(5, 21, 5, 12)
    p.line(25, 21, 25, 12)
    p.arc(15, 12, 10, 9, 0, 180, ACCENT)
    p.arc(15, 12, 10, 3, 180, 360)


def project(p):  # a curve above a sheet dropped onto it
    p.arc(15, 10, 9, 5, 20, 160)
    for x in (9, 15, 21):
        p.line(x, 8, x, 15)
        p.line(x - 1, 14, x, 15)
        p.line(x + 1, 14, x, 15)
    plane(p)
    p.arc(15, 17, 8, 2, 200, 340, ACCENT)


def surf_surf(p):  # two sheets crossing along an accent curve
    p.line(3, 8, 27, 8)
    p.line(3, 8, 3, 18)
    p.line(27, 8, 27, 18)
    p.line(3, 18, 27, 18)
    p.line(9, 2, 21, 22)
    p.line(15, 2, 27, 22)
    p.line(12, 13, 21, 13, ACCENT)
    p.line(12, 12, 21, 12, ACCENT)


def curve_surf(p):  # a curve piercing a sheet, the crossing marked
    plane(p)
    p.arc(3, 24, 16, 22, 10, 80)
    p.dot(15, 12)


def boolean_2d(p):  # two overlapping outlines on a sheet, their common part marked
    p.box(3, 5, 17, 17)
    p.box(12, 9, 26, 21)
    p.fill(13, 10, 16, 16, ACCENT)


def join(p):  # two sheets side by side sewn along their shared edge
    p.box(2, 6, 13, 18)
    p.box(17, 6, 28, 18)
    for y in (8, 12, 16):
        p.line(12, y, 18, y, ACCENT)


def trim(p):  # a sheet cut by a curve, the cut-off part dotted away
    p.line(3, 4, 3, 20)
    p.line(3, 4, 14, 4)
    p.line(3, 20, 17, 20)
    p.arc(26, 12, 11, 8, 90, 270, ACCENT)
    for x in range(19, 28, 3):
        p.set(x, 4)
        p.set(x, 20)
    for y in range(6, 20, 3):
        p.set(27, y)


def cut(p):  # a sheet cut in two by a plane standing across it
    p.line(3, 19, 9, 8)
    p.line(9, 8, 27, 8)
    p.line(3, 19, 13, 19)
    p.line(17, 19, 21, 19)
    p.line(21, 19, 27, 8)
    p.line(15, 3, 11, 22, ACCENT)
    p.line(19, 3, 15, 22, ACCENT)
    p.line(15, 3, 19, 3, ACCENT)
    p.line(11, 22, 15, 22, ACCENT)


def silhouette(p):  # a round body with its outline as seen drawn in accent
    p.arc(15, 12, 9, 9, 0, 360, ACCENT)
    p.arc(15, 12, 9, 3, 180, 360)
    p.arc(15, 12, 3, 9, 90, 270)


def add_knot(p):  # a curve with its knots, one new knot added
    p.arc(15, 26, 13, 18, 35, 145)
    for x, y in ((5, 14), (25, 14)):
        p.fill(x - 1, y - 1, x + 1, y + 1)
    p.dot(15, 8)
    p.line(15, 2, 15, 5, ACCENT)
    p.line(13, 3, 17, 3, ACCENT)


def elevate(p):  # a control polygon gaining a point, the degree raised
    pts = [(3, 20), (10, 6), (18, 6), (25, 20)]
    for a, b in zip(pts, pts[1:]):
        p.line(a[0], a[1], b[0], b[1])
    for x, y in pts:
        p.fill(x - 1, y - 1, x + 1, y + 1)
    p.dot(14, 6)
    p.line(27, 10, 27, 2, ACCENT)
    p.line(25, 4, 27, 2, ACCENT)
    p.line(29, 4, 27, 2, ACCENT)


def rebuild(p):  # a sheet with even iso lines and a turning arrow
    p.box(3, 5, 19, 21)
    for x in (7, 11, 15):
        p.line(x, 5, x, 21)
    for y in (9, 13, 17):
        p.line(3, y, 19, y)
    p.arc(24, 12, 4, 6, 300, 600, ACCENT)
    p.line(27, 6, 26, 9, ACCENT)


def untrim(p):  # a sheet whose cut hole is filled in again
    p.box(3, 4, 27, 20)
    for a in range(0, 360, 30):
        p.set(15 + 6 * math.cos(math.radians(a)), 12 - 5 * math.sin(math.radians(a)), ACCENT)
    p.fill(13, 10, 17, 14, ACCENT)


def match(p):  # one sheet's edge brought onto the edge of another
    p.box(2, 6, 12, 18)
    p.line(20, 4, 28, 4)
    p.line(28, 4, 28, 20)
    p.line(20, 20, 28, 20)
    p.arc(20, 12, 3, 8, 90, 270, ACCENT)
    p.line(13, 12, 16, 12, ACCENT)
    p.line(14, 10, 12, 12, ACCENT)
    p.line(14, 14, 12, 12, ACCENT)


SURFACE_ICONS = {900: patch, 904: net, 1700: features, 226: local,
                 11050: sphere, 11052: block, 11053: cylinder, 11057: pyramid,
                 903: skin, 905: nsided, 902: revolution, 188: swept1, 153: swept2,
                 186: swept3, 906: tube, 146: axis_points, 145: axis_curve,
                 5039: profiles_only, 5040: profiles_guides,
                 899: offset, 187: blend, 138: draft, 161: fillet, 5400: tangent_cover,
                 1701: project, 1702: surf_surf, 1703: curve_surf, 1705: boolean_2d, 898: join,
                 1706: trim, 1707: cut, 327: silhouette, 5600: add_knot, 5601: elevate, 5602: rebuild,
                 5603: untrim, 5604: match}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for icon, draw in SURFACE_ICONS.items():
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
