#!/usr/bin/python3
# Makes data/fonts/ZandorGDT.ttf, the program's tolerance symbol font, from the strokes below
# (one entry per symbol, in the order of the symbol table; each stroke a polyline or a circle
# on a 1000-unit em, drawn with a round pen) and writes the character codes into
# data/Environ/gdt.ini. Needs FontForge's Python module (Debian: python3-fontforge).
#   /usr/bin/python3 tools/make_gdt_font.py [checkout]
import math
import os
import sys

import fontforge

PEN = 60          # stroke width in font units
FIRST_CODE = 0x41  # symbol i gets the character FIRST_CODE + i


def circle(cx, cy, r, closed=True, a0=0.0, a1=360.0, steps=48):
    pts = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if closed:
        pts.pop()
    return (closed, pts)


def line(*pts, closed=False):
    return (closed, list(pts))


# Capital letters as strokes in a box (left x, bottom y, width w, height h).
def letter(ch, x, y, w, h):
    def p(u, v):
        return (x + u * w, y + v * h)
    shapes = {
        'C': [(False, [p(0.5 + 0.5 * math.cos(math.radians(a)), 0.5 + 0.5 * math.sin(math.radians(a)))
                       for a in range(45, 316, 15)])],
        'R': [line(p(0, 0), p(0, 1), p(0.7, 1), p(1, 0.85), p(1, 0.6), p(0.7, 0.48), p(0, 0.48)),
              line(p(0.5, 0.48), p(1, 0))],
        'S': [line(p(1, 0.85), p(0.8, 1), p(0.2, 1), p(0, 0.85), p(0, 0.65), p(0.2, 0.52),
                   p(0.8, 0.48), p(1, 0.35), p(1, 0.15), p(0.8, 0), p(0.2, 0), p(0, 0.15))],
        'F': [line(p(1, 1), p(0, 1), p(0, 0)), line(p(0, 0.52), p(0.75, 0.52))],
        'L': [line(p(0, 1), p(0, 0), p(1, 0))],
        'M': [line(p(0, 0), p(0, 1), p(0.5, 0.35), p(1, 1), p(1, 0))],
        'P': [line(p(0, 0), p(0, 1), p(0.7, 1), p(1, 0.85), p(1, 0.6), p(0.7, 0.45), p(0, 0.45))],
        'T': [line(p(0, 1), p(1, 1)), line(p(0.5, 1), p(0.5, 0))],
        'X': [line(p(0, 0), p(1, 1)), line(p(0, 1), p(1, 0))],
    }
    return shapes[ch]


def circled(ch):
    return [circle(400, 350, 320)] + letter(ch, 270, 180, 260, 340)


def diameter(cx=400, r=250):
    return [circle(cx, 350, r), line((cx - r - 50, 50), (cx + r + 50, 650))]


SYMBOLS = [
    ('PlusMinus', [line((350, 250), (350, 650)), line((150, 450), (550, 450)),
                   line((150, 130), (550, 130))]),
    ('Between', [line((100, 350), (900, 350)), line((220, 470), (100, 350), (220, 230)),
                 line((780, 470), (900, 350), (780, 230))]),
    ('CtrBore', [line((100, 650), (100, 150), (700, 150), (700, 650))]),
    ('Diameter', diameter()),
    ('ContRadius', letter('C', 80, 100, 360, 500) + letter('R', 500, 100, 330, 500)),
    ('ModFreeState', circled('F')),
    ('SphDiameter', letter('S', 80, 100, 300, 500) + diameter(680, 220)),
    ('SphRadius', letter('S', 80, 100, 300, 500) + letter('R', 460, 100, 330, 500)),
    ('Radius', letter('R', 150, 100, 380, 500)),
    ('ModLeastMC', circled('L')),
    ('ModMaxMC', circled('M')),
    ('DimOrigin', [circle(200, 350, 110), line((310, 350), (900, 350))]),
    ('ProjTolZone', circled('P')),
    ('RegardlessFS', circled('S')),
    ('StatTol', [line((200, 50), (600, 50), (750, 350), (600, 650), (200, 650), (50, 350),
                      closed=True)] + letter('S', 170, 200, 200, 300) + letter('T', 420, 200, 220, 300)),
    ('TangentPln', circled('T')),
    ('NumTimes', letter('X', 150, 100, 450, 500)),
    ('AllAround', [circle(300, 350, 200)]),
    ('DepthDeep', [line((400, 650), (400, 100)), line((250, 260), (400, 100), (550, 260)),
                   line((200, 100), (600, 100))]),
    ('CtrSink', [line((100, 650), (400, 150), (700, 650))]),
    ('Flatness', [line((100, 200), (650, 200), (850, 500), (300, 500), closed=True)]),
    ('Straightness', [line((100, 350), (900, 350))]),
    ('Circularity', [circle(400, 350, 300)]),
    ('Cylindricity', [circle(400, 350, 230), line((80, 50), (330, 650)), line((470, 50), (720, 650))]),
    ('Angularity', [line((750, 650), (100, 150), (900, 150))]),
    ('Perpendicularity', [line((100, 150), (900, 150)), line((500, 150), (500, 750))]),
    ('Parallelism', [line((150, 150), (450, 650)), line((450, 150), (750, 650))]),
    ('Position', [circle(400, 350, 230), line((80, 350), (720, 350)), line((400, 30), (400, 670))]),
    ('ProfileSurf', [(True, circle(400, 200, 300, closed=False, a0=0, a1=180)[1])]),
    ('ProfileLine', [circle(400, 200, 300, closed=False, a0=0, a1=180)]),
    ('CircRunout', [line((150, 100), (650, 600)), line((430, 600), (650, 600), (650, 380))]),
    ('TotRunout', [line((100, 100), (500, 100)), line((100, 100), (450, 600)), line((500, 100), (850, 600)),
                   line((250, 600), (450, 600), (450, 400)), line((650, 600), (850, 600), (850, 400))]),
    ('Symmetry', [line((100, 350), (900, 350)), line((250, 530), (750, 530)), line((250, 170), (750, 170))]),
    ('Concentricity', [circle(400, 350, 300), circle(400, 350, 150)]),
    ('Square', [line((150, 100), (650, 100), (650, 600), (150, 600), closed=True)]),
    ('ConicalTaper', [line((100, 550), (800, 350), (100, 150)), line((50, 350), (900, 350))]),
    ('Slope', [line((100, 150), (800, 150), (100, 550), closed=True)]),
]

FACE = 'Zandor GDT'


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), '..'))
    font = fontforge.font()
    font.encoding = 'UnicodeFull'
    font.fontname = 'ZandorGDT'
    font.familyname = FACE
    font.fullname = FACE
    font.weight = 'Regular'
    font.copyright = 'Drawn for Zandor from the standard tolerance symbol shapes.'
    font.em = 1000
    font.ascent = 800
    font.descent = 200
    space = font.createChar(0x20, 'space')
    space.width = 500
    for i, (name, strokes) in enumerate(SYMBOLS):
        g = font.createChar(FIRST_CODE + i, name)
        pen = g.glyphPen()
        for closed, pts in strokes:
            pen.moveTo(pts[0])
            for q in pts[1:]:
                pen.lineTo(q)
            if closed:
                pen.closePath()
            else:
                pen.endPath()
        pen = None
        g.stroke('circular', PEN, 'round', 'round')
        g.removeOverlap()
        g.correctDirection()
        g.round()
        g.width = 1000
    os.makedirs(os.path.join(root, 'data', 'fonts'), exist_ok=True)
    font.generate(os.path.join(root, 'data', 'fonts', 'ZandorGDT.ttf'))
    with open(os.path.join(root, 'data', 'Environ', 'gdt.ini'), 'w', encoding='ascii') as ini:
        ini.write('; The tolerance symbol font and the character of each symbol in it\n')
        ini.write('; (written by tools/make_gdt_font.py).\n')
        ini.write('[_Header_]\nFontName=%s\n\n[%s]\n' % (FACE, FACE))
        for i, (name, _) in enumerate(SYMBOLS):
            ini.write('%s=%d\n' % (name, FIRST_CODE + i))


if __name__ == '__main__':
    main()
