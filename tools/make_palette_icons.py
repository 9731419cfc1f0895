#!/usr/bin/env python3
"""Draws the program's own palette icons into data/bitmaps/<resource id>.bmp: 30 x 24 pixels,
24-bit, one simple drawing of what each tool makes (a line, an arc, a circle ...), and for every
icon its pressed face under the id + 12000 (the same drawing on a darker ground, shifted by a
pixel). Run it again after changing a picture."""
import math
import os
import struct
import sys

W, H = 30, 24
GROUND = (200, 200, 214)
PRESSED_GROUND = (150, 150, 170)
INK = (20, 20, 40)
ACCENT = (170, 30, 30)
PRESSED_OFFSET = 12000


class Picture:
    def __init__(self, ground):
        self.px = [[ground] * W for _ in range(H)]
        self.dx = self.dy = 0

    def set(self, x, y, colour=INK):
        x, y = int(round(x)) + self.dx, int(round(y)) + self.dy
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=INK):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)

    def arc(self, cx, cy, rx, ry, a0, a1, colour=INK):
        n = max(8, int((rx + ry) * abs(a1 - a0) / 40))
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            self.set(cx + rx * math.cos(a), cy - ry * math.sin(a), colour)

    def box(self, x0, y0, x1, y1, colour=INK):
        self.line(x0, y0, x1, y0, colour)
        self.line(x1, y0, x1, y1, colour)
        self.line(x1, y1, x0, y1, colour)
        self.line(x0, y1, x0, y0, colour)

    def fill(self, x0, y0, x1, y1, colour=INK):
        x0, y0, x1, y1 = (int(round(v)) for v in (x0, y0, x1, y1))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def dot(self, x, y, colour=ACCENT):
        self.fill(x - 1, y - 1, x + 1, y + 1, colour)


def select(p):  # an arrow pointer
    for i in range(12):
        p.line(10, 4 + i, 10 + i * 0.6, 4 + i)
    p.line(14, 12, 18, 19)
    p.line(15, 12, 19, 19)


def line(p):
    p.line(6, 18, 23, 5)
    p.dot(6, 18)
    p.dot(23, 5)


def arc(p):
    p.arc(15, 17, 10, 10, 10, 170)
    p.dot(15, 17)


def circle(p):
    p.arc(15, 12, 8, 8, 0, 360)
    p.dot(15, 12)


def ellipse(p):
    p.arc(15, 12, 11, 6, 0, 360)


def polygon(p):
    pts = [(15 + 9 * math.cos(math.radians(90 + 72 * k)), 12 - 9 * math.sin(math.radians(90 + 72 * k))) for k in range(5)]
    for k in range(5):
        p.line(*pts[k], *pts[(k + 1) % 5])


def spline(p):
    prev = None
    for i in range(41):
        t = i / 40
        x = 5 + 20 * t
        y = 12 - 7 * math.sin(t * 2 * math.pi)
        if prev:
            p.line(*prev, x, y)
        prev = (x, y)
    for x, y in ((5, 12), (10, 5), (20, 19), (25, 12)):
        p.dot(x, y)


def text(p):  # a capital A
    p.line(8, 19, 15, 4)
    p.line(15, 4, 22, 19)
    p.line(11, 13, 19, 13)


def dimension(p):
    p.line(5, 6, 5, 18)
    p.line(25, 6, 25, 18)
    p.line(6, 12, 24, 12)
    for d in range(4):
        p.line(6 + d, 12 - d, 6 + d, 12 + d)
        p.line(24 - d, 12 - d, 24 - d, 12 + d)


def fillet(p):
    p.line(6, 4, 6, 12)
    p.arc(14, 12, 8, 8, 180, 270)
    p.line(14, 20, 24, 20)


def trim(p):
    p.line(4, 12, 15, 12)
    p.line(15, 12, 25, 12, (150, 150, 160))
    p.line(15, 4, 15, 20)
    p.line(19, 8, 23, 16, ACCENT)
    p.line(23, 8, 19, 16, ACCENT)


def curve_utils(p):
    p.arc(12, 16, 8, 8, 0, 180)
    p.line(20, 6, 26, 6)
    p.line(23, 3, 23, 9)


def xforms(p):
    p.box(4, 11, 12, 19)
    p.box(16, 4, 24, 12)
    p.line(12, 11, 16, 8, ACCENT)
    p.line(14, 7, 16, 8, ACCENT)


def zoom(p):
    p.arc(13, 10, 6, 6, 0, 360)
    p.line(17, 14, 24, 21)
    p.line(18, 14, 25, 21)
    p.line(10, 10, 16, 10)
    p.line(13, 7, 13, 13)


def pan(p):
    p.line(15, 3, 15, 21)
    p.line(5, 12, 25, 12)
    for d in range(3):
        p.line(15 - d, 4 + d, 15 + d, 4 + d)
        p.line(15 - d, 20 - d, 15 + d, 20 - d)
        p.line(6 + d, 12 - d, 6 + d, 12 + d)
        p.line(24 - d, 12 - d, 24 - d, 12 + d)


def dyn_zoom(p):
    p.box(5, 8, 13, 16)
    p.box(16, 4, 25, 20)
    p.line(13, 12, 16, 12, ACCENT)


def rotate(p):
    p.arc(15, 12, 8, 8, 30, 330)
    p.line(22, 8, 23, 4, ACCENT)
    p.line(22, 8, 18, 7, ACCENT)


def cube(p, hidden=False, dimmed=False, shaded=False):
    front = [(6, 9), (18, 9), (18, 20), (6, 20)]
    back = [(x + 6, y - 5) for x, y in front]
    if shaded:
        p.fill(7, 10, 17, 19, (120, 140, 200))
        for y in range(5):
            p.line(7 + y + 1, 9 - y - 1, 23 - (4 - y), 9 - y - 1, (160, 175, 225))
    for k in range(4):
        p.line(*front[k], *front[(k + 1) % 4])
    p.line(*back[0], *back[1])
    p.line(*back[1], *back[2])
    p.line(*front[0], *back[0])
    p.line(*front[1], *back[1])
    p.line(*front[2], *back[2])
    if not hidden:
        p.line(*back[2], *back[3], (140, 140, 150) if dimmed else INK)
        p.line(*back[3], *back[0], (140, 140, 150) if dimmed else INK)
        p.line(*front[3], *back[3], (140, 140, 150) if dimmed else INK)


def deep_select(p):  # a block whose front face is picked, and the pointer beside it
    p.fill(3, 11, 12, 20, (235, 170, 170))
    front = [(2, 10), (13, 10), (13, 21), (2, 21)]
    back = [(x + 5, y - 5) for x, y in front]
    for k in range(4):
        p.line(*front[k], *front[(k + 1) % 4], ACCENT)
    p.line(*back[0], *back[1])
    p.line(*back[1], *back[2])
    p.line(*front[0], *back[0])
    p.line(*front[1], *back[1])
    p.line(*front[2], *back[2])
    for i in range(9):
        p.line(20, 8 + i, 20 + i * 0.6, 8 + i)
    p.line(23, 14, 26, 20)
    p.line(24, 14, 27, 20)


def perspective(p):
    p.line(4, 5, 26, 9)
    p.line(4, 19, 26, 15)
    p.line(4, 5, 4, 19)
    p.line(26, 9, 26, 15)
    p.line(12, 6, 12, 18)
    p.line(19, 8, 19, 16)


ICONS = {
    # The Tools palette.
    129: select, 130: deep_select, 400: line, 506: arc, 501: circle, 600: ellipse, 1400: polygon, 705: spline,
    300: text, 224: dimension, 1300: fillet, 207: trim, 1800: curve_utils, 1500: xforms,
    # The view palette.
    192: zoom, 190: pan, 191: dyn_zoom, 194: rotate,
    278: lambda p: cube(p), 280: lambda p: cube(p, dimmed=True), 279: lambda p: cube(p, hidden=True),
    281: lambda p: cube(p, hidden=True, shaded=True), 282: perspective,
}


# The Solids palette: its cells, the primitives and the block command's method buttons.
def sphere(p):
    p.arc(15, 12, 8, 8, 0, 360)
    p.arc(15, 12, 8, 3, 180, 360)


def slab(p):
    p.line(5, 14, 13, 8)
    p.line(13, 8, 25, 10)
    p.line(25, 10, 18, 16)
    p.line(18, 16, 5, 14)
    p.line(5, 14, 5, 17)
    p.line(18, 16, 18, 19)
    p.line(25, 10, 25, 13)
    p.line(5, 17, 18, 19)
    p.line(18, 19, 25, 13)


def cylinder(p):
    p.arc(15, 6, 7, 2, 0, 360)
    p.arc(15, 18, 7, 2, 180, 360)
    p.line(8, 6, 8, 18)
    p.line(22, 6, 22, 18)


def cone(p):
    p.arc(15, 18, 8, 2, 0, 360)
    p.line(7, 18, 15, 3)
    p.line(23, 18, 15, 3)


def torus(p):
    p.arc(15, 12, 10, 6, 0, 360)
    p.arc(15, 12, 4, 2, 0, 360)


def prism(p):
    top = [(9, 5), (15, 3), (21, 5), (15, 7)]
    for k in range(4):
        p.line(*top[k], *top[(k + 1) % 4])
    for x, y in top[:1] + top[2:]:
        p.line(x, y, x, y + 13)
    p.line(9, 18, 15, 20)
    p.line(15, 20, 21, 18)
    p.line(15, 7, 15, 20)


def pyramid(p):
    base = [(6, 18), (15, 21), (24, 18)]
    p.line(*base[0], *base[1])
    p.line(*base[1], *base[2])
    for x, y in base:
        p.line(x, y, 15, 3)


def ellipsoid(p):
    p.arc(15, 12, 11, 7, 0, 360)
    p.arc(15, 12, 11, 2, 180, 360)


def profiles(p):  # a profile pushed into a solid
    p.box(5, 10, 13, 19)
    p.line(13, 14, 24, 14, ACCENT)
    p.line(21, 11, 24, 14, ACCENT)
    p.line(21, 17, 24, 14, ACCENT)


def features(p):  # a rounded corner
    p.line(6, 19, 24, 19)
    p.line(6, 19, 6, 12)
    p.arc(12, 12, 6, 6, 90, 180)
    p.line(12, 6, 24, 6)


def utils(p):  # two overlapping solids
    p.box(5, 8, 15, 18)
    p.box(11, 5, 24, 14)


def face_opts(p):  # the top face of a block lifted off it
    front = [(6, 12), (18, 12), (18, 21), (6, 21)]
    for k in range(4):
        p.line(*front[k], *front[(k + 1) % 4])
    p.line(18, 12, 24, 8)
    p.line(24, 8, 24, 17)
    p.line(24, 17, 18, 21)
    top = [(6, 7), (18, 7), (24, 3), (12, 3)]
    p.fill(9, 4, 20, 6, (230, 190, 190))
    for k in range(4):
        p.line(*top[k], *top[(k + 1) % 4], ACCENT)
    p.line(15, 9, 15, 11, ACCENT)


def block_method(marks):
    def drawn(p):
        cube(p)
        for x, y in marks:
            p.dot(x, y)
    return drawn


ICONS.update({
    13000: lambda p: cube(p), 13001: profiles, 13002: features, 13003: utils, 13004: face_opts,
    13100: sphere, 13101: slab, 13102: lambda p: cube(p), 13103: cylinder, 13104: cone,
    13105: torus, 13106: prism, 13107: pyramid, 13108: ellipsoid,
    # Block methods: the base centre, the axis (bottom and top centres), two corners.
    5020: block_method([(12, 20)]), 5021: block_method([(12, 20), (18, 9)]),
    5022: block_method([(6, 20), (24, 15)]),
    # Sphere methods: centre and diameter, centre and a point, two points.
    5000: lambda p: (sphere(p), p.dot(15, 12)), 5001: lambda p: (sphere(p), p.dot(15, 12), p.dot(23, 12)),
    5002: lambda p: (sphere(p), p.dot(7, 12), p.dot(23, 12)),
})


def marked(draw, marks):
    def drawn(p):
        draw(p)
        for x, y in marks:
            p.dot(x, y)
    return drawn


# The method buttons of the other primitives: base centre (or centre), axis (or centre and
# point), corners.
ICONS.update({
    11020: marked(cylinder, [(15, 18)]), 11021: marked(cylinder, [(15, 18), (15, 6)]),
    11022: marked(cylinder, [(8, 20), (22, 16)]),
    5023: marked(cone, [(15, 18)]), 5024: marked(cone, [(15, 18), (15, 3)]),
    5025: marked(cone, [(7, 20), (23, 16)]),
    5026: marked(torus, [(15, 12)]), 5027: marked(torus, [(15, 12), (25, 12)]),
    5028: marked(torus, [(5, 18), (25, 6)]),
    5030: marked(prism, [(15, 18)]), 5031: marked(prism, [(15, 18), (15, 5)]),
    5032: marked(prism, [(9, 18), (21, 18)]),
    5033: marked(pyramid, [(15, 18)]), 5034: marked(pyramid, [(15, 18), (15, 3)]),
    5035: marked(pyramid, [(6, 18), (24, 18)]),
    5010: marked(ellipsoid, [(15, 12)]), 5011: marked(ellipsoid, [(15, 12), (26, 12)]),
    5012: marked(ellipsoid, [(4, 19), (26, 5)]),
})


# The Features pop-up's Booleans: two overlapping squares, the part the command keeps filled.
def boolean(keep):
    def drawn(p):
        a, b = (5, 9, 17, 21), (12, 3, 25, 15)
        for y in range(H):
            for x in range(W):
                in_a = a[0] < x < a[2] and a[1] < y < a[3]
                in_b = b[0] < x < b[2] and b[1] < y < b[3]
                if (keep == "union" and (in_a or in_b)) or (keep == "subtract" and in_a and not in_b) \
                        or (keep == "intersect" and in_a and in_b):
                    p.set(x, y, ACCENT)
        p.box(*a)
        p.box(*b)
    return drawn


ICONS.update({13120: boolean("union"), 13121: boolean("subtract"), 13122: boolean("intersect")})


# The Utils pop-up: thicken, loft, rib and lip; and the lip command's two kinds (groove, lip).
def thicken(p):  # a sheet and its thickened slab
    p.line(4, 17, 16, 17)
    p.line(4, 17, 10, 11)
    p.line(10, 11, 22, 11)
    p.line(16, 17, 22, 11)
    p.fill(16, 8, 27, 13, ACCENT)


def loft(p):  # two faces joined
    p.box(3, 14, 11, 21)
    p.box(19, 3, 27, 10)
    p.line(3, 14, 19, 3, ACCENT)
    p.line(11, 21, 27, 10, ACCENT)


def rib(p):  # a wall standing on a plate
    p.box(3, 16, 27, 21)
    p.fill(13, 5, 17, 16, ACCENT)


def lip(p, cut=False):  # a step along the top edge of a block
    p.box(4, 9, 26, 21)
    if cut:
        p.fill(20, 9, 26, 13, ACCENT)
    else:
        p.fill(20, 5, 26, 9, ACCENT)


ICONS.update({13140: thicken, 13141: loft, 13142: rib, 13143: lip,
              320: lambda p: lip(p, cut=True), 326: lip})


def variant(draw, n):
    """The family's drawing with n small marks along the top left (the feature tree's rows of
    one family)."""
    def drawn(p):
        draw(p)
        for k in range(n):
            p.set(2 + 3 * k, 2, ACCENT)
            p.set(3 + 3 * k, 2, ACCENT)
            p.set(2 + 3 * k, 3, ACCENT)
            p.set(3 + 3 * k, 3, ACCENT)
    return drawn


def symbol(p):  # a small framed glyph
    p.box(8, 5, 22, 19)
    p.arc(15, 12, 4, 4, 0, 360)


def light(p):  # a bulb with rays
    p.arc(15, 11, 5, 5, 0, 360)
    p.line(13, 16, 13, 20)
    p.line(17, 16, 17, 20)
    for a in range(0, 360, 45):
        x, y = 15 + 8 * math.cos(math.radians(a)), 11 - 8 * math.sin(math.radians(a))
        p.set(x, y, ACCENT)


def point(p):
    p.dot(15, 12, INK)
    p.line(11, 12, 19, 12)
    p.line(15, 8, 15, 16)


# The tools of the pop-outs have drawings of their own (make_popout_icons.py).
# The XForm commands' mode buttons on the message line: objects, and faces of one solid.
ICONS.update({989: lambda p: cube(p), 988: face_opts})


def sketch_on_surface(p):  # a freehand stroke lying on a slanted patch
    p.line(3, 19, 9, 5)
    p.line(9, 5, 27, 5)
    p.line(27, 5, 21, 19)
    p.line(21, 19, 3, 19)
    for i in range(24):
        x = 7 + i * 0.55
        p.set(x, 12 + 3 * math.sin(i / 3.5), ACCENT)


# The Sketch tool's mode buttons: on the work plane (its pop-out picture), and on a surface.
ICONS.update({306: sketch_on_surface})

# The Assembly palette: two blocks, the moved one (accent) brought onto the fixed one.
def two_blocks(p, top_x=9, top_y=3):
    p.box(4, 13, 25, 21)
    p.box(top_x, top_y, top_x + 11, top_y + 8, ACCENT)


def mate(p):  # a block set face down on another
    two_blocks(p, 9, 5)
    p.line(14, 2, 14, 4, ACCENT)


def align(p):  # two faces lined up side by side
    p.box(3, 10, 13, 21)
    p.box(16, 10, 26, 21, ACCENT)
    p.line(1, 10, 28, 10, INK)


def connection(p):  # a corner of one block onto a corner of the other
    two_blocks(p, 13, 2)
    p.dot(13, 10)
    p.dot(25, 13)
    p.line(13, 10, 25, 13, ACCENT)


def insert(p):  # a peg going into a hole
    p.box(4, 14, 25, 21)
    p.fill(12, 14, 17, 17, GROUND)
    p.line(12, 14, 12, 17)
    p.line(17, 14, 17, 17)
    p.line(12, 17, 17, 17)
    p.box(12, 2, 17, 11, ACCENT)


ICONS.update({216: mate, 217: align, 218: connection, 219: insert})


def bmp(p):
    row = W * 3
    pad = (4 - row % 4) % 4
    data = b""
    for y in range(H - 1, -1, -1):
        data += b"".join(bytes((b, g, r)) for r, g, b in p.px[y]) + b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data



# The Rectangle tool's methods in the message line: by its centre and a corner (177), by two
# corners (179), and the three-point forms that also set the angle (178 centred, 180 cornered).
def rect_centre(p):
    p.box(4, 4, 26, 20)
    p.dot(15, 12)
    p.dot(26, 20)
    p.line(15, 12, 26, 20, ACCENT)


def rect_corners(p):
    p.box(4, 4, 26, 20)
    p.dot(4, 4)
    p.dot(26, 20)


def turned_rect(p):
    corners = [(3, 15), (17, 3), (27, 11), (13, 22)]
    for a, b in zip(corners, corners[1:] + corners[:1]):
        p.line(a[0], a[1], b[0], b[1])
    return corners


def rect_centre_3(p):
    c = turned_rect(p)
    p.dot(15, 12)
    p.dot((c[1][0] + c[2][0]) // 2, (c[1][1] + c[2][1]) // 2)
    p.dot(c[2][0], c[2][1])


def rect_corners_3(p):
    c = turned_rect(p)
    for x, y in c[:3]:
        p.dot(x, y)


ICONS.update({177: rect_centre, 179: rect_corners, 178: rect_centre_3, 180: rect_corners_3})

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for icon, draw in ICONS.items():
        for pressed in (False, True):
            p = Picture(PRESSED_GROUND if pressed else GROUND)
            if pressed:
                p.dx = p.dy = 1
            draw(p)
            number = icon + PRESSED_OFFSET if pressed else icon
            with open(os.path.join(out, f"{number}.bmp"), "wb") as f:
                f.write(bmp(p))


if __name__ == "__main__":
    main()
