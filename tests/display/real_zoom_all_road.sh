#!/usr/bin/env bash
# Zoom All after an orbit in the real program under Xvfb (1280 x 1024, a plain white
# background), for two kinds of one sphere, each in a run of its own:
#   sphere   a solid sphere, shown shaded from the view palette;
#   surface  one sphere's face as a kernel surface, shown in wireframe without facets (its seam
#            and the outline of the view).
# The document is fitted (Zoom All), turned with Alt and the right button in three drags and
# fitted again. A sphere looks the same from every side and its box is its own whatever
# outlines a turn makes, so the second fit shows it round, whole and centred where the first
# did; a box taken from the outlines of the turned view would set it off centre and larger. The
# sphere's pixel box in both grabs is printed, and they may differ by a few pixels at most.
#   tests/display/real_zoom_all_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
WIDTH=1280 HEIGHT=1024 DRAGS=3
# The model window's client right of the view palette.
AREA=(370 90 885 865)
real_flat_background
real_xvfb "${WIDTH}x${HEIGHT}x24"

# Whether the sphere in the grab after the second fit is round, whole and where the first was.
same_fit() {
    python3 - "$1" "$2" <<'PY'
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
}

fit_turn_fit() {
    local kind=$1 cx=$((WIDTH / 2)) cy=$((HEIGHT / 2)) drag i
    "$BUILD/zd_bench_model" "$kind" 1 0 "$OUT/$kind.zd" >/dev/null
    [[ -s "$OUT/$kind.zd" ]] || real_fail "the $kind document was not written"
    real_program "$OUT/$kind.zd"
    real_ready
    X key ctrl+f                                          # Zoom All
    if [[ "$kind" == sphere ]]; then
        X mousemove 317 405 click 1                       # the view palette's shaded cell
    fi
    X mousemove 1200 980
    real_wait_stable "${AREA[@]}"
    real_grab "$OUT/$kind-before.png"
    for drag in $(seq 1 "$DRAGS"); do
        X keydown alt
        X mousemove "$cx" "$cy" mousedown 3
        for i in $(seq 1 12); do
            X mousemove $((cx + i * 9 * drag)) $((cy + i * 5))
        done
        X mouseup 3
        X keyup alt
        X key Escape
    done
    real_wait_stable "${AREA[@]}"
    real_grab "$OUT/$kind-turned.png"
    X key ctrl+f                                          # Zoom All
    X mousemove 1200 980
    real_wait_stable "${AREA[@]}"
    real_grab "$OUT/$kind-after.png"
    real_quit n
    real_closed_cleanly
    echo "$kind:"
    same_fit "$OUT/$kind-before.png" "$OUT/$kind-after.png" ||
        real_fail "the $kind after the turns is not fitted as before them"
    # The turns did turn the view (the surface's seam and outline, the sphere's shading).
    cmp -s "$OUT/$kind-before.png" "$OUT/$kind-turned.png" &&
        real_fail "the drags did not turn the $kind"
    return 0
}

fit_turn_fit sphere
fit_turn_fit surface
real_done "Zoom All after three orbit drags fits a shaded sphere and a sphere's surface as before the turns"
