#!/usr/bin/env python3
"""Draws the pictures of the fill pattern menu's items into data/bitmaps/<resource id>.bmp:
monochrome, black on white inside a one-pixel black frame, 32 x 17 pixels (10104 31 x 17,
10108 32 x 16). Run it again after changing a picture."""
import os
import struct
import sys


def inside(rid, x, y):
    """Whether the pixel at (x, y) inside the frame is black."""
    if rid == 10102:
        return True                                  # solid black
    if rid == 10103:
        return (x + y) % 2 == 0                      # fine checkerboard
    if rid == 10104:
        return x % 4 == 0                            # vertical lines every 4 pixels
    if rid == 10105:
        return y % 4 == 0                            # horizontal lines every 4 pixels
    if rid == 10106:
        return (x + y) % 8 == 0                      # rising diagonals every 8 pixels
    if rid == 10107:
        return (x + y) % 4 == 0                      # rising diagonals every 4 pixels
    if rid == 10108:
        return x % 8 == 0 or y % 8 == 0              # square grid of 8-pixel cells
    if rid == 10109:
        return (x + y) % 6 == 0 and (x // 3) % 2 == 0  # broken rising diagonals
    return False


def write_bmp(path, width, height, black):
    stride = ((width + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):              # bottom-up
        row = bytearray(stride)
        for x in range(width):
            if not black(x, y):                      # bit set: palette entry 1, white
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "bitmaps")
    out = sys.argv[1] if len(sys.argv) > 1 else root
    for rid in range(10102, 10110):
        width = 31 if rid == 10104 else 32
        height = 16 if rid == 10108 else 17

        def black(x, y, rid=rid, width=width, height=height):
            if x == 0 or y == 0 or x == width - 1 or y == height - 1:
                return True
            return inside(rid, x - 1, y - 1)

        write_bmp(os.path.join(out, "%d.bmp" % rid), width, height, black)


if __name__ == "__main__":
    main()
