#!/usr/bin/env python3
"""Draws the program's own zebra-stripe environment-map textures into
data/ZidudErarez/Textures/EnvMap/ (24-bit BMP, 128 x 128, black and white stripes). Run it again
after changing a stripe width."""
import os
import struct
import sys

SIZE = 128
# Stripe width in pixels by thickness level (thinnest to thickest).
WIDTHS = [("Thinest", 4), ("Thin", 8), ("Medium", 16), ("Thick", 32), ("Thickest", 64)]


def bmp(pixel):
    row_bytes = SIZE * 3
    pad = (4 - row_bytes % 4) % 4
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(SIZE):
            v = pixel(x, y)
            row += bytes((v, v, v))
        row += b"\0" * pad
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "data", "ZidudErarez", "Textures", "EnvMap")
    os.makedirs(out, exist_ok=True)
    for name, width in WIDTHS:
        def vertical(x, y, w=width):
            return 255 if (x // w) % 2 == 0 else 0

        def horizontal(x, y, w=width):
            return 255 if (y // w) % 2 == 0 else 0

        for suffix, pixel in (("V", vertical), ("H", horizontal)):
            with open(os.path.join(out, "Zebra%s%s.bmp" % (name, suffix)), "wb") as f:
                f.write(bmp(pixel))
    return 0


if __name__ == "__main__":
    sys.exit(main())
