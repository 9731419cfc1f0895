#!/usr/bin/env python3
"""Draws the pictures of the tools in the pop-outs of the Tools, Symbols and Lights palettes into
data/bitmaps/<id>.bmp with the palette icons' drawing helpers (make_palette_icons.py): every tool
of a pop-out its own drawing of what it makes, each with its pressed face under id + 12000."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_palette_icons as icons  # noqa: E402

INK, ACCENT, GROUND = icons.INK, icons.ACCENT, icons.GROUND
GREY = (140, 140, 150)
FILL = (120, 140, 200)


def arrow_head(p, x, y, dx, dy, colour=ACCENT, size=3):
    """An arrow's head at (x, y) pointing along (dx, dy)."""
    n = math.hypot(dx, dy) or 1.0
    ux, uy = dx / n, dy / n
    for s in (-1, 1):
        p.line(x, y, x - size * ux - s * size * 0.7 * uy, y - size * uy + s * size * 0.7 * ux, colour)


def arrow(p, x0, y0, x1, y1, colour=ACCENT, both=False):
    p.line(x0, y0, x1, y1, colour)
    arrow_head(p, x1, y1, x1 - x0, y1 - y0, colour)
    if both:
        arrow_head(p, x0, y0, x0 - x1, y0 - y1, colour)


def dashed(p, x0, y0, x1, y1, colour=ACCENT, on=2, off=2):
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps + 1):
        if i % (on + off) < on:
            t = i / steps
            p.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)


def poly(p, pts, colour=INK, closed=True):
    n = len(pts)
    for k in range(n if closed else n - 1):
        p.line(*pts[k], *pts[(k + 1) % n], colour)


def small_box(p, x, y, colour=INK, w=4, h=4):
    p.box(x, y, x + w, y + h, colour)


def regular(cx, cy, r, n, start=90):
    return [(cx + r * math.cos(math.radians(start + 360 * k / n)),
             cy - r * math.sin(math.radians(start + 360 * k / n))) for k in range(n)]


def curve(p, f, x0, x1, colour=INK, steps=40):
    prev = None
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        pt = (x, f(x))
        if prev:
            p.line(*prev, *pt, colour)
        prev = pt


def wave(x):
    return 12 - 6 * math.sin((x - 4) / 22 * 2 * math.pi)


# ---- the Select pop-out ----

def eyedropper(p):  # picks up an object's attributes
    for d in range(3):
        p.line(9 + d, 19, 19 + d, 9)
    p.fill(19, 4, 25, 9)
    p.line(6, 22, 9, 19, ACCENT)
    p.dot(5, 22)


# ---- lines and points ----

def midpoint_line(p):
    p.line(4, 18, 26, 6)
    p.line(3, 16, 5, 20)
    p.line(25, 4, 27, 8)
    p.dot(15, 12)


def connected_line(p):
    pts = [(3, 20), (10, 7), (17, 17)]
    poly(p, pts, closed=False)
    p.arc(21, 15, 4, 4, 0, 150)  # a tangent arc after the last line
    p.line(25, 15, 25, 20)
    for x, y in pts + [(25, 20)]:
        p.dot(x, y)


def parallel_line(p):
    p.line(3, 13, 23, 3)
    p.line(7, 21, 27, 11)
    arrow(p, 13, 8, 16, 15, both=True)


def xyz_point(p):
    p.line(5, 20, 14, 20)
    p.line(5, 20, 5, 11)
    p.line(5, 20, 1, 23)
    dashed(p, 14, 20, 20, 9, GREY)
    dashed(p, 5, 11, 20, 9, GREY)
    p.dot(20, 9)
    p.line(17, 9, 23, 9)
    p.line(20, 6, 20, 12)


def points_along(p):
    p.arc(15, 24, 12, 16, 20, 160)
    for a in (30, 65, 100, 135):
        p.dot(15 + 12 * math.cos(math.radians(a)), 24 - 16 * math.sin(math.radians(a)))


def points_on_surface(p):
    poly(p, [(3, 20), (9, 5), (27, 5), (21, 20)])
    for i in range(3):
        for j in range(2):
            p.dot(9 + 6 * i - 2 * j, 9 + 6 * j, ACCENT)


def hot_button(p):
    p.fill(6, 6, 24, 18, (225, 225, 232))
    p.box(6, 6, 24, 18)
    p.line(7, 19, 25, 19)
    p.line(25, 7, 25, 19)
    p.dot(15, 12)


# ---- circles and arcs ----

def circle_centre_point(p):
    p.arc(15, 12, 9, 9, 0, 360)
    p.dot(15, 12, INK)
    p.line(15, 12, 22, 6, ACCENT)
    p.dot(22, 6)


def circle_diameter(p):
    p.arc(15, 12, 9, 9, 0, 360)
    p.line(6, 12, 24, 12, ACCENT)
    p.dot(6, 12)
    p.dot(24, 12)


def circle_three_points(p):
    p.arc(15, 12, 9, 9, 0, 360)
    for a in (100, 220, 340):
        p.dot(15 + 9 * math.cos(math.radians(a)), 12 - 9 * math.sin(math.radians(a)))


def circle_tangent(p):
    p.line(2, 3, 14, 22)
    p.line(28, 3, 16, 22)
    p.arc(15, 9, 6, 6, 0, 360, ACCENT)
    p.dot(10, 11, INK)
    p.dot(20, 11, INK)


def arc_centre_ends(p):
    p.arc(12, 17, 11, 11, 0, 110)
    p.dot(12, 17, INK)
    dashed(p, 12, 17, 23, 17, ACCENT)
    dashed(p, 12, 17, 8, 7, ACCENT)
    p.dot(23, 17)
    p.dot(8, 7)


def arc_three_points(p):
    p.arc(15, 20, 11, 14, 15, 165)
    for a in (15, 90, 165):
        p.dot(15 + 11 * math.cos(math.radians(a)), 20 - 14 * math.sin(math.radians(a)))


def arc_tangent(p):
    p.line(3, 19, 13, 19)
    p.arc(13, 11, 8, 8, 270, 400)
    p.dot(13, 19)
    arrow(p, 6, 22, 12, 22)


# ---- ellipses and conics ----

def ellipse_centre_corner(p):
    p.arc(15, 12, 11, 7, 0, 360)
    p.dot(15, 12, INK)
    dashed(p, 26, 5, 26, 12, GREY)
    dashed(p, 15, 5, 26, 5, GREY)
    p.dot(26, 5)


def ellipse_two_corners(p):
    p.arc(15, 12, 11, 7, 0, 360)
    dashed(p, 4, 5, 26, 5, GREY)
    dashed(p, 26, 5, 26, 19, GREY)
    dashed(p, 4, 19, 26, 19, GREY)
    dashed(p, 4, 5, 4, 19, GREY)
    p.dot(4, 19)
    p.dot(26, 5)


def ellipse_centre_two_points(p):
    p.arc(15, 12, 11, 7, 0, 360)
    p.dot(15, 12, INK)
    p.line(15, 12, 26, 12, GREY)
    p.line(15, 12, 15, 5, GREY)
    p.dot(26, 12)
    p.dot(15, 5)


def ellipse_axis_point(p):
    p.arc(15, 12, 11, 7, 0, 360)
    p.line(4, 12, 26, 12, ACCENT)
    p.dot(4, 12)
    p.dot(26, 12)
    p.dot(15, 19, INK)


def conic_along_x(p):
    curve(p, lambda x: 20 - 14 * ((x - 4) / 22) ** 2, 4, 26)
    arrow(p, 4, 22, 12, 22)
    p.dot(4, 20)
    p.dot(26, 6)


def conic_arch(p, shoulder=False):
    """A conic by its ends and the tangent point (the apex of its guide lines); with a shoulder
    point it is the fuller curve through that point."""
    apex, lift = ((15, 2), 0.5) if not shoulder else ((15, 1), 0.8)
    poly(p, [(3, 20), apex, (27, 20)], GREY, closed=False)
    prev = None
    for i in range(41):
        t = i / 40
        # A rational quadratic: the weight of the apex makes the curve fuller.
        w = lift / (1 - lift)
        d = (1 - t) ** 2 + 2 * w * t * (1 - t) + t * t
        x = ((1 - t) ** 2 * 3 + 2 * w * t * (1 - t) * apex[0] + t * t * 27) / d
        y = ((1 - t) ** 2 * 20 + 2 * w * t * (1 - t) * apex[1] + t * t * 20) / d
        if prev:
            p.line(*prev, x, y)
        prev = (x, y)
    p.dot(3, 20)
    p.dot(27, 20)
    p.dot(*apex, INK)
    if shoulder:
        p.box(6, 8, 10, 12, ACCENT)
        p.line(8, 12, 8, 21, GREY)
        p.line(4, 22, 26, 22, GREY)


# ---- splines ----

def spline_control_points(p):
    ctrl = [(3, 20), (9, 3), (21, 21), (27, 4)]
    poly(p, ctrl, GREY, closed=False)
    prev = None
    for i in range(41):
        t = i / 40
        b = [(1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3]
        pt = (sum(w * c[0] for w, c in zip(b, ctrl)), sum(w * c[1] for w, c in zip(b, ctrl)))
        if prev:
            p.line(*prev, *pt)
        prev = pt
    for x, y in ctrl:
        p.box(x - 1, y - 1, x + 1, y + 1, ACCENT)


def bezier(p):
    curve(p, wave, 4, 26)
    for (x, y), (hx, hy) in (((4, 12), (8, 4)), ((26, 12), (22, 20))):
        p.line(x, y, hx, hy, ACCENT)
        p.dot(hx, hy)
        p.dot(x, y, INK)


def freehand(p):
    pts = [(3, 15), (6, 10), (8, 13), (11, 7), (14, 14), (16, 9), (19, 16), (22, 8), (24, 12), (27, 9)]
    poly(p, pts, closed=False)
    p.line(24, 20, 28, 16, ACCENT)
    p.line(25, 21, 29, 17, ACCENT)
    p.set(23, 21, ACCENT)


def helix(p):
    for k in range(5):
        p.arc(6 + 4.5 * k, 12, 3, 8, 0, 360, INK if k % 2 == 0 else (60, 60, 90))
    dashed(p, 1, 12, 29, 12, ACCENT)


def spline_add_point(p):
    curve(p, wave, 4, 26)
    p.dot(10, 6, INK)
    p.line(18, 20, 24, 20, ACCENT)
    p.line(21, 17, 21, 23, ACCENT)
    p.dot(15, 12)


def spline_remove_point(p):
    curve(p, lambda x: 24 - wave(x), 4, 26)
    p.line(8, 14, 14, 20, ACCENT)
    p.line(14, 14, 8, 20, ACCENT)
    p.box(9, 15, 13, 19, ACCENT)
    p.line(19, 4, 26, 4, ACCENT)


def spline_end_slopes(p):
    curve(p, wave, 6, 24)
    arrow(p, 6, 12, 2, 20)
    arrow(p, 24, 12, 28, 4)
    p.dot(6, 12, INK)
    p.dot(24, 12, INK)


def raise_degree(p):
    curve(p, wave, 3, 20)
    arrow(p, 25, 21, 25, 4)
    p.line(22, 10, 28, 10, ACCENT)


def smooth_curve(p):
    pts = [(3, 16), (6, 10), (9, 15), (12, 8), (15, 14), (18, 7), (21, 13), (24, 8), (27, 11)]
    poly(p, pts, GREY, closed=False)
    curve(p, lambda x: 12 - 2 * math.sin((x - 3) / 24 * math.pi), 3, 27)


# ---- corners ----

def fillet_three(p):
    p.line(5, 3, 5, 13)
    p.line(25, 3, 25, 13)
    p.line(5, 21, 25, 21, GREY)
    p.arc(15, 13, 10, 8, 180, 360)
    p.dot(15, 21, ACCENT)


def chamfer(p, angle=False):
    """A corner cut straight: the piece cut away filled, and the distances (or the distance and
    the angle) that size it."""
    p.line(5, 3, 5, 11)
    p.line(5, 11, 14, 20)
    p.line(14, 20, 26, 20)
    for y in range(11, 20):
        p.line(5, y, 5 + (y - 11), y, (230, 190, 190))
    if angle:
        p.arc(14, 20, 7, 7, 90, 135, ACCENT)
        p.line(14, 20, 14, 12, ACCENT)
        p.line(16, 23, 26, 23, ACCENT)
    else:
        p.line(2, 11, 2, 20, ACCENT)
        p.line(5, 23, 14, 23, ACCENT)
        p.line(1, 11, 3, 11, ACCENT)
        p.line(14, 22, 14, 24, ACCENT)


# ---- curve utilities ----

def extrude_curves(p):
    p.arc(10, 19, 7, 4, 0, 180)
    p.arc(18, 9, 7, 4, 0, 180, ACCENT)
    p.line(3, 19, 11, 9)
    p.line(17, 19, 25, 9)


def revolve_curves(p):
    dashed(p, 15, 1, 15, 23, ACCENT)
    p.arc(15, 5, 9, 2, 0, 360)
    p.arc(15, 19, 9, 2, 0, 360)
    p.line(24, 5, 21, 12)
    p.line(21, 12, 24, 19)


def project_curves(p):
    poly(p, [(2, 21), (8, 14), (28, 14), (22, 21)], GREY)
    p.arc(15, 9, 8, 5, 0, 180)
    p.arc(15, 18, 8, 2, 180, 360, ACCENT)
    arrow(p, 15, 5, 15, 15)


def copy_edges(p):
    icons.cube(p)
    p.line(6, 20, 18, 20, ACCENT)
    p.line(20, 22, 29, 22, ACCENT)


# ---- trims ----

def keep_piece(p):
    p.line(3, 12, 9, 12, GREY)
    p.line(21, 12, 27, 12, GREY)
    p.line(10, 11, 20, 11)
    p.line(10, 12, 20, 12)
    p.line(10, 13, 20, 13)
    p.line(9, 5, 9, 19, ACCENT)
    p.line(21, 5, 21, 19, ACCENT)


def cut_all(p):
    for y in (8, 16):
        p.line(3, y, 12, y)
        p.line(14, y, 27, y)
    for x in (10, 20):
        p.line(x, 3, x, 6)
        p.line(x, 10, x, 14)
        p.line(x, 18, x, 21)
    for x in (10, 20):
        for y in (8, 16):
            p.dot(x, y)


def divide_equal(p):
    p.line(3, 14, 27, 14)
    for k in range(5):
        x = 3 + 6 * k
        p.line(x, 10, x, 18, ACCENT)
    p.dot(3, 14, INK)
    p.dot(27, 14, INK)


def trim_corner(p):
    p.line(4, 6, 20, 6)
    p.line(20, 6, 26, 6, GREY)
    p.line(20, 20, 20, 6)
    p.line(20, 6, 20, 2, GREY)
    p.dot(20, 6)


def break_point(p):
    p.line(3, 12, 13, 12)
    p.line(17, 12, 27, 12)
    p.dot(15, 12)
    p.line(13, 6, 17, 18, ACCENT)


def join_curves(p):
    p.line(3, 18, 13, 12)
    p.line(17, 12, 27, 18)
    arrow(p, 10, 6, 14, 10)
    arrow(p, 20, 6, 16, 10)
    p.dot(15, 12)


# ---- transforms and duplicates ----

def translate(p):
    p.box(3, 12, 11, 20, GREY)
    p.box(18, 3, 26, 11)
    arrow(p, 8, 15, 20, 7)


def rotate(p):
    p.box(13, 12, 23, 20, GREY)
    poly(p, [(13, 12), (18, 3), (26, 8), (21, 17)])
    p.dot(13, 12, INK)
    p.arc(13, 12, 9, 9, 0, 70, ACCENT)
    arrow_head(p, 16, 4, -3, -1)


def scale(p):
    p.box(3, 14, 9, 20, GREY)
    p.box(3, 4, 19, 20)
    arrow(p, 10, 13, 18, 5)
    p.dot(3, 20, INK)


def mirror(p):
    dashed(p, 15, 1, 15, 23)
    poly(p, [(3, 20), (12, 20), (12, 6)])
    poly(p, [(27, 20), (18, 20), (18, 6)], GREY)


def path_copies(p):
    p.arc(15, 26, 12, 18, 15, 165, ACCENT)
    for a in (25, 90, 155):
        x, y = 15 + 12 * math.cos(math.radians(a)), 26 - 18 * math.sin(math.radians(a))
        small_box(p, x - 2, y - 2)


def linear_copies(p):
    for i in range(3):
        for j in range(2):
            p.box(3 + 9 * i, 5 + 9 * j, 9 + 9 * i, 11 + 9 * j)
    arrow(p, 3, 22, 26, 22)


def polar_copies(p):
    p.dot(15, 12)
    for x, y in regular(15, 12, 8, 6):
        small_box(p, x - 2, y - 2)
    p.arc(15, 12, 8, 8, 0, 360, GREY)


def spherical_copies(p):
    p.arc(15, 12, 10, 10, 0, 360)
    p.arc(15, 12, 10, 3, 180, 360, GREY)
    p.arc(15, 12, 4, 10, 90, 270, GREY)
    for x, y in ((8, 6), (22, 6), (15, 15), (7, 14), (23, 14)):
        p.fill(x - 1, y - 1, x + 1, y + 1, ACCENT)


def cylindrical_copies(p):
    icons.cylinder(p)
    for y in (9, 15):
        p.arc(15, y, 7, 2, 180, 360, GREY)
        for x in (10, 15, 20):
            p.fill(x - 1, y, x + 1, y + 2, ACCENT)


def align_objects(p):
    p.line(4, 2, 4, 22, ACCENT)
    p.box(6, 3, 14, 9)
    p.box(6, 12, 24, 20)
    arrow(p, 26, 6, 17, 6, INK)


# ---- text ----

def glyph(p, x, y, h=6, colour=INK):  # a small capital-like mark
    p.line(x, y, x + 2, y - h)
    p.line(x + 2, y - h, x + 4, y)
    p.line(x + 1, y - h // 2, x + 3, y - h // 2, colour)


def text_on_curve(p):
    p.arc(15, 26, 13, 17, 20, 160, ACCENT)
    for a in (145, 115, 85, 55):
        x, y = 15 + 10 * math.cos(math.radians(a)), 26 - 14 * math.sin(math.radians(a))
        glyph(p, x - 2, y + 2, 5)


def text_at_angle(p):
    ang = math.radians(30)
    for k, (x, y) in enumerate([(4, 19), (11, 15), (18, 11)]):
        glyph(p, x, y, 7)
    p.line(3, 22, 27, 22, GREY)
    p.arc(3, 22, 14, 14, 0, 30, ACCENT)
    p.line(3, 22, 3 + 24 * math.cos(ang), 22 - 24 * math.sin(ang), GREY)


def text_in_box(p):
    dashed(p, 3, 3, 27, 3, GREY)
    dashed(p, 27, 3, 27, 21, GREY)
    dashed(p, 3, 21, 27, 21, GREY)
    dashed(p, 3, 3, 3, 21, GREY)
    for y, w in ((7, 20), (11, 18), (15, 20), (19, 10)):
        p.line(6, y, 6 + w, y)
    p.dot(27, 21)


# ---- dimensions ----

def dim_line(p, x0, y0, x1, y1):
    arrow(p, x0, y0, x1, y1, INK, both=True)


def dim_horizontal(p):
    p.line(6, 20, 24, 12, GREY)
    p.dot(6, 20, INK)
    p.dot(24, 12, INK)
    p.line(6, 17, 6, 3)
    p.line(24, 10, 24, 3)
    dim_line(p, 7, 5, 23, 5)


def dim_vertical(p):
    p.line(4, 20, 18, 4, GREY)
    p.dot(4, 20, INK)
    p.dot(18, 4, INK)
    p.line(7, 20, 27, 20)
    p.line(20, 4, 27, 4)
    dim_line(p, 25, 5, 25, 19)


def dim_oblique(p):
    p.line(4, 21, 20, 9, GREY)
    p.dot(4, 21, INK)
    p.dot(20, 9, INK)
    p.line(4, 21, 1, 17)
    p.line(20, 9, 17, 5)
    dim_line(p, 3, 16, 17, 6)


def dim_ordinates(p):
    p.line(3, 21, 27, 21)
    p.line(3, 21, 3, 3, GREY)
    for x, h in ((9, 14), (16, 10), (23, 6)):
        p.line(x, 21, x, 21 - h)
        p.line(x - 2, 21 - h - 2, x + 2, 21 - h - 2, ACCENT)


def dim_radius(p, inside):
    p.arc(13, 12, 9, 9, 0, 360)
    p.dot(13, 12, INK)
    if inside:
        arrow(p, 13, 12, 19, 6)
        p.fill(9, 14, 12, 16, ACCENT)
    else:
        arrow(p, 27, 2, 20, 7)
        p.line(27, 2, 29, 2, ACCENT)
        p.line(13, 12, 20, 7, GREY)


def dim_diameter(p, inside):
    p.arc(15, 12, 8, 8, 0, 360)
    if inside:
        dim_line(p, 8, 16, 22, 8)
    else:
        p.line(1, 20, 8, 16)
        p.line(22, 8, 29, 4)
        arrow_head(p, 8, 16, 7, -4, INK)
        arrow_head(p, 22, 8, -7, 4, INK)
        dashed(p, 8, 16, 22, 8, GREY)


def dim_angular(p):
    p.line(4, 20, 27, 20)
    p.line(4, 20, 20, 4)
    p.arc(4, 20, 15, 15, 0, 45, ACCENT)
    arrow_head(p, 19, 20, 0, 3, ACCENT)
    arrow_head(p, 15, 9, 3, -3, ACCENT)


def centre_mark(p):
    p.arc(15, 12, 8, 8, 0, 360, GREY)
    p.line(4, 12, 26, 12)
    p.line(15, 1, 15, 23)
    p.fill(13, 10, 17, 14, ACCENT)


def balloon(p):
    p.arc(19, 9, 7, 7, 0, 360)
    p.line(17, 6, 19, 5)
    p.line(19, 5, 19, 13)
    p.line(14, 14, 5, 21)
    p.dot(5, 21)


def dim_length(p):
    p.arc(15, 24, 12, 14, 25, 155)
    p.arc(15, 24, 12, 18, 30, 150, ACCENT)
    p.line(4, 17, 4, 21)
    p.line(26, 17, 26, 21)


# ---- polygons ----

def rectangle(p):
    p.box(4, 5, 26, 19)
    p.dot(4, 19)
    p.dot(26, 5)


def inscribed(p):
    p.arc(15, 12, 10, 10, 0, 360, GREY)
    poly(p, regular(15, 12, 10, 6, 0))
    p.dot(25, 12)
    p.dot(15, 12, INK)


def circumscribed(p):
    p.arc(15, 12, 8, 8, 0, 360, GREY)
    poly(p, regular(15, 12, 9.3, 6, 30))
    p.dot(15, 4)
    p.dot(15, 12, INK)


def star(p):
    outer, inner = regular(15, 13, 11, 5), regular(15, 13, 4.5, 5, 126)
    poly(p, [pt for pair in zip(outer, inner) for pt in pair])
    p.dot(15, 13)


def polygon_by_points(p):
    pts = [(3, 18), (9, 4), (18, 9), (27, 3), (24, 21)]
    poly(p, pts)
    for x, y in pts:
        p.dot(x, y)


def polygon_from_curves(p):
    p.line(4, 20, 26, 20)
    p.line(26, 20, 26, 10)
    p.line(4, 20, 4, 10)
    p.arc(15, 10, 11, 8, 0, 180, ACCENT)
    for x in (8, 14, 20):
        p.fill(x, 14, x + 2, 16, GREY)


# ---- symbols and lights ----

def symbol_one_point(p):
    icons.symbol(p)
    p.dot(8, 19)


def symbol_two_points(p):
    poly(p, [(7, 14), (17, 4), (25, 12), (15, 22)])
    p.arc(16, 13, 3, 3, 0, 360)
    p.dot(15, 22)
    p.line(15, 22, 26, 22, ACCENT)
    p.dot(26, 22)


def distant_light(p):
    for k in range(4):
        arrow(p, 22 - 5 * k + 6, 2, 22 - 5 * k - 2, 12)
    p.line(2, 20, 28, 20)


def spot_light(p):
    p.fill(13, 2, 17, 5)
    p.line(13, 5, 5, 19, ACCENT)
    p.line(17, 5, 25, 19, ACCENT)
    p.arc(15, 19, 10, 3, 0, 360)


def point_light(p):
    p.dot(15, 12, INK)
    for a in range(0, 360, 45):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        p.line(15 + 4 * c, 12 - 4 * s, 15 + 10 * c, 12 - 10 * s, ACCENT)


def line_light(p):
    for d in range(2):
        p.line(4, 8 + d, 26, 8 + d)
    for x in range(6, 26, 5):
        p.line(x, 12, x - 2, 18, ACCENT)


def line_light_on_curve(p):
    p.arc(15, 20, 11, 13, 20, 160)
    for a in (40, 75, 110, 145):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        p.line(15 + 8 * c, 20 - 10 * s, 15 + 4 * c, 20 - 5 * s, ACCENT)


def area_light(p):
    poly(p, [(3, 9), (9, 3), (27, 3), (21, 9)])
    p.fill(8, 5, 21, 7, (230, 220, 120))
    for x in (6, 13, 20):
        p.line(x, 11, x, 20, ACCENT)


def area_light_on_surface(p):
    p.arc(15, 16, 13, 10, 20, 160)
    p.arc(15, 20, 13, 10, 20, 160)
    for x in (8, 15, 22):
        p.line(x, 14, x, 22, ACCENT)


POP_OUT_ICONS = {
    11023: eyedropper,
    127: midpoint_line, 401: connected_line, 402: parallel_line,
    147: xyz_point, 148: points_along, 149: points_on_surface, 204: hot_button,
    7000: circle_centre_point, 7001: circle_diameter, 7002: circle_three_points,
    7003: circle_tangent,
    7004: arc_centre_ends, 7005: arc_three_points, 7006: arc_tangent,
    8000: ellipse_centre_corner, 8001: ellipse_two_corners, 8002: ellipse_centre_two_points,
    8003: ellipse_axis_point, 603: conic_along_x, 604: conic_arch,
    605: lambda p: conic_arch(p, shoulder=True),
    706: spline_control_points, 221: bezier, 294: freehand, 707: helix, 701: spline_add_point,
    702: spline_remove_point, 703: spline_end_slopes, 255: raise_degree, 293: smooth_curve,
    1301: fillet_three, 1302: chamfer, 1303: lambda p: chamfer(p, angle=True),
    212: extrude_curves, 213: revolve_curves, 1608: project_curves, 215: copy_edges,
    208: keep_piece, 209: cut_all, 210: divide_equal, 211: trim_corner, 1601: break_point,
    142: join_curves,
    1451: translate, 1501: rotate, 222: scale, 1503: mirror, 1454: path_copies,
    1453: linear_copies, 1553: polar_copies, 990: spherical_copies, 991: cylindrical_copies,
    291: align_objects,
    301: text_on_curve, 302: text_at_angle, 323: text_in_box,
    1200: dim_horizontal, 1201: dim_vertical, 1202: dim_oblique, 1127: dim_ordinates,
    1208: lambda p: dim_radius(p, True), 1209: lambda p: dim_radius(p, False),
    1210: lambda p: dim_diameter(p, False), 1211: lambda p: dim_diameter(p, True),
    1206: dim_angular, 1205: centre_mark, 550: balloon, 295: dim_length,
    9000: rectangle, 9001: inscribed, 9002: circumscribed, 910: star, 9003: polygon_by_points,
    9004: polygon_from_curves,
    158: symbol_one_point, 159: symbol_two_points,
    1232: distant_light, 1231: spot_light, 1230: point_light, 1233: line_light,
    1234: line_light_on_curve, 1235: area_light, 1236: area_light_on_surface,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for icon, draw in POP_OUT_ICONS.items():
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
