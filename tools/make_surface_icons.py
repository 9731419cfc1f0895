#!/usr/bin/env python3
"""Draws the icons of the Surfaces palette, its primitives and Surf pop-ups and the sub-mode
buttons of Revolution and Skin into data/bitmaps/<id>.bmp with the palette icons' drawing
helpers (make_palette_icons.py), each with its pressed face under id + 12000."""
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


SURFACE_ICONS = {900: patch, 904: net, 1700: features, 226: local,
                 11050: sphere, 11052: block, 11053: cylinder, 11057: pyramid,
                 903: skin, 905: nsided, 902: revolution, 188: swept1, 153: swept2,
                 186: swept3, 906: tube, 146: axis_points, 145: axis_curve,
                 5039: profiles_only, 5040: profiles_guides}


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
