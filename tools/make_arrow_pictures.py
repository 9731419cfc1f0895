#!/usr/bin/env python3
"""Draws the program's own arrowhead pictures of the dimension and pen menus into
data/bitmaps/<resource id>.bmp: monochrome (1 bit per pixel), black on white. Pictures 10060 to
10067 (30 x 17) show a horizontal dimension line with its end symbol at the left end; 10083 to
10085 (46 x 25) show the symbol alone; 10080 to 10082 (46 x 25) are the pictures of the Arrow Sizes
dialog (dot and slash with their size, an arrowhead with its length and width, an arrowhead with
its side and opening angle); 10050 (192 x 145) is the diagram of the dimension standards' distances; 1125, 1126, 1130 and 1131 (30 x 24) are the baseline and
chain choices of the Horizontal and Vertical dimension tools. Run it again after changing a
picture."""
import os
import struct
import sys


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0] * w for _ in range(h)]  # 1 = black

    def set(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = 1

    def line(self, x0, y0, x1, y1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for i in range(steps + 1):
            t = i / steps
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def triangle(self, a, b, c, filled):
        if not filled:
            self.line(*a, *b)
            self.line(*b, *c)
            self.line(*c, *a)
            return

        def side(p, q, r):
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])

        for y in range(self.h):
            for x in range(self.w):
                p = (x, y)
                d1, d2, d3 = side(a, b, p), side(b, c, p), side(c, a, p)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.px[y][x] = 1
        self.triangle(a, b, c, False)

    def circle(self, cx, cy, r, filled):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if (filled and d <= r + 0.3) or (not filled and abs(d - r) < 0.6):
                    self.px[y][x] = 1

    def bmp(self):
        row = ((self.w + 31) // 32) * 4
        data = b""
        for y in range(self.h - 1, -1, -1):  # bottom-up rows
            bits = bytearray(row)
            for x in range(self.w):
                if not self.px[y][x]:  # index 1 = white
                    bits[x // 8] |= 0x80 >> (x % 8)
            data += bytes(bits)
        palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 1, 0, len(data), 2835, 2835,
                           2, 2)
        return header + info + palette + data


def dimension_line(p, start=2):
    p.line(start, 8, 28, 8)


def arrow_narrow(p):
    dimension_line(p)
    p.triangle((2, 8), (13, 6), (13, 10), True)


def arrow_straight_back(p):
    dimension_line(p)
    p.triangle((2, 8), (10, 4), (10, 12), True)


def arrow_open(p):
    dimension_line(p)
    p.triangle((2, 8), (11, 4), (11, 12), False)


def plain_line(p):
    dimension_line(p)


def stroke_rising(p):
    dimension_line(p, 4)
    p.line(1, 13, 7, 3)


def stroke_falling(p):
    dimension_line(p, 4)
    p.line(1, 3, 7, 13)


def dot_filled(p):
    dimension_line(p, 4)
    p.circle(5, 8, 3, True)


def dot_open(p):
    dimension_line(p, 8)
    p.circle(5, 8, 3, False)


def datum_filled(p):
    p.triangle((23, 10), (15, 22), (31, 22), True)
    p.line(23, 2, 23, 10)


def datum_open(p):
    p.triangle((23, 10), (15, 22), (31, 22), False)
    p.line(23, 2, 23, 22)


def cross(p):
    p.line(14, 3, 32, 21)
    p.line(32, 3, 14, 21)


def h_dim(p, x0, x1, y):
    """A horizontal dimension line from x0 to x1 at y with an arrowhead at each end."""
    p.line(x0, y, x1, y)
    p.triangle((x0, y), (x0 + 4, y - 2), (x0 + 4, y + 2), True)
    p.triangle((x1, y), (x1 - 4, y - 2), (x1 - 4, y + 2), True)


def v_dim(p, x, y0, y1):
    p.line(x, y0, x, y1)
    p.triangle((x, y0), (x - 2, y0 + 4), (x + 2, y0 + 4), True)
    p.triangle((x, y1), (x - 2, y1 - 4), (x + 2, y1 - 4), True)


def horizontal_baseline(p):  # two dimensions from one base line, stacked
    for x, top in ((3, 2), (15, 10), (27, 2)):
        p.line(x, top, x, 22)
    h_dim(p, 3, 15, 13)
    h_dim(p, 3, 27, 5)


def horizontal_chain(p):  # two dimensions end to end on one line
    for x in (2, 15, 28):
        p.line(x, 4, x, 21)
    h_dim(p, 2, 15, 9)
    h_dim(p, 15, 28, 9)


def vertical_baseline(p):
    for y, left in ((2, 3), (12, 12), (22, 3)):
        p.line(left, y, 28, y)
    v_dim(p, 15, 12, 22)
    v_dim(p, 6, 2, 22)


def vertical_chain(p):
    for y in (1, 12, 22):
        p.line(6, y, 27, y)
    v_dim(p, 12, 1, 12)
    v_dim(p, 12, 12, 22)


def tick_h(p, x0, x1, y):
    """A small measure line from x0 to x1 at y with end ticks."""
    p.line(x0, y, x1, y)
    p.line(x0, y - 2, x0, y + 2)
    p.line(x1, y - 2, x1, y + 2)


def tick_v(p, x, y0, y1):
    p.line(x, y0, x, y1)
    p.line(x - 2, y0, x + 2, y0)
    p.line(x - 2, y1, x + 2, y1)


def dot_and_slash(p):  # 10080: a filled dot and a slash, each with its size measured
    p.circle(9, 10, 4, True)
    tick_h(p, 5, 13, 20)
    p.line(28, 15, 36, 5)
    tick_h(p, 28, 36, 20)


def arrow_length_width(p):  # 10082: an arrowhead, its length below and its width beside it
    p.triangle((4, 10), (30, 4), (30, 16), True)
    p.line(30, 10, 40, 10)
    tick_h(p, 4, 30, 21)
    tick_v(p, 36, 4, 16)


def arrow_side_angle(p):  # 10081: an arrowhead, its side measured and its opening angle marked
    p.triangle((4, 14), (30, 8), (30, 20), False)
    p.line(30, 14, 42, 14)
    p.line(6, 11, 30, 5)  # the side, measured beside the upper edge
    p.line(6, 9, 6, 13)
    p.line(30, 3, 30, 7)
    for k in range(7):  # the arc of the angle
        import math
        a = math.radians(-13 + k * 26 / 6)
        p.set(4 + 12 * math.cos(a), 14 + 12 * math.sin(a))


def standards_diagram(p):  # 10050: a linear dimension with the distances the standards set
    # two extension lines with their gap to the part and their overshoot past the dimension line
    for x in (40, 150):
        p.line(x, 120, x, 40)
    p.line(20, 135, 170, 135)  # the part's edge
    h_dim(p, 40, 150, 60)  # the dimension line
    for x in range(80, 111, 6):  # the value text over it
        p.line(x, 44, x + 4, 44)
        p.line(x, 50, x + 4, 50)
        p.line(x, 44, x, 50)
    tick_v(p, 120, 52, 60)  # text offset
    tick_v(p, 160, 40, 60)  # extension past the line
    tick_v(p, 160, 120, 135)  # gap to the part
    tick_v(p, 20, 60, 135)  # first offset
    h_dim(p, 40, 150, 25)  # a second line, the next offset above the first
    tick_v(p, 10, 25, 60)
    p.line(150, 25, 182, 10)  # a leader with its arrow
    p.triangle((150, 25), (158, 19), (160, 23), True)


PICTURES = [
    (10060, 30, 17, arrow_narrow), (10061, 30, 17, arrow_straight_back),
    (10062, 30, 17, arrow_open), (10063, 30, 17, plain_line),
    (10064, 30, 17, stroke_rising), (10065, 30, 17, stroke_falling),
    (10066, 30, 17, dot_filled), (10067, 30, 17, dot_open),
    (10083, 46, 25, datum_filled), (10084, 46, 25, datum_open), (10085, 46, 25, cross),
    (10080, 46, 25, dot_and_slash), (10081, 46, 25, arrow_side_angle),
    (10082, 46, 25, arrow_length_width), (10050, 192, 145, standards_diagram),
    (1125, 30, 24, horizontal_baseline), (1126, 30, 24, horizontal_chain),
    (1130, 30, 24, vertical_baseline), (1131, 30, 24, vertical_chain),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "bitmaps")
    os.makedirs(folder, exist_ok=True)
    for rid, w, h, draw in PICTURES:
        p = Picture(w, h)
        draw(p)
        with open(os.path.join(folder, f"{rid}.bmp"), "wb") as f:
            f.write(p.bmp())


if __name__ == "__main__":
    main()
