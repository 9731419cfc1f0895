#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024), a new user's renders:
#  1. the first steps' block (the Solids palette's Block cell, 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0
#     Enter), View > Isometric (f), Zoom All (Ctrl+F), Render > Ray Trace with Shadows: the
#     block's mean brightness, over its outline in the picture before the render, lies above
#     that of its dimmest face lit by the default head light alone (35 of 255, as the headless
#     road RenderRoad.AFreshBlockRendersLitInTheGreyOfTheShadedViews derives it);
#  2. File > Import (Tab, Down six times: STEP) of a part FreeCAD wrote
#     (tests/fixtures/step/part_compound_freecad.stp: a dark body and two golden pins of radius
#     0.35 mm, one compound coloured face by face), Isometric, Zoom All, Ray Trace with Shadows:
#     the body shows dark grey and the pins golden, and no pixel of a lit pin is darker than both
#     its neighbours along the row by more than 24 (no speckles).
# The headless half of both is RenderRoad in test_app.
#   tests/app/real_render_new_user_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24

render() {
    X key alt+r  # the menu opens on its first entry; the fourth is Ray Trace with Shadows
    X key Down
    X key Down
    X key Down
    X key Return
    real_sync 240
    X mousemove 1270 1010
}

# 1. The fresh block.
real_program
real_ready
X mousemove 800 500
real_solids_palette
X mousemove 52 81
X mousemove 55 84 click 1
for k in 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return; do X key $k; done
X key Escape
X mousemove 1270 1010
X key f
X key ctrl+f
real_grab "$OUT/block_before.png"
render
real_grab "$OUT/block_render.png"
real_quit n
PYTHONPATH=tools python3 - "$OUT/block_before.png" "$OUT/block_render.png" <<'PY' || real_fail "the fresh block's render is not lit"
import math, sys
from png_rows import read_rows
before, bpp = read_rows(sys.argv[1])
after, _ = read_rows(sys.argv[2])
grey = lambda rows, x, y: sum(rows[y][x * bpp:x * bpp + 3]) / 3
# The block's outline: its black edges in the drawing area, right of the palettes.
edges = [(x, y) for y in range(90, 950) for x in range(370, 1250) if grey(before, x, y) < 40]
if len(edges) < 500:
    sys.exit('no block edges found before the render (%d pixels)' % len(edges))
def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
pts = sorted(set(edges))
lower, upper = [], []
for p in pts:
    while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
        lower.pop()
    lower.append(p)
for p in reversed(pts):
    while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
        upper.pop()
    upper.append(p)
hull = lower[:-1] + upper[:-1]
def inside(x, y, inset=4):
    for i in range(len(hull)):
        a, b = hull[i], hull[(i + 1) % len(hull)]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length == 0 or cross(a, b, (x, y)) / length < inset:
            return False
    return True
xs, ys = [p[0] for p in hull], [p[1] for p in hull]
values = [grey(after, x, y) for y in range(min(ys), max(ys) + 1, 2)
          for x in range(min(xs), max(xs) + 1, 2) if inside(x, y)]
mean = sum(values) / len(values)
dimmest = 255 * 0.5 * 0.8 * math.cos(math.radians(54.7356 + 15))
print('the block: %d pixels sampled, mean brightness %.1f, the dimmest lit face %.1f' % (len(values), mean, dimmest))
if mean <= dimmest:
    sys.exit('the block renders too dark')
PY

# 2. The part.
real_program
real_ready
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in 1 2 3 4 5 6; do X key Down; done
XN key Return
real_file_dialog
XD type --delay 20 "$REAL_ROOT/tests/fixtures/step/part_compound_freecad.stp"
XD key Return
real_sync 120
X mousemove 1270 1010
X key f
X key ctrl+f
render
real_grab "$OUT/part_render.png"
real_quit n
PYTHONPATH=tools python3 - "$OUT/part_render.png" <<'PY' || real_fail "the part does not render in its colours without speckles"
import sys
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
px = lambda x, y: rows[y][x * bpp:x * bpp + 3]
golden = lambda c: c[0] > c[2] + 40 and c[1] > c[2] + 30
grey = lambda c: sum(c) / 3
gold = dark = speckles = 0
for y in range(90, 950):
    for x in range(371, 1249):
        c = px(x, y)
        if golden(c):
            gold += 1
            left, right = grey(px(x - 1, y)), grey(px(x + 1, y))
            if golden(px(x - 1, y)) and golden(px(x + 1, y)) and min(left, right) > 60:
                speckles += grey(c) < min(left, right) - 24
        elif max(c) < 70 and max(c) - min(c) < 12:
            dark += 1
print('the part: %d golden pixels, %d dark grey ones, %d speckles on the lit pins' % (gold, dark, speckles))
if gold < 2000 or dark < 2000:
    sys.exit('the pins golden and the body dark grey, each in its own colour')
if speckles:
    sys.exit('dark speckles on the lit pins')
PY
real_twin test_app 'RenderRoad.AFreshBlock*:RenderRoad.AnImportedPart*'
real_done "a fresh block's render lit above its dimmest face's brightness, and a FreeCAD part in its own colours without speckles"
