#!/usr/bin/env python3
"""Draws the program's desktop icons: the application icon (a shaded block seen from above
on the isometric corner) and the document icon (a sheet with a folded corner carrying the
block), as PNG files in the hicolor sizes and as SVG, into packaging/icons/hicolor/.

    tools/make_app_icons.py            writes the icons
    tools/make_app_icons.py --check    fails when a written icon differs from what it draws
"""
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons", "hicolor")
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
APP = "zandor"
DOC = "application-x-zandor-document"

TOP = (0x9c, 0xc8, 0xf0)
LEFT = (0x3d, 0x7e, 0xc4)
RIGHT = (0x1f, 0x4f, 0x8c)
EDGE = (0x10, 0x2a, 0x4c)
SHEET = (0xfa, 0xfa, 0xf7)
SHEET_EDGE = (0x70, 0x76, 0x80)
FOLD = (0xd8, 0xdc, 0xe2)
ACCENT = (0xf0, 0x8c, 0x1e)


def block(cx, cy, r):
    """The three faces of a cube of half-width r centred at (cx, cy) on a 0..1 canvas."""
    h = r * 0.5
    top = [(cx, cy - r), (cx + r, cy - h), (cx, cy), (cx - r, cy - h)]
    left = [(cx - r, cy - h), (cx, cy), (cx, cy + r), (cx - r, cy + h)]
    right = [(cx, cy), (cx + r, cy - h), (cx + r, cy + h), (cx, cy + r)]
    return [(top, TOP), (left, LEFT), (right, RIGHT)]


def outline(poly, w):
    """A closed outline of the polygon as quads of width w (in canvas units)."""
    quads = []
    n = len(poly)
    for i in range(n):
        (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5 or 1.0
        nx, ny = -dy / length * w / 2, dx / length * w / 2
        quads.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    return quads


def app_shapes():
    shapes = block(0.5, 0.52, 0.42)
    hull = [(0.5, 0.10), (0.92, 0.31), (0.92, 0.73), (0.5, 0.94), (0.08, 0.73), (0.08, 0.31)]
    shapes += [(q, EDGE) for q in outline(hull, 0.035)]
    # a drilled hole on the top face, in the accent colour
    hole = [(0.5 + 0.12 * c, 0.31 + 0.06 * s) for c, s in CIRCLE]
    shapes.append((hole, ACCENT))
    return shapes


def doc_shapes():
    sheet = [(0.16, 0.04), (0.66, 0.04), (0.86, 0.24), (0.86, 0.96), (0.16, 0.96)]
    fold = [(0.66, 0.04), (0.86, 0.24), (0.66, 0.24)]
    shapes = [(sheet, SHEET)] + [(q, SHEET_EDGE) for q in outline(sheet, 0.03)]
    shapes += [(fold, FOLD)] + [(q, SHEET_EDGE) for q in outline(fold, 0.02)]
    shapes += block(0.51, 0.62, 0.25)
    return shapes


def _circle(n=24):
    import math
    return [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]


CIRCLE = _circle()


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            c = not c
    return c


def raster(shapes, size, ss=4):
    """RGBA rows: each pixel the mean of ss x ss samples, shapes painted in order."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / size
                    y = (py + (sy + 0.5) / ss) / size
                    colour = None
                    for poly, col in shapes:
                        if inside(poly, x, y):
                            colour = col
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = ss * ss
            a = acc[3]
            if a:
                row += bytes((round(acc[0] / a), round(acc[1] / a), round(acc[2] / a), round(255 * a / n)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg(shapes):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for poly, col in shapes:
        pts = " ".join("%.2f,%.2f" % (x * 256, y * 256) for x, y in poly)
        out.append('  <polygon points="%s" fill="#%02x%02x%02x"/>' % ((pts,) + tuple(col)))
    out.append("</svg>")
    return ("\n".join(out) + "\n").encode()


def files():
    for name, kind, shapes in ((APP, "apps", app_shapes()), (DOC, "mimetypes", doc_shapes())):
        for size in SIZES:
            yield os.path.join(ROOT, "%dx%d" % (size, size), kind, name + ".png"), png(raster(shapes, size), size)
        yield os.path.join(ROOT, "scalable", kind, name + ".svg"), svg(shapes)


def main():
    check = "--check" in sys.argv[1:]
    differ = 0
    for path, data in files():
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("differs:", path)
                differ += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
