#!/usr/bin/env python3
"""Draws the view-rotation panel's own pictures into data/bitmaps/<resource id>.bmp (24-bit):
287 the trackball face (100 x 105), 6300 the ring of eight direction buttons with none pressed
and 6301..6308 with button n pressed (100 x 100), 6309 and 6310 the centre button (spin on,
spin off; 30 x 30), 307 the options button and 308 the state button (14 x 14). Run it again
after changing a picture."""
import math
import os
import struct
import sys

GROUND = (192, 192, 200)
FACE = (150, 160, 190)
DISC_LIGHT = (215, 222, 240)
DISC_DARK = (90, 100, 140)
INK = (20, 20, 40)
PRESSED = (110, 120, 160)
ARROW = (30, 40, 90)
ACCENT = (170, 30, 30)


class Picture:
    def __init__(self, w, h, ground=GROUND):
        self.w, self.h = w, h
        self.px = [[ground] * w for _ in range(h)]

    def set(self, x, y, colour=INK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=INK):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)

    def fill(self, x0, y0, x1, y1, colour=INK):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def box(self, x0, y0, x1, y1, light=(255, 255, 255), dark=(80, 80, 90)):
        self.line(x0, y0, x1, y0, light)
        self.line(x0, y0, x0, y1, light)
        self.line(x1, y0, x1, y1, dark)
        self.line(x0, y1, x1, y1, dark)

    def triangle(self, pts, colour=ARROW):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, colour)

    def bmp(self):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += bytes(row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835,
                           0, 0)
        return header + info + bytes(data)


def inside(pts, x, y):
    sign = None
    for i in range(3):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 3]
        c = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if c != 0:
            s = c > 0
            if sign is None:
                sign = s
            elif s != sign:
                return False
    return True


def in_disc(x, y):
    return (2 * x - 100) ** 2 + (2 * y - 105) ** 2 < 9696


def trackball():
    p = Picture(100, 105)
    for y in range(105):
        for x in range(100):
            if in_disc(x, y):
                # lit from the upper left
                dx, dy = (x - 38) / 60.0, (y - 38) / 60.0
                t = min(1.0, math.sqrt(dx * dx + dy * dy))
                p.px[y][x] = tuple(int(a + (b - a) * t) for a, b in zip(DISC_LIGHT, DISC_DARK))
    for a in range(0, 360, 2):  # the rim
        r = math.radians(a)
        p.set(50 + 48.6 * math.cos(r), 52.5 + 48.6 * math.sin(r), INK)
    return p


# Button n's cell (left, top, right, bottom) and the arrow's direction (dx, dy).
CELLS = {1: (36, 2, 64, 37, 0, -1), 2: (65, 2, 98, 37, 1, -1), 3: (65, 38, 98, 66, 1, 0),
         4: (65, 67, 98, 98, 1, 1), 5: (36, 67, 64, 98, 0, 1), 6: (2, 67, 35, 98, -1, 1),
         7: (2, 38, 35, 66, -1, 0), 8: (2, 2, 35, 37, -1, -1)}


def ring(pressed):
    p = Picture(100, 100)
    p.fill(0, 0, 99, 99, FACE)
    for n, (l, t, r, b, dx, dy) in CELLS.items():
        if n == pressed:
            p.fill(l, t, r, b, PRESSED)
            p.box(l, t, r, b, light=(80, 80, 90), dark=(255, 255, 255))
        else:
            p.box(l, t, r, b)
        cx, cy = (l + r) / 2.0 + (1 if n == pressed else 0), (t + b) / 2.0 + (1 if n == pressed else 0)
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        if dx and dy:  # corner arrows sit towards the centre, clear of the corner buttons
            cx, cy = cx - 4 * ux, cy - 4 * uy
        tip = (cx + 9 * ux, cy + 9 * uy)
        half = 6 if not (dx and dy) else 4.5
        left = (cx - 6 * ux - half * uy, cy - 6 * uy + half * ux)
        right = (cx - 6 * ux + half * uy, cy - 6 * uy - half * ux)
        p.triangle([tip, left, right])
    return p


def centre(spin):
    p = Picture(30, 30, PRESSED if spin else FACE)
    if spin:
        p.box(0, 0, 29, 29, light=(80, 80, 90), dark=(255, 255, 255))
    else:
        p.box(0, 0, 29, 29)
    for a in range(30, 330, 4):  # a turning arrow
        r = math.radians(a)
        p.set(15 + 8 * math.cos(r), 15 - 8 * math.sin(r), ACCENT if spin else INK)
    p.triangle([(22, 8), (27, 14), (18, 14)], ACCENT if spin else INK)
    return p


def options_button():
    p = Picture(14, 14)
    p.box(0, 0, 13, 13)
    for y in (4, 7, 10):
        p.line(3, y, 10, y)
    return p


def state_button():
    p = Picture(14, 14)
    p.box(0, 0, 13, 13)
    for a in range(0, 360, 10):
        r = math.radians(a)
        p.set(7 + 4 * math.cos(r), 7 + 4 * math.sin(r))
    return p


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "bitmaps")
    pictures = {287: trackball(), 6300: ring(0), 6309: centre(True), 6310: centre(False),
                307: options_button(), 308: state_button()}
    for n in range(1, 9):
        pictures[6300 + n] = ring(n)
    for pid, pic in pictures.items():
        with open(os.path.join(out, "%d.bmp" % pid), "wb") as f:
            f.write(pic.bmp())


if __name__ == "__main__":
    main()
