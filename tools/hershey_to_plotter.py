#!/usr/bin/env python3
# Makes data/Environ/plotter.txt, the stroke font "Plotter", from the Roman Simplex face of
# Debian's hershey-fonts-data (rowmans.jhf). Run once by hand; the build only uses its output:
#   python3 tools/hershey_to_plotter.py /usr/share/hershey-fonts/rowmans.jhf data/Environ/plotter.txt
import sys

MAX_STROKE_POINTS = 20
UNIT = 21.0          # Hershey units per text height (baseline 9, cap line -12)
BASELINE = 9.0

ACKNOWLEDGEMENT = [
    "Stroke font \"Plotter\": Roman Simplex of the Hershey fonts, converted for this program.",
    "The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the",
    "U. S. National Bureau of Standards.",
    "The format of the Font data in this distribution was originally created by James Hurt,",
    "Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821 (mit-eddie!ci-dandelion!hurt).",
    "Format: \"code advance\", \"strokes\", then per stroke \"points mode\" and the x y pairs;",
    "one unit is one text height, the origin on the baseline at the character's left.",
]


def read_jhf(path):
    """The glyphs in file order: (left, right, strokes as lists of (x, y) in Hershey units)."""
    glyphs = []
    with open(path, "r", encoding="ascii") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        data = line[8:]
        # A glyph longer than one line goes on in the next ones.
        while len(data) < 2 * count and i < len(lines):
            data += lines[i]
            i += 1
        left = ord(data[0]) - ord("R")
        right = ord(data[1]) - ord("R")
        strokes, current = [], []
        for k in range(1, count):
            pair = data[2 * k:2 * k + 2]
            if pair == " R":
                if current:
                    strokes.append(current)
                current = []
                continue
            current.append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
        if current:
            strokes.append(current)
        glyphs.append((left, right, strokes))
    return glyphs


def to_font_units(glyph):
    left, right, strokes = glyph
    advance = (right - left) / UNIT
    scaled = [[((x - left) / UNIT, (BASELINE - y) / UNIT) for (x, y) in s] for s in strokes]
    return advance, scaled


def split_long(strokes):
    """Strokes of more than 20 points become several, each joint point repeated."""
    out = []
    for s in strokes:
        while len(s) > MAX_STROKE_POINTS:
            out.append(s[:MAX_STROKE_POINTS])
            s = s[MAX_STROKE_POINTS - 1:]
        if s:
            out.append(s)
    return out


def transformed(strokes, scale=1.0, dx=0.0, dy=0.0):
    return [[(x * scale + dx, y * scale + dy) for (x, y) in s] for s in strokes]


def added_glyphs(font):
    """The degree sign, plus-minus and the diameter sign, made from the ASCII glyphs."""
    extra = {}
    adv_o, o = font[ord("o")]
    # 161: a small circle high on the cap line (the degree sign's glyph).
    small = transformed(o, 0.5, 0.08, 0.62)
    extra[161] = (adv_o * 0.5 + 0.16, small)
    # 0xB1: the plus raised by a quarter height over a bar of the minus's width.
    adv_plus, plus = font[ord("+")]
    _, minus = font[ord("-")]
    extra[0xB1] = (adv_plus, transformed(plus, 1.0, 0.0, 0.15) + transformed(minus, 1.0, 0.0, -0.35))
    # 0xD8: the capital O struck through by the slash, from its lower left to its upper right.
    adv_cap_o, cap_o = font[ord("O")]
    xs = [x for s in cap_o for (x, _) in s]
    ys = [y for s in cap_o for (_, y) in s]
    slash = [[(min(xs) - 0.05, min(ys) - 0.05), (max(xs) + 0.05, max(ys) + 0.05)]]
    extra[0xD8] = (adv_cap_o, cap_o + slash)
    return extra


def number(v):
    text = ("%.6f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def main(source, target):
    glyphs = read_jhf(source)
    font = {}
    for offset, glyph in enumerate(glyphs):
        code = 32 + offset
        if code > 126:
            break
        font[code] = to_font_units(glyph)
    font.update(added_glyphs(font))
    with open(target, "w", encoding="ascii", newline="\n") as out:
        for line in ACKNOWLEDGEMENT:
            out.write("# " + line + "\n")
        for code in sorted(font):
            advance, strokes = font[code]
            strokes = split_long(strokes)
            out.write("%d %s\n%d\n" % (code, number(advance), len(strokes)))
            for s in strokes:
                out.write("%d 1\n" % len(s))
                # Coordinates are free format: lines kept short, one pair never split.
                line = ""
                for (x, y) in s:
                    pair = "%s %s" % (number(x), number(y))
                    if line and len(line) + 1 + len(pair) > 72:
                        out.write(line + "\n")
                        line = ""
                    line = pair if not line else line + " " + pair
                out.write(line + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: hershey_to_plotter.py rowmans.jhf plotter.txt")
    main(sys.argv[1], sys.argv[2])
