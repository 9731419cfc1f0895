#!/usr/bin/env python3
"""Draws the program's own cursor pictures into data/cursors/<resource id>.png (32 x 32, with
the hot spot in the "HotspotX"/"HotspotY" texts). Run it again after changing a picture."""
import os
import struct
import sys
import zlib

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def png(pixels, hot):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    out += chunk(b"tEXt", b"HotspotX\0" + str(hot[0]).encode())
    out += chunk(b"tEXt", b"HotspotY\0" + str(hot[1]).encode())
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    out += chunk(b"IEND", b"")
    return out


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def outline(pixels):
    """A white edge around every black pixel, so the cursor shows on dark and light views."""
    black = {(x, y) for y in range(SIZE) for x in range(SIZE) if pixels[y][x] == BLACK}
    for x, y in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and (nx, ny) not in black:
                    pixels[ny][nx] = WHITE
    return pixels


def cross(pixels, c, arm, gap):
    for d in range(gap, arm + 1):
        for x, y in ((c + d, c), (c - d, c), (c, c + d), (c, c - d)):
            pixels[y][x] = BLACK


def box(pixels, c, half):
    for d in range(-half, half + 1):
        for x, y in ((c + d, c - half), (c + d, c + half), (c - half, c + d), (c + half, c + d)):
            pixels[y][x] = BLACK


def crosshair():
    p = blank()
    cross(p, 15, 14, 0)
    return outline(p), (15, 15)


def crosshair_with_box():
    p = blank()
    cross(p, 15, 14, 5)
    box(p, 15, 3)
    return outline(p), (15, 15)


def pick_box():
    p = blank()
    box(p, 15, 5)
    p[15][15] = BLACK
    return outline(p), (15, 15)


HAND = [
    "..........XX.........",
    "......XX.X..X.XX.....",
    ".....X..XX..XX..X....",
    ".....X..XX..XX..X.XX.",
    "......X..X..X..X.X..X",
    "......X..X..X..XX..X.",
    "..XX..X........X...X.",
    ".X..X.X............X.",
    ".X...XX...........X..",
    "..X...............X..",
    "...X..............X..",
    "...X.............X...",
    "....X............X...",
    ".....X..........X....",
    "......X.........X....",
    "......XXXXXXXXXXX....",
]


def hand():
    p = blank()
    top, left = 7, 5
    for y, row in enumerate(HAND):
        for x, ch in enumerate(row):
            if ch == "X":
                p[top + y][left + x] = BLACK
    # Fill the palm white inside the outline, row by row between the outer black pixels.
    for y, row in enumerate(HAND):
        xs = [x for x, ch in enumerate(row) if ch == "X"]
        if len(xs) >= 2:
            for x in range(xs[0] + 1, xs[-1]):
                if row[x] != "X":
                    p[top + y][left + x] = WHITE
    return p, (15, 15)


POINTER = [
    "....XX.........",
    "...X..X........",
    "...X..X........",
    "...X..X........",
    "...X..XXX......",
    "...X..X..XXX...",
    "XX.X..X..X..XX.",
    "X..X..X..X..X.X",
    "X..X........X.X",
    ".X............X",
    ".X............X",
    "..X...........X",
    "..X..........X.",
    "...X.........X.",
    "...X........X..",
    "....XXXXXXXXX..",
]


def pointer():
    """The pointing hand over the parts of a dialog that a click opens or chooses."""
    p = blank()
    top, left = 4, 9
    for y, row in enumerate(POINTER):
        for x, ch in enumerate(row):
            if ch == "X":
                p[top + y][left + x] = BLACK
    for y, row in enumerate(POINTER):
        xs = [x for x, ch in enumerate(row) if ch == "X"]
        if len(xs) >= 2:
            for x in range(xs[0] + 1, xs[-1]):
                if row[x] != "X":
                    p[top + y][left + x] = WHITE
    return p, (left + 5, top)


PICTURES = {
    256: crosshair,           # cursor 1: the plain cross-hair (tool cursors switched off)
    316: crosshair_with_box,  # cursor 38: the default tool cursor
    365: pick_box,            # cursor 87: picking
    142: pick_box,            # cursor 114: picking a drop target
    139: hand,                # cursor 9: panning
    394: pointer,             # cursor 123: over a drawn button or a clickable sample text
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "cursors")
    os.makedirs(folder, exist_ok=True)
    for rid, draw in PICTURES.items():
        pixels, hot = draw()
        with open(os.path.join(folder, "%d.png" % rid), "wb") as f:
            f.write(png(pixels, hot))


if __name__ == "__main__":
    main()
