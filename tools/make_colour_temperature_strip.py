#!/usr/bin/env python3
"""Draws the colour-temperature strip of the sun light settings, data/bitmaps/24001.bmp: 294 x 15
pixels, 24-bit, from 1000 K at the left to 20000 K at the right, each column the colour of a
black body at its temperature (the CIE 1931 chromaticity of Planck's law through the sRGB
primaries, scaled to a largest component of 1 and gamma-encoded). Run it again to remake it."""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 294, 15
LOW, HIGH = 1000.0, 20000.0


def cie_xyz(nm):
    """The CIE 1931 2-degree colour matching functions (Wyman, Sloan and Shirley's fit)."""
    def g(x, mu, s1, s2):
        t = (x - mu) / (s1 if x < mu else s2)
        return math.exp(-0.5 * t * t)
    x = 1.056 * g(nm, 599.8, 37.9, 31.0) + 0.362 * g(nm, 442.0, 16.0, 26.7) - 0.065 * g(nm, 501.1, 20.4, 26.2)
    y = 0.821 * g(nm, 568.8, 46.9, 40.5) + 0.286 * g(nm, 530.9, 16.3, 31.1)
    z = 1.217 * g(nm, 437.0, 11.8, 36.0) + 0.681 * g(nm, 459.0, 26.0, 13.8)
    return x, y, z


def planck(nm, kelvin):
    m = nm * 1e-9
    return 1.0 / (m ** 5 * (math.exp(0.014387769 / (m * kelvin)) - 1.0))


def colour(kelvin):
    X = Y = Z = 0.0
    for nm in range(380, 781, 5):
        p = planck(nm, kelvin)
        x, y, z = cie_xyz(nm)
        X, Y, Z = X + p * x, Y + p * y, Z + p * z
    r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z
    g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z
    b = 0.0557 * X - 0.2040 * Y + 1.0570 * Z
    r, g, b = max(r, 0.0), max(g, 0.0), max(b, 0.0)
    top = max(r, g, b)

    def encode(v):
        v /= top
        v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
        return max(0, min(255, int(round(v * 255))))
    return encode(r), encode(g), encode(b)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "bitmaps", "24001.bmp")
    columns = [colour(LOW + (HIGH - LOW) * i / (WIDTH - 1)) for i in range(WIDTH)]
    row = bytearray()
    for r, g, b in columns:
        row += bytes((b, g, r))
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = bytes(row) * HEIGHT
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(out, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main()
