#!/usr/bin/env python3
"""Draws the button backgrounds of the program's two skins, "Blue" (a soft vertical blue
gradient with a light top edge) and "Graphite" (a dark grey brushed face), as 24-bit BMP
files in the skins' "Other" folders under data/Environ/Skins/.

    tools/make_skin_pictures.py            writes the pictures
    tools/make_skin_pictures.py --check    fails when a written picture differs from what it draws
"""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Environ", "Skins")
SIDE = 48  # larger than any palette cell: the skin pictures are read clamped, not stretched


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def blue_face(pressed):
    top, bottom = ((150, 190, 240), (40, 90, 170)) if not pressed else ((40, 80, 150), (120, 170, 230))

    def pixel(x, y):
        if y == 0 or x == 0:
            return (230, 240, 255) if not pressed else (20, 40, 90)
        if y == SIDE - 1 or x == SIDE - 1:
            return (20, 40, 90) if not pressed else (230, 240, 255)
        return mix(top, bottom, y / (SIDE - 1))
    return pixel


def graphite_face(pressed):
    base = (92, 94, 100) if not pressed else (62, 64, 70)

    def pixel(x, y):
        if y == 0 or x == 0:
            return (150, 152, 158) if not pressed else (40, 40, 44)
        if y == SIDE - 1 or x == SIDE - 1:
            return (40, 40, 44) if not pressed else (150, 152, 158)
        grain = ((x * 7 + y * 3) % 5) - 2  # fine diagonal brushing
        return tuple(max(0, min(255, c + grain)) for c in base)
    return pixel


def bmp(pixel):
    row_bytes = SIDE * 3
    pad = (4 - row_bytes % 4) % 4
    rows = []
    for y in range(SIDE - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(SIDE):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * pad)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


PICTURES = {
    os.path.join("Blue", "Other", "BlueButton.bmp"): blue_face(False),
    os.path.join("Blue", "Other", "BlueButtonDown.bmp"): blue_face(True),
    os.path.join("Graphite", "Other", "GraphiteButton.bmp"): graphite_face(False),
    os.path.join("Graphite", "Other", "GraphiteButtonDown.bmp"): graphite_face(True),
}


def main():
    check = "--check" in sys.argv[1:]
    bad = 0
    for name, pixel in PICTURES.items():
        path = os.path.join(ROOT, name)
        data = bmp(pixel)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("differs: " + path)
                bad += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
