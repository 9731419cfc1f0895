"""Counts the strongly red, strongly blue, near black and near white pixels of a grab of the real
program (a PNG as the roads under Xvfb write them) inside a rectangle, and prints them as
"red blue black white". With a square size
given, a pixel counts only when the whole square from it (right and down) is of its colour, so
that thin lines (the axes) drop out and filled areas stay.
    python3 tools/grab_colours.py PICTURE LEFT TOP WIDTH HEIGHT [SQUARE]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_rows import read_rows  # noqa: E402


def colour(p):
    """0 for strongly red, 1 for strongly blue, 2 for near black, 3 for near white, else None."""
    if p[0] > 200 and p[1] < 60 and p[2] < 60:
        return 0
    if p[2] > 200 and p[0] < 60 and p[1] < 60:
        return 1
    if p[0] < 40 and p[1] < 40 and p[2] < 40:
        return 2
    if p[0] > 235 and p[1] > 235 and p[2] > 235:
        return 3
    return None


def main():
    path = sys.argv[1]
    left, top, width, height = (int(v) for v in sys.argv[2:6])
    square = int(sys.argv[6]) if len(sys.argv) > 6 else 1
    rows, bpp = read_rows(path)
    bottom = min(top + height, len(rows) - square + 1)
    right = min(left + width, len(rows[0]) // bpp - square + 1)
    kinds = {}
    for y in range(top, bottom + square - 1):
        row = rows[y]
        for x in range(left, right + square - 1):
            k = colour(row[x * bpp:x * bpp + 3])
            if k is not None:
                kinds[x, y] = k
    counts = [0, 0, 0, 0]
    for (x, y), k in kinds.items():
        if x < right and y < bottom and all(kinds.get((x + dx, y + dy)) == k
                                            for dy in range(square) for dx in range(square)):
            counts[k] += 1
    print(*counts)


if __name__ == '__main__':
    main()
