#!/usr/bin/env bash
# Zoom All after an orbit in the real program under Xvfb: a document of one sphere, shown
# shaded from the view palette, is fitted (Zoom All), turned with Alt and the right button in
# a few drags and fitted again. A sphere looks the same from every side and its box is its own
# whatever outlines a turn makes, so the second fit shows it round, whole and centred where
# the first did; a box taken from the outlines of the turned view would set it off centre and
# larger. Prints the sphere's pixel box in both grabs; exit 1 when they differ by more than a
# few pixels. KIND surface takes one sphere's face as a kernel surface instead, shown in
# wireframe without facets: its seam and the outline of the view. Needs Xvfb, xdotool, xwd and
# python3. Grabs stay in OUT (default: a temporary folder, removed).
#   tests/display/real_zoom_all_road.sh [build folder] [OUT] [drags] [KIND: sphere (default) | surface]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
DRAGS="${3:-3}"
KIND="${4:-sphere}"
[[ "$KIND" == sphere || "$KIND" == surface ]] || { echo "KIND is sphere or surface" >&2; exit 2; }
mkdir -p "$OUT"
WIDTH=1280 HEIGHT=1024
"$BUILD/zd_bench_model" "$KIND" 1 0 "$R/model.zd" >/dev/null
real_flat_background
real_xvfb "${WIDTH}x${HEIGHT}x24"
real_program "$R/model.zd"
sleep 8
CX=$((WIDTH / 2)) CY=$((HEIGHT / 2))
xdotool key ctrl+f; sleep 3                               # Zoom All
if [[ "$KIND" == sphere ]]; then
    xdotool mousemove 317 405 click 1; sleep 4            # the view palette's shaded cell
fi
xdotool mousemove 1200 980; sleep 1
real_grab "$OUT/before.png"
for drag in $(seq 1 "$DRAGS"); do
    steps=(keydown alt mousemove "$CX" "$CY" mousedown 3)
    for i in $(seq 1 12); do
        steps+=(sleep 0.05 mousemove $((CX + i * 9 * drag)) $((CY + i * 5)))
    done
    steps+=(mouseup 3 keyup alt)
    xdotool "${steps[@]}"
    sleep 2
    xdotool key Escape; sleep 1
done
real_grab "$OUT/turned.png"
xdotool key ctrl+f; sleep 3                               # Zoom All
xdotool mousemove 1200 980; sleep 1
real_grab "$OUT/after.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
python3 - "$OUT/before.png" "$OUT/after.png" <<'PY'
import sys
sys.path.insert(0, 'tools')
from png_rows import read_rows
# The model window's client right of the view palette; the background is flat white.
X0, X1, Y0, Y1 = 370, 1255, 90, 955
boxes = []
for path in sys.argv[1:]:
    rows, bpp = read_rows(path)
    xs, ys = [], []
    for y in range(Y0, Y1):
        row = rows[y]
        for x in range(X0, X1):
            if min(row[x * bpp:x * bpp + 3]) < 235:
                xs.append(x)
                ys.append(y)
    if not xs:
        print(f"{path}: no sphere")
        sys.exit(1)
    boxes.append((min(xs), max(xs), min(ys), max(ys)))
ok = True
for name, (x0, x1, y0, y1) in zip(("before the turns", "after them"), boxes):
    whole = x0 > X0 and x1 < X1 - 1 and y0 > Y0 and y1 < Y1 - 1
    print(f"{name}: x {x0}..{x1}, y {y0}..{y1}, centre ({(x0 + x1) / 2}, {(y0 + y1) / 2}),"
          f" {'whole' if whole else 'cut by the window'}")
    ok = ok and whole and abs((x1 - x0) - (y1 - y0)) <= 3
(a, b), (c, d) = [((x0 + x1) / 2, (y0 + y1) / 2) for x0, x1, y0, y1 in boxes]
off = max(abs(a - c), abs(b - d))
print(f"centres {off} pixels apart")
sys.exit(0 if ok and off <= 3 else 1)
PY
